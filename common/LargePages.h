// Memory for big arrays that one pass fills from end to end, as loading the dictionary does.
//
// Where the system has large pages (transparent huge pages on Linux), a block of at least half a
// large page is made of whole large pages, aligned to one and advised to be backed by them, so
// that filling it costs one page fault per 2 MiB instead of one per 4 KiB. On a virtual machine
// the first touch of a fresh page is dear, and the table of a full dictionary is many thousands
// of small pages (bench/README.md). Smaller blocks, and every block where there are no large
// pages, are allocated as usual.
#pragma once

#include <cstddef>
#include <new>

namespace tolvexa {

inline constexpr std::size_t LargePageBytes = std::size_t(2) << 20;

// Whether a block of this many bytes is made of large pages here.
bool FillsLargePages(std::size_t bytes) noexcept;

// `bytes` rounded up to whole large pages.
constexpr std::size_t WholeLargePages(std::size_t bytes) noexcept
{
    return (bytes + LargePageBytes - 1) & ~(LargePageBytes - 1);
}

// Asks for large pages behind a block aligned to one. Only advice: where it fails the pages stay
// small, which changes nothing but the cost of touching them.
void AdviseLargePages(void* block, std::size_t bytes) noexcept;

// calloc's contract: count * size zero bytes, freed with std::free; nullptr when there is no
// memory. A large block is cleared by hand, since it may be reused heap memory; it is meant to be
// written through anyway.
void* CallocForFill(std::size_t count, std::size_t size) noexcept;

// A block of bytes filled once from its start, as a data file is read into it, and kept. A block of
// half a large page or more is aligned to one and its whole large pages are advised to be large; a
// rest of less than half a large page stays in small pages, so that it costs no more than the
// bytes written, and those are faulted in at once.
class FillBlock {
public:
    FillBlock() noexcept = default;
    explicit FillBlock(std::size_t bytes);
    FillBlock(FillBlock&& other) noexcept { Swap(other); }
    FillBlock& operator=(FillBlock&& other) noexcept
    {
        FillBlock gone(static_cast<FillBlock&&>(other));
        Swap(gone);
        return *this;
    }
    ~FillBlock();

    char* data() const noexcept { return data_; }
    std::size_t size() const noexcept { return size_; }

    void Swap(FillBlock& other) noexcept
    {
        char* data = data_;
        data_ = other.data_;
        other.data_ = data;
        const std::size_t size = size_;
        size_ = other.size_;
        other.size_ = size;
    }

private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
};

// A standard allocator that gives large blocks as above, through the aligned operator new, and
// smaller ones through the plain one.
template <typename T>
struct FillAllocator {
    using value_type = T;

    FillAllocator() = default;
    template <typename U>
    FillAllocator(const FillAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t count)
    {
        if (count > std::size_t(-1) / sizeof(T))
            throw std::bad_array_new_length();
        const std::size_t bytes = count * sizeof(T);
        if (!FillsLargePages(bytes))
            return static_cast<T*>(::operator new(bytes));
        void* block = ::operator new(WholeLargePages(bytes), std::align_val_t(LargePageBytes));
        AdviseLargePages(block, WholeLargePages(bytes));
        return static_cast<T*>(block);
    }

    void deallocate(T* block, std::size_t count) noexcept
    {
        if (FillsLargePages(count * sizeof(T)))
            ::operator delete(block, std::align_val_t(LargePageBytes));
        else
            ::operator delete(block);
    }

    template <typename U>
    bool operator==(const FillAllocator<U>&) const noexcept
    {
        return true;
    }
};

} // namespace tolvexa
