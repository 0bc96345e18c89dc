#include "FieldRows.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

namespace tolvexa {

FieldRows::FieldRows(std::int32_t capacity) : capacity_(capacity)
{
    if (capacity < 0)
        throw std::bad_array_new_length();
    const auto rows = std::size_t(capacity);
    arraysBytes_ = rows * sizeof(std::uint32_t) + 2 * rows + LengthsPadding;
    arrays_ = AllocateUntouched(arraysBytes_);
    if (arrays_ == nullptr)
        throw std::bad_alloc();
    auto* bytes = static_cast<unsigned char*>(arrays_);
    starts_ = reinterpret_cast<std::uint32_t*>(bytes);
    firstLengths_ = bytes + rows * sizeof(std::uint32_t);
    secondLengths_ = firstLengths_ + rows + LengthsPadding;
}

FieldRows::~FieldRows() { FreeUntouched(arrays_, arraysBytes_); }

void FieldRows::SetBlock(FillBlock block, std::size_t contentSize) noexcept
{
    block_ = static_cast<FillBlock&&>(block);
    contentSize_ = contentSize;
}

std::size_t FieldRows::ThirdFieldSize(const unsigned char* third) const noexcept
{
    const auto* end = reinterpret_cast<const unsigned char*>(block_.data()) + contentSize_;
    return std::size_t(static_cast<const unsigned char*>(std::memchr(third, '\n', std::size_t(end - third))) - third);
}

TextView FieldRows::StoredField(std::int32_t row, int field) const noexcept
{
    const auto found = std::lower_bound(stored_.begin(), stored_.end(), row,
                                        [](const Stored& stored, std::int32_t wanted) { return stored.row < wanted; });
    const Copy copy = found->fields[field];
    constexpr std::uint32_t utf16 = std::uint32_t(1) << 31;
    if ((copy.units & utf16) != 0)
        return std::u16string_view(utf16_.data() + copy.offset, copy.units & ~utf16);
    return TextView::OneByte(oneByte_.data() + copy.offset, copy.units);
}

FieldRows::Copy FieldRows::Keep(TextView text)
{
    const std::size_t size = text.size();
    constexpr std::size_t most = std::numeric_limits<std::uint32_t>::max() >> 1;
    if (size > most || std::max(oneByte_.size(), utf16_.size()) > most - size)
        throw std::length_error("FieldRows: more than 2^31 - 1 code units of copies");
    if (text.IsOneByte()) {
        const auto offset = std::uint32_t(oneByte_.size());
        oneByte_.Append(text.OneByteUnits(), size);
        return {offset, std::uint32_t(size)};
    }
    const char16_t* units = text.Utf16Units();
    if (std::all_of(units, units + size, [](char16_t unit) { return unit < 0x100; })) {
        const auto offset = std::uint32_t(oneByte_.size());
        unsigned char* out = oneByte_.Tail(size);
        for (std::size_t i = 0; i < size; ++i)
            out[i] = static_cast<unsigned char>(units[i]);
        oneByte_.Commit(size);
        return {offset, std::uint32_t(size)};
    }
    const auto offset = std::uint32_t(utf16_.size());
    utf16_.Append(units, size);
    return {offset, std::uint32_t(size) | std::uint32_t(1) << 31};
}

void FieldRows::AddStored(TextView first, TextView second, TextView third)
{
    // What a failed copy leaves in the pools is never referred to.
    const Stored stored{rows_, {Keep(first), Keep(second), Keep(third)}};
    stored_.push_back(stored);
    firstLengths_[rows_] = std::uint8_t(std::min<std::size_t>(first.size(), LongFirstField));
    secondLengths_[rows_] = StoredRow;
    ++rows_;
}

} // namespace tolvexa
