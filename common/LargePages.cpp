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

void* AllocateUntouched(std::size_t bytes) noexcept
{
    void* block = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return block == MAP_FAILED ? nullptr : block;
}

void FreeUntouched(void* block, std::size_t bytes) noexcept
{
    if (block != nullptr)
        ::munmap(block, bytes);
}

#else

bool FillsLargePages(std::size_t) noexcept { return false; }

void AdviseLargePages(void*, std::size_t) noexcept {}

void* CallocForFill(std::size_t count, std::size_t size) noexcept { return std::calloc(count, size); }

void* AllocateUntouched(std::size_t bytes) noexcept { return std::calloc(bytes, 1); }

void FreeUntouched(void* block, std::size_t) noexcept { std::free(block); }

#endif

namespace {

// Whether a FillBlock of this size is aligned to a large page: only one that holds a whole one.
bool AlignedBlock(std::size_t bytes) noexcept { return bytes >= LargePageBytes && FillsLargePages(bytes); }

} // namespace

FillBlock::FillBlock(std::size_t bytes) : size_(bytes)
{
    if (!AlignedBlock(bytes)) {
        data_ = static_cast<char*>(::operator new(bytes));
        return;
    }
    // A last large page that will be at least half written is taken whole: its small pages
    // would cost more faults than the memory it leaves unwritten is worth.
    const std::size_t allocated = bytes % LargePageBytes >= LargePageBytes / 2 ? WholeLargePages(bytes) : bytes;
    data_ = static_cast<char*>(::operator new(allocated, std::align_val_t(LargePageBytes)));
    AdviseLargePages(data_, allocated & ~(LargePageBytes - 1));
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
