/*
 * Keeps the per-row arrays of a three-field row store and the copies of rows that can't be read
 * from its block. The constructor lays three arrays into one allocation; the filling calls write
 * them at index rows_, and readers go by a row's second-length byte to the block or to
 * StoredField. AddStored and StoredField must compute the same offsets, since only unit counts are
 * kept, not positions.
 */
#include "FieldRows.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>

namespace tolvexa {

FieldRows::FieldRows(std::int32_t capacity) : capacity_(capacity)
{
    // Tested before the cast below, which would turn a negative count into a huge size.
    if (capacity < 0)
        throw std::bad_array_new_length();
    const auto rows = std::size_t(capacity);
    arrays_ = FillBlock(rows * (sizeof(std::uint32_t) + sizeof(std::uint16_t) + 1) + KeysPadding * sizeof(std::uint16_t));
    auto* bytes = reinterpret_cast<unsigned char*>(arrays_.data());
    // Widest elements first, so each array is aligned without gaps: for 10 rows, starts at 0, keys
    // at 40, lengths at 92, 102 bytes in all.
    starts_ = reinterpret_cast<std::uint32_t*>(bytes);
    keys_ = reinterpret_cast<std::uint16_t*>(bytes + rows * sizeof(std::uint32_t));
    secondLengths_ = reinterpret_cast<std::uint8_t*>(keys_ + rows + KeysPadding);
    std::fill_n(keys_ + rows, KeysPadding, std::uint16_t(0)); // read by scans, never a row's
}

FieldRows::~FieldRows() = default;

void FieldRows::SetBlock(FillBlock block, std::size_t contentSize) noexcept
{
    // Rows hold offsets, not pointers, so the block may be set after they are added; views into a
    // replaced block dangle.
    block_ = static_cast<FillBlock&&>(block);
    contentSize_ = contentSize;
}

std::size_t FieldRows::ThirdFieldSize(const unsigned char* third) const noexcept
{
    const auto* end = reinterpret_cast<const unsigned char*>(block_.data()) + contentSize_;
    return std::size_t(static_cast<const unsigned char*>(std::memchr(third, '\n', std::size_t(end - third))) - third);
}

namespace {

// Where each field's copy starts in a stored row's text: UTF-16 ones on an even offset.
std::size_t CopyAt(std::size_t at, bool utf16) noexcept { return utf16 ? (at + 1) & ~std::size_t(1) : at; }

} // namespace

TextView FieldRows::StoredField(std::int32_t row, int field) const noexcept
{
    // The binary search works because AddStored appends with a growing rows_.
    const auto found = std::lower_bound(stored_.begin(), stored_.end(), row,
                                        [](const Stored& stored, std::int32_t wanted) { return stored.row < wanted; });
    std::size_t at = 0;
    for (int f = 0;; ++f) {
        const std::uint32_t units = found->units[f];
        const bool utf16 = (units & Utf16Field) != 0;
        const std::size_t size = units & ~Utf16Field;
        at = CopyAt(at, utf16);
        if (f == field) {
            if (!utf16)
                return TextView::OneByte(found->text.get() + at, size);
            return std::u16string_view(reinterpret_cast<const char16_t*>(found->text.get() + at), size);
        }
        // With 3 one-byte units and then 2 UTF-16 units, the second copy starts at 4, not 3, and
        // the third field at 8.
        at += utf16 ? 2 * size : size;
    }
}

void FieldRows::AddStored(TextView first, TextView second, TextView third, std::uint8_t chosen)
{
    const TextView fields[Fields] = {first, second, third};
    Stored stored{rows_, {}, nullptr};
    std::size_t bytes = 0;
    for (int f = 0; f < Fields; ++f) {
        const TextView text = fields[f];
        // The count's top bit must stay free for the Utf16Field flag.
        if (text.size() >= Utf16Field)
            throw std::length_error("FieldRows: a field of 2^31 code units or more");
        const char16_t* units = text.Utf16Units();
        const bool utf16 = !text.IsOneByte() &&
                           !std::all_of(units, units + text.size(), [](char16_t unit) { return unit < 0x100; });
        stored.units[f] = std::uint32_t(text.size()) | (utf16 ? Utf16Field : 0);
        bytes = CopyAt(bytes, utf16) + (utf16 ? 2 : 1) * text.size();
    }
    stored.text.reset(new unsigned char[bytes + 1]);
    std::size_t at = 0;
    for (int f = 0; f < Fields; ++f) {
        const TextView text = fields[f];
        const bool utf16 = (stored.units[f] & Utf16Field) != 0;
        at = CopyAt(at, utf16);
        if (text.empty())
            continue;
        if (text.IsOneByte())
            std::memcpy(stored.text.get() + at, text.OneByteUnits(), text.size());
        else if (utf16)
            std::memcpy(stored.text.get() + at, text.Utf16Units(), 2 * text.size());
        else
            for (std::size_t i = 0; i < text.size(); ++i)
                stored.text[at + i] = static_cast<unsigned char>(text.Utf16Units()[i]);
        at += utf16 ? 2 * text.size() : text.size();
    }
    // The last step that can throw; the row counts only after it, so a failure leaves Rows()
    // unchanged.
    stored_.push_back(std::move(stored));
    keys_[rows_] = Key(first.size(), chosen);
    secondLengths_[rows_] = StoredRow;
    ++rows_;
}

} // namespace tolvexa
