#include "TolvexaCommon.h"

#include <limits>
#include <stdexcept>

namespace tolvexa {

void StringArray::SetLength(std::int32_t length)
{
    offsets_.SetLength(length);
    lengths_.SetLength(length);
    if (length == 0)
        std::vector<char16_t>().swap(text_);
}

void StringArray::ResetEmpty(std::int32_t length)
{
    offsets_.SetLength(0);
    lengths_.SetLength(0);
    offsets_.SetLength(length);
    lengths_.SetLength(length);
    text_.clear();
}

void StringArray::Set(std::int32_t i, std::u16string_view text)
{
    // Offsets and lengths are 32-bit to keep the per-element cost at 8 bytes; a pool that
    // would outgrow them is refused rather than wrapped.
    constexpr std::size_t limit = std::numeric_limits<std::uint32_t>::max();
    if (text.size() > limit - text_.size())
        throw std::length_error("StringArray: text pool limit of 4 GiB code units reached");
    // The text goes in first: when the pool cannot grow, the element stays as it was instead of
    // claiming text the pool does not hold.
    const auto offset = std::uint32_t(text_.size());
    text_.insert(text_.end(), text.begin(), text.end());
    offsets_[i] = offset;
    lengths_[i] = std::uint32_t(text.size());
}

void SplitAtChar(std::u16string_view text, char16_t delimiter, StringArray& fields)
{
    // Positions are 32-bit signed, as the field count is.
    if (text.size() >= std::size_t(std::numeric_limits<std::int32_t>::max()))
        throw std::length_error("SplitAtChar: text longer than 2^31 - 2 code units");

    // Pass 1: cut positions, counted from 1, with virtual delimiters at 0 and length + 1.
    IntegerArray positions;
    positions.Append(0);
    const auto length = std::int32_t(text.size());
    for (std::int32_t i = 0; i < length; ++i) {
        if (text[std::size_t(i)] == delimiter)
            positions.Append(i + 1);
    }
    positions.Append(length + 1);

    // Pass 2: the field array is resized once, then each field is copied once.
    const std::int32_t count = positions.Length() - 1;
    fields.ResetEmpty(count);
    for (std::int32_t j = 0; j < count; ++j) {
        const std::int32_t start = positions[j];
        fields.Set(j, text.substr(std::size_t(start), std::size_t(positions[j + 1] - start - 1)));
    }
}

} // namespace tolvexa
