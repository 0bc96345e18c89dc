// StringArray: a growable array of strings, pooled the way column stores keep text.
#pragma once

#include "FieldRows.h"
#include "PaddedText.h"
#include "Simd.h"
#include "TextView.h"
#include "UnitPool.h"
#include "ZeroedArray.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>

namespace tolvexa {

// A growable array of strings of UTF-16 code units, stored the way column stores keep text: pooled
// buffers of code units plus an offset and a length per element. A string is stored one byte
// per unit, in the one-byte pool, exactly when every unit is below U+0100 (nearly every string
// of an English dictionary); any other takes two bytes per unit in the UTF-16 pool, and a bit
// per element says which. An element that was never written is empty and costs no text; an
// array whose every element is empty has no per-element arrays at all until it is first written.
//
// An array can instead take its first elements from one field of shared rows (ShareRows): then
// it holds no text and no per-element arrays of its own, and every element past the rows is
// empty. Its first write copies the rows' field into the array's own storage.
//
// Elements are read as views into the pools or the rows, so a view stays valid only until the
// array is next written.
class StringArray {
public:
    std::int32_t Length() const noexcept { return length_; }

    // Growing adds empty strings; shrinking drops the elements past the new end.
    // Shrinking to 0 also frees the pooled text.
    void SetLength(std::int32_t length);

    // Sets the length and makes every element empty, keeping the pools' capacity for reuse.
    void ResetEmpty(std::int32_t length);

    // The array becomes `length` elements, the first rows->Rows() of them field `field` of the
    // rows, the others empty. `length` must be at least rows->Rows().
    void ShareRows(std::shared_ptr<const FieldRows> rows, int field, std::int32_t length);

    TextView operator[](std::int32_t i) const noexcept
    {
        if (i < lengths_.Length()) {
            const std::uint32_t offset = offsets_[i];
            const std::size_t length = lengths_[i];
            if (IsUtf16(i))
                return std::u16string_view(utf16Pool_.data() + offset, length);
            return TextView::OneByte(oneBytePool_.data() + offset, length);
        }
        if (rows_ != nullptr && i < rows_->Rows())
            return rows_->Field(i, field_);
        return TextView::OneByte(oneBytePool_.data(), 0);
    }
    std::int32_t ElementLength(std::int32_t i) const noexcept
    {
        if (i < lengths_.Length())
            return std::int32_t(lengths_[i]);
        return rows_ != nullptr && i < rows_->Rows() ? std::int32_t(rows_->FieldSize(i, field_)) : 0;
    }

    // How the elements are held, for scans that look at lengths first: the first OwnElements()
    // elements in the array's own storage, with their lengths in one contiguous array; else, where
    // SharedRows() is not null, the first Rows() of them field SharedField() of those rows. Every
    // element past both is empty.
    std::int32_t OwnElements() const noexcept { return lengths_.Length(); }
    const std::uint32_t* LengthData() const noexcept { return lengths_.Data(); }
    const FieldRows* SharedRows() const noexcept { return rows_.get(); }
    int SharedField() const noexcept { return field_; }

    // Copies the text into a pool. Overwriting an element leaves its old text in the pool
    // until the array is emptied; every writer here writes each element once.
    // Inline: the loader calls it, or SetFromPadded, three times for every line.
    void Set(std::int32_t i, TextView text)
    {
        if (lengths_.Length() != length_)
            return SetMakingOwn(i, text);
        const std::size_t size = text.size();
        const std::uint32_t offset = OneByteOffsetFor(size);
        // The text goes in first: when a pool cannot grow, the element stays as it was instead
        // of claiming text the pool does not hold.
        if (text.IsOneByte())
            oneBytePool_.Append(text.OneByteUnits(), size);
        else if (NarrowIfOneByte(text.Utf16Units(), size, oneBytePool_.Tail(size)))
            oneBytePool_.Commit(size);
        else
            return SetUtf16(i, text);
        PlaceOneByte(i, offset, size);
    }

    // Set for the data file's text, whose one-byte units are copied in whole blocks
    // (UnitPool::AppendFromPadded). Kept small enough to be inlined at each of the loader's
    // three calls, so that each has a copy loop of its own, whose branch learns its field.
    static_assert(PaddedText::PaddingBytes >= UnitPool<unsigned char>::BlockBytes - 1);
    void SetFromPadded(std::int32_t i, PaddedText padded)
    {
        const TextView text = padded;
        if (!text.IsOneByte() || lengths_.Length() != length_)
            return Set(i, text);
        const std::uint32_t offset = OneByteOffsetFor(text.size());
        oneBytePool_.AppendFromPadded(text.OneByteUnits(), text.size());
        PlaceOneByte(i, offset, text.size());
    }

    // Room for this many more code units in each pool, so that a bulk fill never moves them.
    // Pools of a table's size sit on large pages where the system has them (LargePages.h).
    void ReserveText(std::size_t units);
    // The code units the pools hold, one-byte and UTF-16 together.
    std::size_t TextUnits() const noexcept { return oneBytePool_.size() + utf16Pool_.size(); }

private:
    // SplitAtChar fills the array itself: one copy of the whole text as a pool, each field a
    // piece of it, so that cutting copies the text once rather than once per field.
    friend void SplitAtChar(TextView text, char16_t delimiter, StringArray& fields);

    // Where text of `size` units goes in the one-byte pool. Offsets and lengths are 32-bit to
    // keep the per-element cost at 8 bytes; text that would take a pool past them is refused
    // rather than wrapped. Which pool it goes to is not known before the text is read, so the
    // fuller pool's room decides, before any of the text is read.
    std::uint32_t OneByteOffsetFor(std::size_t size) const
    {
        if (size > std::size_t(std::numeric_limits<std::uint32_t>::max()) - std::max(oneBytePool_.size(), utf16Pool_.size()))
            ThrowPoolFull();
        return std::uint32_t(oneBytePool_.size());
    }
    void PlaceOneByte(std::int32_t i, std::uint32_t offset, std::size_t size) noexcept
    {
        offsets_[i] = offset;
        lengths_[i] = std::uint32_t(size);
        MarkUtf16(i, false);
    }

    bool IsUtf16(std::int32_t i) const noexcept { return (utf16Bits_[i >> 6] >> (i & 63)) & 1; }
    void MarkUtf16(std::int32_t i, bool utf16) noexcept
    {
        const std::uint64_t bit = std::uint64_t(1) << (i & 63);
        utf16Bits_[i >> 6] = utf16 ? utf16Bits_[i >> 6] | bit : utf16Bits_[i >> 6] & ~bit;
    }
    void SetUtf16Length(std::int32_t length)
    {
        const std::int32_t words = length / 64 + (length % 64 != 0);
        utf16Bits_.SetLength(words);
        if (length % 64 != 0) // the bits past the end read as one-byte, like a fresh word's
            utf16Bits_[words - 1] &= (std::uint64_t(1) << (length % 64)) - 1;
    }
    void SetUtf16(std::int32_t i, TextView text); // Set for text that needs UTF-16

    // The first write of an array without per-element arrays of its own: makes them, copying
    // the shared rows' field, then writes. The text may be a view into those rows.
    void SetMakingOwn(std::int32_t i, TextView text);
    void MakeOwn();

    [[noreturn]] static void ThrowPoolFull();

    UnitPool<unsigned char> oneBytePool_;
    UnitPool<char16_t> utf16Pool_;
    ZeroedArray<std::uint32_t> offsets_;
    ZeroedArray<std::uint32_t> lengths_;
    ZeroedArray<std::uint64_t> utf16Bits_; // bit i % 64 of word i / 64: element i is in utf16Pool_
    // The per-element arrays above hold either no element or all length_ of them.
    std::int32_t length_ = 0;
    std::shared_ptr<const FieldRows> rows_; // only while the per-element arrays hold no element
    int field_ = 0;
};

} // namespace tolvexa
