// UnitPool: the buffer a StringArray keeps its text in.
#pragma once

#include "LargePages.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace tolvexa {

// The buffer a StringArray pools its text in: code units of one width, appended at the end,
// growing by doubling, with large blocks on large pages (LargePages.h). Unlike a string it
// never clears or terminates what it has not been given.
template <typename T>
class UnitPool {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    UnitPool() = default;
    UnitPool(const UnitPool& other) { *this = other; }
    UnitPool(UnitPool&& other) noexcept { Swap(other); }
    UnitPool& operator=(const UnitPool& other)
    {
        if (this != &other) {
            UnitPool copy;
            copy.Reserve(other.size_);
            copy.Append(other.data_, other.size_);
            Swap(copy);
        }
        return *this;
    }
    UnitPool& operator=(UnitPool&& other) noexcept
    {
        Swap(other);
        return *this;
    }
    ~UnitPool() { Free(); }

    std::size_t size() const noexcept { return size_; }
    std::size_t capacity() const noexcept { return capacity_; }
    const T* data() const noexcept { return data_; }

    // Room for `units` units in all; an allocation failure leaves the pool as it was.
    void Reserve(std::size_t units)
    {
        if (units <= capacity_)
            return;
        T* fresh = FillAllocator<T>().allocate(units);
        if (size_ != 0)
            std::memcpy(static_cast<void*>(fresh), data_, sizeof(T) * size_);
        Free();
        data_ = fresh;
        capacity_ = units;
    }

    // Room for `more` units at the end, then a pointer to them; the caller writes them all
    // before it calls Commit(more).
    T* Tail(std::size_t more)
    {
        if (more > capacity_ - size_) {
            if (more > std::numeric_limits<std::size_t>::max() / sizeof(T) - size_)
                throw std::length_error("UnitPool: too large");
            Reserve(std::max(size_ + more, capacity_ < 64 ? std::size_t(64) : 2 * capacity_));
        }
        return data_ + size_;
    }
    void Commit(std::size_t more) noexcept { size_ += more; }

    void Append(const T* units, std::size_t count)
    {
        if (count == 0)
            return;
        std::memcpy(static_cast<void*>(Tail(count)), units, sizeof(T) * count);
        Commit(count);
    }

    // Append for units that may be read up to BlockBytes - 1 bytes past their end: they are
    // copied BlockBytes at a time, so the copy takes no steps by size, whose branches a run of
    // short strings of varying length mispredicts. The spill lands in the pool's spare room.
    static constexpr std::size_t BlockBytes = 16;
    void AppendFromPadded(const T* units, std::size_t count)
    {
        static_assert(BlockBytes % sizeof(T) == 0);
        constexpr std::size_t blockUnits = BlockBytes / sizeof(T);
        if (count == 0)
            return;
        if (count > std::numeric_limits<std::size_t>::max() - blockUnits)
            throw std::length_error("UnitPool: too large");
        T* const out = Tail(count + blockUnits - 1);
        for (std::size_t i = 0; i < count; i += blockUnits)
            std::memcpy(static_cast<void*>(out + i), units + i, BlockBytes);
        Commit(count);
    }

    // The pool's content becomes units[0, count), which may lie inside the pool itself.
    void Assign(const T* units, std::size_t count)
    {
        if (count <= capacity_) {
            if (count != 0)
                std::memmove(static_cast<void*>(data_), units, sizeof(T) * count);
            size_ = count;
            return;
        }
        UnitPool fresh;
        fresh.Reserve(count);
        fresh.Append(units, count);
        Swap(fresh);
    }

    void Clear() noexcept { size_ = 0; }
    void Release() noexcept
    {
        Free();
        data_ = nullptr;
        size_ = capacity_ = 0;
    }

    void Swap(UnitPool& other) noexcept
    {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
    }

private:
    void Free() noexcept
    {
        if (data_ != nullptr)
            FillAllocator<T>().deallocate(data_, capacity_);
    }

    T* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

} // namespace tolvexa
