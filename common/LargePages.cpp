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

namespace {

// Whether a FillBlock of this size is aligned to a large page: one of half a large page or more.
bool AlignedBlock(std::size_t bytes) noexcept { return FillsLargePages(bytes); }

// Faults in the small pages of a part that is about to be written, in one call rather than one
// fault each: on these virtual machines that halves their cost. Only advice, as above; kernels
// older than 5.14 do not know it and refuse it.
void PopulateSmallPages([[maybe_unused]] char* part, [[maybe_unused]] std::size_t bytes) noexcept
{
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    if (bytes != 0)
        ::madvise(part, bytes, MADV_POPULATE_WRITE);
#endif
}

} // namespace

FillBlock::FillBlock(std::size_t bytes) : size_(bytes)
{
    if (!AlignedBlock(bytes)) {
        data_ = static_cast<char*>(::operator new(bytes));
        return;
    }
    // A last large page that will be at least half written is taken whole: its small pages
    // would cost more faults than the memory it leaves unwritten is worth.
    const bool lastTakenWhole = bytes % LargePageBytes >= LargePageBytes / 2;
    const std::size_t allocated = lastTakenWhole ? WholeLargePages(bytes) : bytes;
    data_ = static_cast<char*>(::operator new(allocated, std::align_val_t(LargePageBytes)));
    const std::size_t whole = allocated & ~(LargePageBytes - 1);
    AdviseLargePages(data_, whole);
    PopulateSmallPages(data_ + whole, allocated - whole);
}

FillBlock::~FillBlock()
{
    if (data_ == nullptr)
        return;
    if (AlignedBlock(size_))
        ::operator delete(data_, std::align_val_t(LargePageBytes));
    else
        ::operator delete(data_);
}

} // namespace tolvexa
