// The shared utility unit: growable arrays of strings and integers, and the field splitter.
// Nothing here knows about dictionaries or windows; text is UTF-16 throughout.
#pragma once

#include "LargePages.h"
#include "UnitSearch.h"

#include <algorithm>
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

// A read-only view of UTF-16 text whose code units lie either one per byte (text whose every
// unit is below U+0100, the ISO 8859-1 range) or as UTF-16. Two views are equal when their code
// units are, however each is stored. Plain UTF-16 text converts to a view implicitly.
class TextView {
public:
    constexpr TextView() noexcept = default;
    constexpr TextView(std::u16string_view text) noexcept : units_(text.data()), size_(text.size()) {}
    constexpr TextView(const char16_t* text) noexcept : TextView(std::u16string_view(text)) {}
    TextView(const std::u16string& text) noexcept : TextView(std::u16string_view(text)) {}

    // Units stored one per byte.
    static TextView OneByte(const unsigned char* units, std::size_t size) noexcept
    {
        TextView view;
        view.units_ = units;
        view.size_ = size | OneByteFlag;
        return view;
    }

    constexpr std::size_t size() const noexcept { return size_ & ~OneByteFlag; }

    // The units [pos, pos + count), stored as these are; the range must lie inside.
    TextView substr(std::size_t pos, std::size_t count) const noexcept
    {
        if (IsOneByte())
            return OneByte(static_cast<const unsigned char*>(units_) + pos, count);
        return std::u16string_view(static_cast<const char16_t*>(units_) + pos, count);
    }
    constexpr bool empty() const noexcept { return size() == 0; }
    char16_t operator[](std::size_t i) const noexcept
    {
        return IsOneByte() ? char16_t(static_cast<const unsigned char*>(units_)[i])
                           : static_cast<const char16_t*>(units_)[i];
    }

    // How the units are stored. An empty view may have no units at all to point to, so the
    // pointers below are no test of the kind.
    constexpr bool IsOneByte() const noexcept { return (size_ & OneByteFlag) != 0; }

    // The units as stored: the pointer of the other kind is null.
    const unsigned char* OneByteUnits() const noexcept
    {
        return IsOneByte() ? static_cast<const unsigned char*>(units_) : nullptr;
    }
    const char16_t* Utf16Units() const noexcept
    {
        return IsOneByte() ? nullptr : static_cast<const char16_t*>(units_);
    }

    void AppendTo(std::u16string& out) const;
    explicit operator std::u16string() const
    {
        std::u16string text;
        AppendTo(text);
        return text;
    }

    friend bool operator==(TextView a, TextView b) noexcept
    {
        const std::size_t size = a.size();
        if (size != b.size())
            return false;
        if (size == 0)
            return true;
        if (a.IsOneByte() != b.IsOneByte())
            return EqualAcrossKinds(a, b);
        // Most unequal strings of one length differ in their first unit: no call for those.
        return a[0] == b[0] && std::memcmp(a.units_, b.units_, a.IsOneByte() ? size : 2 * size) == 0;
    }

    // Whether both are stored the same way. A StringArray stores a string one byte per unit
    // exactly when every unit fits, so two of its strings stored differently always differ.
    friend bool SameKind(TextView a, TextView b) noexcept { return a.IsOneByte() == b.IsOneByte(); }

private:
    static bool EqualAcrossKinds(TextView a, TextView b) noexcept;

    // The kind is the top bit of the size, so that a view is two words, passed in registers.
    static constexpr std::size_t OneByteFlag = ~(~std::size_t(0) >> 1);

    const void* units_ = nullptr;
    std::size_t size_ = 0;
};

// A growable array of strings of UTF-16 code units, stored the way column stores keep text: pooled
// buffers of code units plus an offset and a length per element. A string is stored one byte
// per unit, in the one-byte pool, exactly when every unit is below U+0100 (nearly every string
// of an English dictionary); any other takes two bytes per unit in the UTF-16 pool, and a bit
// per element says which. An element that was never written is empty and costs no text.
// Elements are read as views into the pools, so a view stays valid only until the array is
// next written.
class StringArray {
public:
    std::int32_t Length() const noexcept { return lengths_.Length(); }

    // Growing adds empty strings; shrinking drops the elements past the new end.
    // Shrinking to 0 also frees the pooled text.
    void SetLength(std::int32_t length);

    // Sets the length and makes every element empty, keeping the pools' capacity for reuse.
    void ResetEmpty(std::int32_t length);

    TextView operator[](std::int32_t i) const noexcept
    {
        const std::uint32_t offset = offsets_[i];
        const std::size_t length = lengths_[i];
        if (IsUtf16(i))
            return std::u16string_view(wide_.data() + offset, length);
        return TextView::OneByte(narrow_.data() + offset, length);
    }
    std::int32_t ElementLength(std::int32_t i) const noexcept { return std::int32_t(lengths_[i]); }

    // The element lengths as one contiguous array, for scans that look at lengths first.
    const std::uint32_t* LengthData() const noexcept { return lengths_.Data(); }

    // Copies the text into a pool. Overwriting an element leaves its old text in the pool
    // until the array is emptied; every writer here writes each element once.
    // Inline: the loader calls it, or SetFromPadded, three times for every line.
    void Set(std::int32_t i, TextView text)
    {
        const std::size_t size = text.size();
        const std::uint32_t offset = NarrowOffsetFor(size);
        // The text goes in first: when a pool cannot grow, the element stays as it was instead
        // of claiming text the pool does not hold.
        if (text.IsOneByte())
            narrow_.Append(text.OneByteUnits(), size);
        else if (NarrowIfOneByte(text.Utf16Units(), size, narrow_.Tail(size)))
            narrow_.Commit(size);
        else
            return SetUtf16(i, text);
        PlaceOneByte(i, offset, size);
    }

    // Set for text whose bytes, when it is stored one byte per unit, may be read up to
    // PaddingBytes past its end, as the loader's lines may: those are copied in whole blocks
    // (UnitPool::AppendFromPadded). Kept small enough to be inlined at each of the loader's
    // three calls, so that each has a copy loop of its own, whose branch learns its field.
    static constexpr std::size_t PaddingBytes = UnitPool<unsigned char>::BlockBytes - 1;
    void SetFromPadded(std::int32_t i, TextView text)
    {
        if (!text.IsOneByte())
            return Set(i, text);
        const std::uint32_t offset = NarrowOffsetFor(text.size());
        narrow_.AppendFromPadded(text.OneByteUnits(), text.size());
        PlaceOneByte(i, offset, text.size());
    }

    // Room for this many more code units in each pool, so that a bulk fill never moves them.
    // Pools of a table's size sit on large pages where the system has them (LargePages.h).
    void ReserveText(std::size_t units);
    // The code units the pools hold, one-byte and UTF-16 together.
    std::size_t TextUnits() const noexcept { return narrow_.size() + wide_.size(); }

private:
    // SplitAtChar fills the array itself: one copy of the whole text as a pool, each field a
    // piece of it, so that cutting copies the text once rather than once per field.
    friend void SplitAtChar(TextView text, char16_t delimiter, StringArray& fields);

    // Where text of `size` units goes in the one-byte pool. Offsets and lengths are 32-bit to
    // keep the per-element cost at 8 bytes; text that would take a pool past them is refused
    // rather than wrapped. Which pool it goes to is not known before the text is read, so the
    // fuller pool's room decides, before any of the text is read.
    std::uint32_t NarrowOffsetFor(std::size_t size) const
    {
        if (size > std::size_t(std::numeric_limits<std::uint32_t>::max()) - std::max(narrow_.size(), wide_.size()))
            ThrowPoolFull();
        return std::uint32_t(narrow_.size());
    }
    void PlaceOneByte(std::int32_t i, std::uint32_t offset, std::size_t size) noexcept
    {
        offsets_[i] = offset;
        lengths_[i] = std::uint32_t(size);
        MarkUtf16(i, false);
    }

    bool IsUtf16(std::int32_t i) const noexcept { return (utf16_[i >> 6] >> (i & 63)) & 1; }
    void MarkUtf16(std::int32_t i, bool utf16) noexcept
    {
        const std::uint64_t bit = std::uint64_t(1) << (i & 63);
        utf16_[i >> 6] = utf16 ? utf16_[i >> 6] | bit : utf16_[i >> 6] & ~bit;
    }
    void SetUtf16Length(std::int32_t length)
    {
        const std::int32_t words = length / 64 + (length % 64 != 0);
        utf16_.SetLength(words);
        if (length % 64 != 0) // the bits past the end read as one-byte, like a fresh word's
            utf16_[words - 1] &= (std::uint64_t(1) << (length % 64)) - 1;
    }
    void SetUtf16(std::int32_t i, TextView text); // Set for text that needs UTF-16

    // Writes units[0, size) one byte each to out and returns true when every unit is below
    // U+0100; otherwise returns false, out holding nothing of use.
    static bool NarrowIfOneByte(const char16_t* units, std::size_t size, unsigned char* out) noexcept;

    [[noreturn]] static void ThrowPoolFull();

    UnitPool<unsigned char> narrow_;
    UnitPool<char16_t> wide_;
    ZeroedArray<std::uint32_t> offsets_;
    ZeroedArray<std::uint32_t> lengths_;
    ZeroedArray<std::uint64_t> utf16_; // bit i % 64 of word i / 64: element i is in wide_
};

namespace detail {

// What both forms of SplitAtChar search with: found(i) for every unit of text equal to the
// delimiter, however the text is stored (one-byte text holds no unit past U+00FF). Field counts
// are 32-bit signed, so longer text is refused.
template <typename Found>
void ForEachDelimiter(TextView text, char16_t delimiter, Found found)
{
    const std::size_t size = text.size();
    if (size >= std::size_t(std::numeric_limits<std::int32_t>::max()))
        throw std::length_error("SplitAtChar: text longer than 2^31 - 2 code units");
    if (!text.IsOneByte())
        ForEachUnit(text.Utf16Units(), size, delimiter, found);
    else if (delimiter <= 0xFF)
        ForEachUnit(text.OneByteUnits(), size, static_cast<unsigned char>(delimiter), found);
}

} // namespace detail

// Cuts text into the fields between occurrences of delimiter: n delimiters give n + 1 fields,
// empty ones included. The text is taken as a view; the caller's string never changes.
void SplitAtChar(TextView text, char16_t delimiter, StringArray& fields);

// The same cut without copying: the fields are views into text, stored as it is. The first N
// of them are written to `fields`; the return value is how many there are in all, so a caller
// that wants exactly three asks for three and checks that it got three. Nothing is allocated:
// the loader cuts every line of a dictionary this way. Defined here, not in the library: compiled
// beside its caller, the search mispredicted a fifth fewer branches than through a call.
template <std::size_t N>
std::int32_t SplitAtChar(TextView text, char16_t delimiter, TextView (&fields)[N])
{
    static_assert(N > 0 && N < std::size_t(std::numeric_limits<std::int32_t>::max()));
    const std::size_t size = text.size();
    std::size_t cuts[N]; // the delimiters that end the fields kept
    std::size_t delimiters = 0;
    const auto found = [&](std::size_t at) {
        if (delimiters < N)
            cuts[delimiters] = at;
        ++delimiters;
    };
    detail::ForEachDelimiter(text, delimiter, found);
    const std::size_t kept = std::min(delimiters + 1, N);
    std::size_t start = 0;
    for (std::size_t j = 0; j < kept; ++j) {
        const std::size_t end = j < delimiters ? cuts[j] : size;
        fields[j] = text.substr(start, end - start);
        start = end + 1;
    }
    return std::int32_t(delimiters + 1);
}

} // namespace tolvexa
