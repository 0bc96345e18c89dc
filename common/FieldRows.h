// FieldRows: rows of three text fields kept where they stand in one block of bytes, as the lines
// of a data file stand in the bytes read from it.
#pragma once

#include "LargePages.h"
#include "TextView.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace tolvexa {

// Rows of three fields, filled one row after another and then only read. A row is one of:
// - in the block: its fields stand in the block one byte per unit as `first TAB second TAB third`,
//   the third running to the next LF; the row costs seven bytes: its start, its key (below) and
//   the length of its second field;
// - empty: all three fields empty;
// - stored: its fields are copies, one byte per unit when every unit fits and UTF-16 otherwise,
//   for rows that do not fit the block's form.
// Every row has a key for scans that look at it before any text: the length of its first field in
// the low byte (LongFirstField standing for that length and more) and a byte its filler chose in
// the high byte. The per-row arrays are made for the rows the store is to hold, in one block that
// the rows fill from its start (LargePages.h). A StringArray can take its elements from one
// field of the rows (StringArray::ShareRows).
class FieldRows {
public:
    static constexpr int Fields = 3;
    // A first field of this length or more has this length in its key.
    static constexpr std::uint8_t LongFirstField = 255;
    // How many keys past Rows() may be read.
    static constexpr std::size_t KeysPadding = 16;

    static constexpr std::uint16_t Key(std::size_t firstSize, std::uint8_t chosen) noexcept
    {
        return std::uint16_t((firstSize < LongFirstField ? firstSize : LongFirstField) | chosen << 8);
    }

    FieldRows() noexcept = default;
    // Room for `capacity` rows, in memory meant to be filled to its end.
    explicit FieldRows(std::int32_t capacity);
    FieldRows(const FieldRows&) = delete;
    FieldRows& operator=(const FieldRows&) = delete;
    ~FieldRows();

    std::int32_t Rows() const noexcept { return rows_; }
    std::int32_t Capacity() const noexcept { return capacity_; }

    // Field `field` (0, 1 or 2) of `row`, which must be below Rows(). Valid while the store lives.
    TextView Field(std::int32_t row, int field) const noexcept
    {
        const std::uint8_t kind = secondLengths_[row];
        if (kind >= EmptyRow)
            return kind == EmptyRow ? TextView::OneByte(&NoUnit, 0) : StoredField(row, field);
        const unsigned char* at = InBlock(row);
        const std::size_t firstSize = keys_[row] & 0xFF;
        if (field == 0)
            return TextView::OneByte(at, firstSize);
        at += firstSize + 1;
        if (field == 1)
            return TextView::OneByte(at, kind);
        at += kind + 1;
        return TextView::OneByte(at, ThirdFieldSize(at));
    }
    std::size_t FieldSize(std::int32_t row, int field) const noexcept
    {
        const std::uint8_t kind = secondLengths_[row];
        if (kind >= EmptyRow || field == 2)
            return Field(row, field).size();
        return field == 0 ? std::size_t(keys_[row] & 0xFF) : kind;
    }

    // Each row's key. KeysPadding keys past Rows() may be read.
    const std::uint16_t* Keys() const noexcept { return keys_; }

    // ---- Filling: each call adds the next row; none may be called once Rows() is Capacity().

    // A row whose fields stand in the block from `start` on; false, and no row added, when they
    // do not fit the block's form (a first field of 255 units or more, a second of 254 or more,
    // or a start past 2^32 - 1): the row is then to be stored.
    bool AddInBlock(std::size_t start, std::size_t firstSize, std::size_t secondSize, std::uint8_t chosen) noexcept
    {
        if (firstSize >= LongFirstField || secondSize >= EmptyRow || start > UINT32_MAX)
            return false;
        starts_[rows_] = std::uint32_t(start);
        keys_[rows_] = Key(firstSize, chosen);
        secondLengths_[rows_] = std::uint8_t(secondSize);
        ++rows_;
        return true;
    }
    void AddEmpty() noexcept
    {
        keys_[rows_] = 0;
        secondLengths_[rows_] = EmptyRow;
        ++rows_;
    }
    // Copies the fields. When memory runs out no row is added.
    void AddStored(TextView first, TextView second, TextView third, std::uint8_t chosen);

    // The block the rows in it lie in. Each of their third fields must be followed by an LF
    // within the block's first `contentSize` bytes.
    void SetBlock(FillBlock block, std::size_t contentSize) noexcept;

private:
    static constexpr std::uint8_t EmptyRow = 254;
    static constexpr std::uint8_t StoredRow = 255;
    static constexpr unsigned char NoUnit = 0;

    // A stored row: its fields' copies one after the other in one allocation of its own, so that
    // none is ever moved; each field's unit count has the top bit set when it is UTF-16.
    struct Stored {
        std::int32_t row;
        std::uint32_t units[Fields];
        std::unique_ptr<unsigned char[]> text;
    };
    static constexpr std::uint32_t Utf16Field = std::uint32_t(1) << 31;

    const unsigned char* InBlock(std::int32_t row) const noexcept
    {
        return reinterpret_cast<const unsigned char*>(block_.data()) + starts_[row];
    }
    std::size_t ThirdFieldSize(const unsigned char* third) const noexcept;
    TextView StoredField(std::int32_t row, int field) const noexcept;

    std::int32_t capacity_ = 0;
    std::int32_t rows_ = 0;
    FillBlock arrays_; // the three arrays below
    std::uint32_t* starts_ = nullptr;        // in-block rows: where the first field starts
    std::uint16_t* keys_ = nullptr;          // every row
    std::uint8_t* secondLengths_ = nullptr;  // in-block rows: the second field's length; else the kind
    FillBlock block_;
    std::size_t contentSize_ = 0;
    std::vector<Stored> stored_; // by row, ascending
};

} // namespace tolvexa
