#include "StringArray.h"

#include <new>
#include <stdexcept>
#include <utility>

namespace tolvexa {

void StringArray::SetUtf16(std::int32_t i, TextView text)
{
    const auto offset = std::uint32_t(utf16Pool_.size());
    utf16Pool_.Append(text.Utf16Units(), text.size());
    offsets_[i] = offset;
    lengths_[i] = std::uint32_t(text.size());
    MarkUtf16(i, true);
}

void StringArray::SetLength(std::int32_t length)
{
    if (length < 0)
        throw std::bad_array_new_length();
    if (length == 0) {
        offsets_.SetLength(0);
        lengths_.SetLength(0);
        utf16Bits_.SetLength(0);
        oneBytePool_.Release();
        utf16Pool_.Release();
        rows_.reset();
        length_ = 0;
        return;
    }
    if (lengths_.Length() != length_) {
        // Growing keeps every element where it is, the new ones empty, with nothing to write.
        if (rows_ == nullptr || length >= rows_->Rows()) {
            length_ = length;
            return;
        }
        MakeOwn();
    }
    offsets_.SetLength(length);
    SetUtf16Length(length);
    lengths_.SetLength(length); // last: until it has the new length the others are not read past it
    length_ = length;
}

void StringArray::ResetEmpty(std::int32_t length)
{
    if (length < 0)
        throw std::bad_array_new_length();
    offsets_.SetLength(0);
    lengths_.SetLength(0);
    utf16Bits_.SetLength(0);
    oneBytePool_.Clear();
    utf16Pool_.Clear();
    rows_.reset();
    length_ = length;
}

void StringArray::ShareRows(std::shared_ptr<const FieldRows> rows, int field, std::int32_t length)
{
    ResetEmpty(length);
    rows_ = std::move(rows);
    field_ = field;
}

void StringArray::MakeOwn()
{
    // lengths_ last: while it holds no element, the array reads as it did before.
    offsets_.ResetZero(length_);
    utf16Bits_.ResetZero(length_ / 64 + (length_ % 64 != 0));
    lengths_.ResetZero(length_);
    if (rows_ == nullptr)
        return;
    try {
        for (std::int32_t i = 0, rows = rows_->Rows(); i < rows; ++i)
            Set(i, rows_->Field(i, field_));
    } catch (...) {
        lengths_.SetLength(0);
        oneBytePool_.Clear();
        utf16Pool_.Clear();
        throw;
    }
    rows_.reset();
}

void StringArray::SetMakingOwn(std::int32_t i, TextView text)
{
    const std::shared_ptr<const FieldRows> keep = rows_; // the text may lie in them
    MakeOwn();
    Set(i, text);
}

void StringArray::ReserveText(std::size_t units)
{
    oneBytePool_.Reserve(oneBytePool_.size() + units);
    utf16Pool_.Reserve(utf16Pool_.size() + units);
}

void StringArray::ThrowPoolFull()
{
    throw std::length_error("StringArray: text pool limit of 4 GiB code units reached");
}

} // namespace tolvexa
