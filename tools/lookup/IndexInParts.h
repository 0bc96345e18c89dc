// A large data file's index, built by reading the file in parts at once: the parts begin at line
// starts, each is read by the core's reader at its own offsets as if it were all the content,
// and the threads take the parts in turn, so that a thread that starts late takes fewer.
#pragma once

#include "HeadwordIndex.h"

#include <cstdint>
#include <optional>

namespace lexorin {

// The index of the file open on the handle, whose key is `key`, read in as many parts as there
// are threads to read them (the cores, at most four), or in parts of about `partBytes` bytes
// when that is not 0 (at most 64 of them). `size` and `tooManyLines` receive what the reader
// would tell of the whole file: the parts stand for it up to the first whose content ends early
// (a 0x1A), when their lines fit the table; a first part with lines past the table's last is
// the whole content. nullopt when the parts cannot tell (a read failed or fell short, the lines
// overflow the table after the first part): the file is then to be read in one go, which also
// says why a read failed.
std::optional<IndexImage> BuildIndexInParts(std::intptr_t handle, const FileKey& key, std::uint64_t partBytes,
                                            std::uint64_t& size, bool& tooManyLines);

} // namespace lexorin
