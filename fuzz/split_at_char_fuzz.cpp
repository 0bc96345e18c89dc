// SplitAtChar on arbitrary UTF-16 text with an arbitrary delimiter.
// Input: two bytes of delimiter (little-endian), then the text as little-endian code units.
//
// Checked on every input: n delimiters give n + 1 fields; no field holds the delimiter;
// joining the fields with the delimiter gives the text back; and a field array that still
// holds the previous input's fields ends up exactly like a fresh one.
#include "TolvexaCommon.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using tolvexa::StringArray;

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

char16_t UnitAt(const std::uint8_t* data)
{
    return char16_t(data[0] | (data[1] << 8));
}

bool SameFields(const StringArray& a, const StringArray& b)
{
    if (a.Length() != b.Length())
        return false;
    for (std::int32_t j = 0; j < a.Length(); ++j) {
        if (a[j] != b[j])
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const char16_t delimiter = UnitAt(data);
    std::u16string text;
    std::size_t delimiters = 0;
    for (std::size_t i = 2; i + 1 < size; i += 2) {
        text.push_back(UnitAt(data + i));
        delimiters += text.back() == delimiter;
    }

    // Reused across inputs on purpose: nothing of the last call may survive into this one.
    static StringArray reused;
    tolvexa::SplitAtChar(text, delimiter, reused);

    Require(std::size_t(reused.Length()) == delimiters + 1);
    std::u16string joined;
    for (std::int32_t j = 0; j < reused.Length(); ++j) {
        Require(reused[j].find(delimiter) == std::u16string_view::npos);
        if (j > 0)
            joined.push_back(delimiter);
        joined.append(reused[j]);
    }
    Require(joined == text);

    StringArray fresh;
    tolvexa::SplitAtChar(text, delimiter, fresh);
    Require(SameFields(fresh, reused));
    return 0;
}
