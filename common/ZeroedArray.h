// ZeroedArray: a growable array of trivially copyable elements whose new elements are zero;
// IntegerArray, the unit's array of integers, is one.
#pragma once

#include "LargePages.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace tolvexa {

// A growable array of a trivially copyable type whose new elements are zero.
// Growth goes through calloc/realloc, so a large fresh array of zeroes costs address space
// but no memory until it is written.
template <typename T>
class ZeroedArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    ZeroedArray() = default;
    ZeroedArray(const ZeroedArray& other) { CopyFrom(other); }
    ZeroedArray(ZeroedArray&& other) noexcept { Swap(other); }
    ZeroedArray& operator=(const ZeroedArray& other)
    {
        if (this != &other) {
            ZeroedArray copy(other);
            Swap(copy);
        }
        return *this;
    }
    ZeroedArray& operator=(ZeroedArray&& other) noexcept
    {
        Swap(other);
        return *this;
    }
    ~ZeroedArray() { std::free(data_); }

    std::int32_t Length() const noexcept { return length_; }
    const T* Data() const noexcept { return data_; }
    T* Data() noexcept { return data_; }
    const T& operator[](std::int32_t i) const noexcept { return data_[i]; }
    T& operator[](std::int32_t i) noexcept { return data_[i]; }

    // New elements are zero; elements past a shorter length are gone, and reappear as zero
    // if the array grows again.
    void SetLength(std::int32_t length)
    {
        if (length < 0)
            throw std::bad_array_new_length();
        if (length > capacity_)
            Reallocate(length);
        if (length > length_)
            std::memset(static_cast<void*>(data_ + length_), 0, sizeof(T) * std::size_t(length - length_));
        length_ = length;
    }

    // Exactly `length` elements, all zero, whatever the array held. Unlike shrinking to 0 and
    // growing again, nothing old is copied, and fresh memory is not cleared twice. Made for
    // arrays about to be filled: a large one gets large pages (LargePages.h).
    void ResetZero(std::int32_t length)
    {
        if (length < 0)
            throw std::bad_array_new_length();
        if (length > capacity_) {
            void* fresh = CallocForFill(std::size_t(length), sizeof(T));
            if (fresh == nullptr)
                throw std::bad_alloc();
            std::free(data_);
            data_ = static_cast<T*>(fresh);
            capacity_ = length;
        } else if (length > 0) {
            std::memset(static_cast<void*>(data_), 0, sizeof(T) * std::size_t(length));
        }
        length_ = length;
    }

    void Append(T value)
    {
        if (length_ == capacity_)
            Reallocate(GrownCapacity());
        data_[length_++] = value;
    }

    void Swap(ZeroedArray& other) noexcept
    {
        std::swap(data_, other.data_);
        std::swap(length_, other.length_);
        std::swap(capacity_, other.capacity_);
    }

private:
    // Doubling, but never past the largest length a 32-bit signed count can hold.
    std::int32_t GrownCapacity() const
    {
        constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
        if (capacity_ == most)
            throw std::length_error("ZeroedArray: more than 2^31 - 1 elements");
        return capacity_ < 8 ? 8 : capacity_ > most / 2 ? most : capacity_ * 2;
    }

    void Reallocate(std::int32_t capacity)
    {
        void* fresh = length_ == 0 ? std::calloc(std::size_t(capacity), sizeof(T))
                                   : std::realloc(data_, sizeof(T) * std::size_t(capacity));
        if (fresh == nullptr)
            throw std::bad_alloc();
        if (length_ == 0)
            std::free(data_);
        data_ = static_cast<T*>(fresh);
        capacity_ = capacity;
    }

    void CopyFrom(const ZeroedArray& other)
    {
        if (other.length_ == 0)
            return;
        Reallocate(other.length_);
        std::memcpy(static_cast<void*>(data_), other.data_, sizeof(T) * std::size_t(other.length_));
        length_ = other.length_;
    }

    T* data_ = nullptr;
    std::int32_t length_ = 0;
    std::int32_t capacity_ = 0;
};

// 32-bit signed integers; new elements are 0.
using IntegerArray = ZeroedArray<std::int32_t>;

} // namespace tolvexa
