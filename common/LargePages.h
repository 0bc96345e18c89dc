// Memory for big arrays that one pass fills from end to end, as loading the dictionary does.
//
// Where the system has large pages (transparent huge pages on Linux) such memory is asked to be
// backed by them, so that filling it costs one page fault per 2 MiB instead of one per 4 KiB.
// On a virtual machine a first touch of a fresh page can cost ten microseconds; the table of a
// full dictionary is some twenty thousand small pages. Elsewhere both calls are plain: memory
// from calloc, and advice that changes nothing.
#pragma once

#include <cstddef>

namespace tolvexa {

inline constexpr std::size_t LargePageBytes = std::size_t(2) << 20;

// calloc's contract: count * size bytes, all zero, freed with std::free; nullptr when there is no
// memory. From half a large page on, the block is whole large pages, aligned to one, advised as
// in AdviseLargePages and cleared at once: it is meant to be written through.
void* CallocFilledSoon(std::size_t count, std::size_t size);

// Asks for large pages behind the whole large pages inside [data, data + bytes). Only advice:
// the memory reads and writes the same either way, and nothing happens where large pages are
// not to be had.
void AdviseLargePages(void* data, std::size_t bytes) noexcept;

} // namespace tolvexa
