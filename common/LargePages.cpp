#include "LargePages.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace tolvexa {

#if defined(__linux__) && defined(MADV_HUGEPAGE)

bool FillsLargePages(std::size_t bytes) noexcept
{
    return bytes >= LargePageBytes / 2 && bytes <= SIZE_MAX - LargePageBytes;
}

void AdviseLargePages(void* block, std::size_t bytes) noexcept { ::madvise(block, bytes, MADV_HUGEPAGE); }

void* CallocForFill(std::size_t count, std::size_t size) noexcept
{
    if (size != 0 && count > SIZE_MAX / size)
        return nullptr;
    const std::size_t bytes = count * size;
    if (!FillsLargePages(bytes))
        return std::calloc(count, size);
    void* block = std::aligned_alloc(LargePageBytes, WholeLargePages(bytes));
    if (block != nullptr) {
        AdviseLargePages(block, WholeLargePages(bytes));
        std::memset(block, 0, bytes);
    }
    return block;
}

#else

bool FillsLargePages(std::size_t) noexcept { return false; }

void AdviseLargePages(void*, std::size_t) noexcept {}

void* CallocForFill(std::size_t count, std::size_t size) noexcept { return std::calloc(count, size); }

#endif

} // namespace tolvexa
