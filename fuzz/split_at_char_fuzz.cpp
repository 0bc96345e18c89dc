// SplitAtChar on arbitrary UTF-16 text with an arbitrary delimiter.
// Input: two bytes of delimiter (little-endian), then the text as little-endian code units.
//
// Checked on every input: n delimiters give n + 1 fields; no field holds the delimiter;
// joining the fields with the delimiter gives the text back; the fields are stored one byte per
// unit exactly when the whole text fits; a field array that still holds the previous input's
// fields ends up exactly like a fresh one; the text as a table stores it cuts alike; and the
// cut into views, of the text as given and as stored, counts every field and gives the first
// three alike.
#include "TolvexaCommon.h"

#include <algorithm>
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
        if (!(a[j] == b[j]))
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
    // Fields are stored one byte per unit exactly when every unit of the text fits.
    const bool oneByte = std::all_of(text.begin(), text.end(), [](char16_t unit) { return unit < 0x100; });
    std::u16string joined;
    for (std::int32_t j = 0; j < reused.Length(); ++j) {
        const std::u16string field(reused[j]);
        Require(field.find(delimiter) == std::u16string::npos);
        Require(reused[j].IsOneByte() == oneByte);
        if (j > 0)
            joined.push_back(delimiter);
        joined += field;
    }
    Require(joined == text);

    StringArray fresh;
    tolvexa::SplitAtChar(text, delimiter, fresh);
    Require(SameFields(fresh, reused));

    // The same text as a table stores it cuts alike.
    StringArray stored;
    stored.SetLength(1);
    stored.Set(0, text);
    StringArray fromStored;
    tolvexa::SplitAtChar(stored[0], delimiter, fromStored);
    Require(SameFields(fromStored, reused));

    for (const tolvexa::TextView view : {tolvexa::TextView(text), stored[0]}) {
        tolvexa::TextView views[3];
        Require(tolvexa::SplitAtChar(view, delimiter, views) == reused.Length());
        for (std::int32_t j = 0; j < std::min(reused.Length(), std::int32_t(3)); ++j)
            Require(views[j] == reused[j] && views[j].IsOneByte() == view.IsOneByte());
    }
    return 0;
}
