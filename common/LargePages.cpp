#include "LargePages.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace tolvexa {

#if defined(__linux__) && defined(MADV_HUGEPAGE)

void* CallocFilledSoon(std::size_t count, std::size_t size)
{
    if (size != 0 && count > SIZE_MAX / size)
        return nullptr;
    const std::size_t bytes = count * size;
    if (bytes < LargePageBytes / 2 || bytes > SIZE_MAX - LargePageBytes)
        return std::calloc(count, size);
    // aligned_alloc wants a multiple of the alignment. The bytes past `bytes` up to the next
    // large page boundary would share that page's fault anyway.
    const std::size_t rounded = (bytes + LargePageBytes - 1) & ~(LargePageBytes - 1);
    void* memory = std::aligned_alloc(LargePageBytes, rounded);
    if (memory == nullptr)
        return nullptr;
    AdviseLargePages(memory, rounded);
    // Cleared by hand: unlike calloc's, this block may be reused heap memory. Its pages are
    // touched now rather than when the fill comes, which costs nothing for memory meant to be
    // filled.
    std::memset(memory, 0, bytes);
    return memory;
}

void AdviseLargePages(void* data, std::size_t bytes) noexcept
{
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    if (bytes > UINTPTR_MAX - begin)
        return;
    const std::uintptr_t first = (begin + LargePageBytes - 1) & ~std::uintptr_t(LargePageBytes - 1);
    const std::uintptr_t last = (begin + bytes) & ~std::uintptr_t(LargePageBytes - 1);
    if (first < last) // an error (no such support, say) leaves the pages as they were: fine
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

#else

void* CallocFilledSoon(std::size_t count, std::size_t size) { return std::calloc(count, size); }

void AdviseLargePages(void*, std::size_t) noexcept {}

#endif

} // namespace tolvexa
