#include "LookUpCore.h"

#include "Simd.h"

#include <algorithm>
#include <bit>

namespace lexorin {

namespace {

constexpr std::uint64_t LengthBit(std::size_t length) noexcept
{
    return std::uint64_t(1) << std::min<std::size_t>(length, 63);
}

// What MatchesQuery compares first, of a non-empty query put the way the table stores it.
struct QueryStart {
    std::uint32_t length;
    bool oneByte; // the table stores a string one byte per unit exactly when every unit fits,
                  // and folding a..z keeps that so: a headword stored otherwise cannot match
    bool caseSensitive;
    char16_t first; // the first unit, folded when the rule folds
};

// The first slot from `from` on whose headword has the query's length, is stored the same way
// and has the same first unit, or `slots`. The loop makes no call and writes nothing, so that
// the array's pointers stay in registers: most slots of the right length end here. The caller
// reads the headword of a slot found again: handing it back through a reference made the loop
// store it for every slot and cost more than the second read (bench/README.md).
std::int32_t NextCandidate(const StringArray& words, std::int32_t from, std::int32_t slots,
                           const QueryStart& query) noexcept
{
    const std::uint32_t* lengths = words.LengthData();
    for (from = tolvexa::NextEqual(lengths, from, slots, query.length); from < slots;
         from = tolvexa::NextEqual(lengths, from + 1, slots, query.length)) {
        const TextView headword = words[from];
        if (headword.IsOneByte() != query.oneByte)
            continue;
        const char16_t unit = query.oneByte ? char16_t(headword.OneByteUnits()[0]) : headword.Utf16Units()[0];
        if ((query.caseSensitive ? unit : FoldAToZ(unit)) == query.first)
            return from;
    }
    return slots;
}

// How many of a column's first elements may hold text: past them every element is empty.
std::int32_t HeldElements(const StringArray& column) noexcept
{
    const tolvexa::FieldRows* rows = column.SharedRows();
    return std::min(column.Length(), std::max(column.OwnElements(), rows != nullptr ? rows->Rows() : 0));
}

} // namespace

std::u16string ResultLine(TextView wordClass, TextView definition)
{
    std::u16string line;
    line.reserve(wordClass.size() + 2 + definition.size());
    wordClass.AppendTo(line);
    line.append(u": ");
    definition.AppendTo(line);
    return line;
}

bool ClassIsChecked(TextView wordClass, const WordClassList& classes) noexcept
{
    return std::any_of(classes.begin(), classes.end(), [&](const WordClassItem& item) {
        return EqualFoldingAToZ(wordClass, item.Name) && item.Checked;
    });
}

WordClassList StandardWordClasses(bool checked)
{
    WordClassList list;
    for (const std::u16string_view name : WordClassNames)
        list.push_back({std::u16string(name), checked});
    return list;
}

LookUpScan::LookUpScan(const WordClassList& classes, const DictionaryTable& table)
    : classes_(classes), table_(table)
{
    for (const WordClassItem& item : classes_) {
        if (item.Checked)
            checkedLengths_ |= LengthBit(item.Name.size());
    }
}

bool LookUpScan::RightClass(std::int32_t index) const noexcept
{
    // The length alone rules out most classes, before the text is looked at.
    if ((checkedLengths_ & LengthBit(std::size_t(table_.WordClasses.ElementLength(index)))) == 0)
        return false;
    return ClassIsChecked(table_.WordClasses[index], classes_);
}

std::vector<std::u16string> LookUpScan::Lines(std::u16string_view query, bool caseSensitive) const
{
    std::vector<std::u16string> lines;
    const StringArray& words = table_.Words;
    const std::int32_t slots = words.Length();
    // No headword is longer than 2^32 - 1 units, so a longer query cannot match any slot.
    if (query.size() > UINT32_MAX)
        return lines;
    // The query is put the way the table stores it, once: then a headword stored the other way
    // cannot match, and one stored the same way is compared unit array to unit array.
    StringArray asStored;
    asStored.SetLength(1);
    asStored.Set(0, query);
    const TextView storedQuery = asStored[0];
    // A slot that fails what MatchesQuery compares first cannot match: the scan passes over it
    // on the length array alone, several slots at a time, then, for a non-empty query, on how
    // the headword is stored and on its first unit.
    const std::uint32_t* lengths = words.LengthData();
    const auto length = std::uint32_t(query.size());
    const QueryStart start{length, storedQuery.IsOneByte(), caseSensitive,
                           length == 0 ? u'\0' : caseSensitive ? query[0] : FoldAToZ(query[0])};
    const auto add = [&](std::int32_t i) {
        if (RightClass(i))
            lines.push_back(ResultLine(table_.WordClasses[i], table_.Definitions[i]));
    };
    std::int32_t scanned = 0; // the slots past these hold no headword
    if (const tolvexa::FieldRows* rows = words.SharedRows(); rows != nullptr && words.SharedField() == 0) {
        scanned = std::min(rows->Rows(), slots);
        // The query's key: only rows with the same one can match, and they are few.
        const std::uint16_t key = tolvexa::FieldRows::Key(length, HeadwordKeyByte(query));
        const auto next = [&](std::int32_t from) { return tolvexa::NextEqual(rows->Keys(), from, scanned, key); };
        for (std::int32_t i = next(0); i < scanned; i = next(i + 1)) {
            if (MatchesQuery(storedQuery, rows->Field(i, 0), caseSensitive))
                add(i);
        }
    } else {
        scanned = std::min(words.OwnElements(), slots);
        const auto next = [&](std::int32_t from) {
            return length == 0 ? tolvexa::NextEqual(lengths, from, scanned, 0u) : NextCandidate(words, from, scanned, start);
        };
        for (std::int32_t i = next(0); i < scanned; i = next(i + 1)) {
            if (MatchesQuery(storedQuery, words[i], caseSensitive))
                add(i);
        }
    }
    // Past them only the empty query matches, and only slots whose class passes: those that hold
    // a class, or every one when a checked class has an empty name.
    if (length == 0) {
        const std::int32_t end = (checkedLengths_ & LengthBit(0)) != 0 ? slots : std::min(slots, HeldElements(table_.WordClasses));
        for (std::int32_t i = scanned; i < end; ++i) {
            if (words.ElementLength(i) == 0)
                add(i);
        }
    }
    return lines;
}

std::vector<std::u16string> LookUpLines(std::u16string_view query, bool caseSensitive,
                                        const WordClassList& classes, const DictionaryTable& table)
{
    return LookUpScan(classes, table).Lines(query, caseSensitive);
}

} // namespace lexorin
