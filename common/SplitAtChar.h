// SplitAtChar: cuts text into the fields between occurrences of a delimiter.
#pragma once

#include "PaddedText.h"
#include "Simd.h"
#include "StringArray.h"
#include "TextView.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <type_traits>

namespace tolvexa {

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
        ForEachOccurrence(text.Utf16Units(), size, delimiter, found);
    else if (delimiter <= 0xFF)
        ForEachOccurrence(text.OneByteUnits(), size, static_cast<unsigned char>(delimiter), found);
}

} // namespace detail

// Cuts text into the fields between occurrences of delimiter: n delimiters give n + 1 fields,
// empty ones included. The text is taken as a view; the caller's string never changes.
void SplitAtChar(TextView text, char16_t delimiter, StringArray& fields);

// The same cut without copying: the fields are views into text, stored as it is, and padded
// where the text is (PaddedText). The first N of them are written to `fields`; the return
// value is how many there are in all, so a caller that wants exactly three asks for three and
// checks that it got three. Nothing is allocated: the loader cuts every line of a dictionary
// this way. Defined here, not in the library: compiled beside its caller, the search's branches
// are predicted better than through a call (bench/README.md).
template <typename Text, std::size_t N>
    requires std::is_same_v<Text, TextView> || std::is_same_v<Text, PaddedText>
std::int32_t SplitAtChar(std::type_identity_t<Text> text, char16_t delimiter, Text (&fields)[N])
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
    detail::ForEachDelimiter(TextView(text), delimiter, found);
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
