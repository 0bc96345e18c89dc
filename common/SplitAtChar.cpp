#include "SplitAtChar.h"

namespace tolvexa {

void SplitAtChar(TextView text, char16_t delimiter, StringArray& fields)
{
    // Pass 1: the cut positions. The first ones are kept on the stack: a position list on the
    // heap would cost an allocation and a free per call, a large share of loading a dictionary.
    // Only a text with more delimiters than that puts the rest in an IntegerArray. The count
    // comes first so that the field array is resized once.
    constexpr std::size_t KeptCuts = 32;
    std::int32_t cuts[KeptCuts];
    IntegerArray moreCuts;
    const std::size_t size = text.size();
    std::size_t delimiters = 0;
    const auto found = [&](std::size_t at) {
        if (delimiters < KeptCuts)
            cuts[delimiters] = std::int32_t(at);
        else
            moreCuts.Append(std::int32_t(at));
        ++delimiters;
    };
    detail::ForEachDelimiter(text, delimiter, found);
    const unsigned char* const oneByte = text.OneByteUnits();

    // Pass 2: the pool of the text's kind becomes one copy of the whole text, the delimiters
    // between the fields left in it unreferenced, and field j the piece from just after
    // delimiter j - 1 (or the start) to just before delimiter j (or the end); neighbouring
    // delimiters give an empty field. The lengths are set before the pool changes, so that an
    // allocation failure leaves every element a valid piece of whichever pool is in place.
    const auto count = std::int32_t(delimiters) + 1;
    fields.offsets_.SetLength(count);
    fields.lengths_.SetLength(count);
    fields.SetUtf16Length(count);
    fields.length_ = count;
    // Rows the text may lie in are let go once it has been copied.
    const std::shared_ptr<const FieldRows> rows = std::move(fields.rows_);
    fields.rows_.reset();
    // The fields are stored as Set would store them: one byte per unit when every unit of the
    // text fits. Assign copies with memmove: the text may be a view into this very pool
    // (splitting one of the array's own fields); UTF-16 text whose units all fit is stored one byte per unit.
    bool utf16 = false;
    if (text.IsOneByte()) {
        fields.oneBytePool_.Assign(oneByte, size); // the last step that can fail
    } else {
        fields.oneBytePool_.Clear();
        if (NarrowIfOneByte(text.Utf16Units(), size, fields.oneBytePool_.Tail(size))) { // may fail
            fields.oneBytePool_.Commit(size);
        } else {
            fields.utf16Pool_.Assign(text.Utf16Units(), size); // the last step that can fail
            utf16 = true;
        }
    }
    if (!utf16)
        fields.utf16Pool_.Clear();
    const std::uint64_t kind = utf16 ? ~std::uint64_t(0) : 0;
    for (std::int32_t w = 0; w < fields.utf16Bits_.Length(); ++w)
        fields.utf16Bits_[w] = kind;
    fields.SetUtf16Length(count); // clears the bits past the last field
    std::size_t start = 0;
    for (std::int32_t j = 0; j < count; ++j) {
        const auto cut = std::size_t(j);
        const std::size_t end = cut == delimiters ? size
                                : cut < KeptCuts  ? std::size_t(cuts[cut])
                                                  : std::size_t(moreCuts[std::int32_t(cut - KeptCuts)]);
        fields.offsets_[j] = std::uint32_t(start);
        fields.lengths_[j] = std::uint32_t(end - start);
        start = end + 1;
    }
}

} // namespace tolvexa
