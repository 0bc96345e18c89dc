// The look-up core: which entries answer a query, and the lines that show them.
// Free of window code; the window hands it the controls' values as plain data.
#pragma once

#include "Dictionary.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lexorin {

// One item of the word-class list: a class name and its check mark.
struct WordClassItem {
    std::u16string Name;
    bool Checked = false;
};
using WordClassList = std::vector<WordClassItem>;

// The window's eleven classes, in list order.
inline constexpr std::array<std::u16string_view, 11> WordClassNames{
    u"Abbreviation", u"Adjective",    u"Adverb",  u"Conjunction", u"Initialism", u"Interjection",
    u"Noun",         u"Numeral",      u"Preposition", u"Pronoun", u"Verb",
};

// The eleven classes, each with the given mark.
WordClassList StandardWordClasses(bool checked = true);

// Same length and the same UTF-16 code unit at every position.
inline bool ExactlyEqual(TextView a, TextView b) noexcept { return a == b; }

// The one folding of the look-up when the case is ignored: a..z to A..Z, nothing else.
constexpr char16_t FoldAToZ(char16_t unit) noexcept
{
    return unit >= u'a' && unit <= u'z' ? char16_t(unit - 0x20) : unit;
}

// The byte a loaded row's key carries beside its headword's length (FieldRows::Key): the first
// unit, a..z folded, or 0 for an empty headword and a first unit past U+00FF. Headwords that match
// a query under either rule carry the query's byte.
inline std::uint8_t HeadwordKeyByte(TextView headword) noexcept
{
    const char16_t first = headword.empty() ? u'\0' : FoldAToZ(headword[0]);
    return first <= 0xFF ? std::uint8_t(first) : 0;
}

namespace detail {

// x[0, size) and y[0, size) equal once a..z are folded, one loop per pair of storage kinds so
// that none asks the kind once per unit. Most unequal strings of one length differ in their
// first unit, which is tested before the loop.
template <typename X, typename Y>
bool FoldedEqual(const X* x, const Y* y, std::size_t size) noexcept
{
    if (size == 0)
        return true;
    if (FoldAToZ(char16_t(x[0])) != FoldAToZ(char16_t(y[0])))
        return false;
    for (std::size_t i = 1; i < size; ++i) {
        if (FoldAToZ(char16_t(x[i])) != FoldAToZ(char16_t(y[i])))
            return false;
    }
    return true;
}

} // namespace detail

// Same length and equal code units once a..z are folded to A..Z; nothing else is folded.
// Inline, as MatchesQuery: the look-up runs them for every slot of the query's length.
inline bool EqualFoldingAToZ(TextView a, TextView b) noexcept
{
    const std::size_t size = a.size();
    if (size != b.size())
        return false;
    if (a.IsOneByte())
        return b.IsOneByte() ? detail::FoldedEqual(a.OneByteUnits(), b.OneByteUnits(), size)
                             : detail::FoldedEqual(a.OneByteUnits(), b.Utf16Units(), size);
    return b.IsOneByte() ? detail::FoldedEqual(a.Utf16Units(), b.OneByteUnits(), size)
                         : detail::FoldedEqual(a.Utf16Units(), b.Utf16Units(), size);
}

// The headword test: exact when caseSensitive, a..z folded otherwise.
inline bool MatchesQuery(TextView query, TextView headword, bool caseSensitive) noexcept
{
    return caseSensitive ? ExactlyEqual(query, headword) : EqualFoldingAToZ(query, headword);
}

// The class test on a class's text: equal, a..z folded, to the name of a checked item.
bool ClassIsChecked(TextView wordClass, const WordClassList& classes) noexcept;

// The result line of an entry: its class, ": ", its definition.
std::u16string ResultLine(TextView wordClass, TextView definition);

// One scan over a table with one word-class list. It refers to both for its whole life, so
// neither may be a temporary: those constructors are deleted.
class LookUpScan {
public:
    LookUpScan(const WordClassList& classes, const DictionaryTable& table);
    LookUpScan(const WordClassList&& classes, const DictionaryTable& table) = delete;
    LookUpScan(const WordClassList& classes, const DictionaryTable&& table) = delete;
    LookUpScan(const WordClassList&& classes, const DictionaryTable&& table) = delete;

    // The slot's class equals, a..z folded, the name of a checked item.
    bool RightClass(std::int32_t index) const noexcept;

    // Every slot in ascending order: a line "class: definition" for each slot whose headword
    // matches and whose class is checked.
    std::vector<std::u16string> Lines(std::u16string_view query, bool caseSensitive) const;

private:
    const WordClassList& classes_;
    const DictionaryTable& table_;
    // Bit n set: some checked item's name is n units long (n < 64); bit 63 stands for every
    // longer name. A class whose length has no bit cannot pass, whatever its text.
    std::uint64_t checkedLengths_ = 0;
};

// The result lines for a query, in slot order.
std::vector<std::u16string> LookUpLines(std::u16string_view query, bool caseSensitive,
                                        const WordClassList& classes, const DictionaryTable& table);

} // namespace lexorin
