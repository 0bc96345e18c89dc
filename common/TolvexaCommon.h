// The shared utility unit: growable arrays of strings and integers, and the field splitter.
// Nothing here knows about dictionaries or windows; text is UTF-16 throughout.
#pragma once

#include "LargePages.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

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

// A growable array of UTF-16 strings, stored the way column stores keep text: one pooled
// buffer of code units plus an offset and a length per element. An element that was never
// written is empty and costs no text. Elements are read as views into the pool, so a view
// stays valid only until the array is next written.
class StringArray {
public:
    std::int32_t Length() const noexcept { return lengths_.Length(); }

    // Growing adds empty strings; shrinking drops the elements past the new end.
    // Shrinking to 0 also frees the pooled text.
    void SetLength(std::int32_t length);

    // Sets the length and makes every element empty, keeping the pool's capacity for reuse.
    void ResetEmpty(std::int32_t length);

    std::u16string_view operator[](std::int32_t i) const noexcept
    {
        return {text_.data() + offsets_[i], std::size_t(lengths_[i])};
    }
    std::int32_t ElementLength(std::int32_t i) const noexcept { return std::int32_t(lengths_[i]); }

    // The element lengths as one contiguous array, for scans that look at lengths first.
    const std::uint32_t* LengthData() const noexcept { return lengths_.Data(); }

    // Copies the text into the pool. Overwriting an element leaves its old text in the pool
    // until the array is emptied; every writer here writes each element once.
    // Inline: the loader calls it six times for every line of the dictionary.
    void Set(std::int32_t i, std::u16string_view text)
    {
        // Offsets and lengths are 32-bit to keep the per-element cost at 8 bytes; a pool that
        // would outgrow them is refused rather than wrapped.
        if (text.size() > std::size_t(std::numeric_limits<std::uint32_t>::max()) - text_.size())
            ThrowPoolFull();
        // The text goes in first: when the pool cannot grow, the element stays as it was
        // instead of claiming text the pool does not hold.
        const auto offset = std::uint32_t(text_.size());
        text_.append(text);
        offsets_[i] = offset;
        lengths_[i] = std::uint32_t(text.size());
    }

    // Room for this many more code units, so that a bulk fill never moves the pool. A pool of
    // a table's size sits on large pages where the system has them (LargePages.h).
    void ReserveText(std::size_t units) { text_.reserve(text_.size() + units); }
    std::size_t TextUnits() const noexcept { return text_.size(); }

private:
    // SplitAtChar fills the array itself: one copy of the whole text as the pool, each field a
    // piece of it, so that cutting copies the text once rather than once per field.
    friend void SplitAtChar(std::u16string_view text, char16_t delimiter, StringArray& fields);

    [[noreturn]] static void ThrowPoolFull();

    std::basic_string<char16_t, std::char_traits<char16_t>, FillAllocator<char16_t>> text_;
    ZeroedArray<std::uint32_t> offsets_;
    ZeroedArray<std::uint32_t> lengths_;
};

// Cuts text into the fields between occurrences of delimiter: n delimiters give n + 1 fields,
// empty ones included. The text is taken as a view; the caller's string never changes.
void SplitAtChar(std::u16string_view text, char16_t delimiter, StringArray& fields);

} // namespace tolvexa
