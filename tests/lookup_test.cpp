/*
 * Checks dictionary lookup: which rows match a query, with letter case respected or with only A to
 * Z folded, which word classes let a row through, and in what order the "class: definition" lines
 * come out. The parameterised cases share one constant word list, turn it into a fresh table per
 * case and compare the complete result with the expected lines. Separate tests cover repeated
 * calls, the last slot of a full-size table, the comparison function and the class check of a
 * scan. Compile-time assertions pin down which arguments a scan may be built from.
 */
#include "LookUpCore.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

using lexorin::DictionaryCapacity;
using lexorin::DictionaryTable;
using lexorin::LookUpLines;
using lexorin::WordClassList;

namespace {

// One dictionary entry; MakeTable spreads its three strings over three parallel arrays.
struct Row {
    std::u16string word, wordClass, definition;
};

// A table with one slot per row plus two unused slots at its end, as a loaded table has.
DictionaryTable MakeTable(const std::vector<Row>& rows)
{
    DictionaryTable table;
    // The 19 rows of the shared list give 21 slots, of which 19 and 20 stay unused. This lets the
    // empty-query cases show that an unused slot is not taken for an empty headword.
    const auto slots = std::int32_t(rows.size()) + 2;
    table.Words.ResetEmpty(slots);
    table.WordClasses.ResetEmpty(slots);
    table.Definitions.ResetEmpty(slots);
    // The shared index k is all that ties a word to its class and definition. Rows keep their
    // order, so slot order is the file order that the expected lists rely on.
    for (std::int32_t k = 0; k < std::int32_t(rows.size()); ++k) {
        table.Words.Set(k, rows[std::size_t(k)].word);
        table.WordClasses.Set(k, rows[std::size_t(k)].wordClass);
        table.Definitions.Set(k, rows[std::size_t(k)].definition);
    }
    return table;
}

// The eleven classes, checked except those named.
WordClassList ClassesWithout(const std::set<std::u16string>& unchecked)
{
    WordClassList classes = lexorin::StandardWordClasses(true);
    // Names are matched exactly here, unlike in the lookup: an entry such as "verb" in the set
    // would clear nothing, because the list spells it "Verb".
    for (auto& item : classes)
        item.Checked = !unchecked.contains(item.Name);
    return classes;
}

// Row order and repeats matter. The four "run" rows mix classes, spell one class in lower case and
// hold one exact duplicate, so sorting, grouping or removing duplicates would show up. Adding a
// row for an existing headword changes the expected lines of the cases that query it.
const std::vector<Row> dictionary = {
    {u"cat", u"Noun", u"a small feline"},
    {u"Cat", u"Noun", u"a caterpillar tractor"},
    {u"CAT", u"Abbreviation", u"computerised axial tomography"},
    {u"run", u"Verb", u"to move fast"},
    {u"run", u"Noun", u"a period of running"},
    {u"run", u"verb", u"to operate"},
    {u"run", u"Verb", u"to move fast"},
    {u"élan", u"Noun", u"flair"},
    {u"straße", u"Noun", u"street"},
    {u"e\u0301te", u"Noun", u"decomposed"},
    {u" pad ", u"Noun", u"blank-padded"},
    {u"kay", u"NOUN", u"the letter k"},
    {u"kay", u"Proper noun", u"a name"},
    {u"kay", u"", u"no class"},
    {u"nada", u"Noun", u""},
    {u"", u"Interjection", u"an empty headword"},
    {u"[x]", u"Noun", u"brackets"},
    {u"@", u"Noun", u"at sign"},
    {u"\u0152uvre", u"Noun", u"a body of work \u2014 all of it"},
};

// One lookup and its full expected output. The name becomes part of the test name, so it must be
// unique and use only letters, digits and underscores.
struct LookUpCase {
    const char* name;
    std::u16string query;
    bool caseSensitive;
    std::set<std::u16string> unchecked;
    std::vector<std::u16string> lines;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LookUpCase. Without it, a failure would print the raw bytes of the struct.
void PrintTo(const LookUpCase& c, std::ostream* os) { *os << c.name; }

class LookUp : public ::testing::TestWithParam<LookUpCase> {};

TEST_P(LookUp, ListsMatchingEntriesOfCheckedClassesInFileOrder)
{
    const LookUpCase& c = GetParam();
    const DictionaryTable table = MakeTable(dictionary);
    // Comparing whole vectors checks the order, the number and the text of the lines together.
    EXPECT_EQ(LookUpLines(c.query, c.caseSensitive, ClassesWithout(c.unchecked), table), c.lines);
}

// Two results are easy to misread. "kay" has three rows but yields one line, since "Proper noun"
// and the empty class are not among the eleven names. Clearing "Verb" removes three of the four
// "run" rows, because the stored "verb" counts as the same class.
INSTANTIATE_TEST_SUITE_P(
    Cases, LookUp,
    ::testing::Values(
        // Case rule
        LookUpCase{"CaseSensitiveIsExact", u"cat", true, {}, {u"Noun: a small feline"}},
        LookUpCase{"CaseInsensitiveFoldsAToZ", u"cAT", false, {},
                   {u"Noun: a small feline", u"Noun: a caterpillar tractor",
                    u"Abbreviation: computerised axial tomography"}},
        LookUpCase{"AccentedCapitalIsNotFolded", u"ÉLAN", false, {}, {}},
        LookUpCase{"SharpSIsNotSS", u"STRASSE", false, {}, {}},
        LookUpCase{"SharpSMatchesItself", u"STRAßE", false, {}, {u"Noun: street"}},
        LookUpCase{"PrecomposedIsNotDecomposed", u"\u00e9te", false, {}, {}},
        // Text past U+00FF is kept as UTF-16, the rest one byte per unit: the rules are the same.
        LookUpCase{"HeadwordPastLatin1FoldsAToZ", u"\u0152UVRE", false, {}, {u"Noun: a body of work \u2014 all of it"}},
        LookUpCase{"HeadwordPastLatin1IsExact", u"\u0152UVRE", true, {}, {}},
        LookUpCase{"Latin1HeadwordFromAQueryOfUtf16", u"\u00c9lan", false, {}, {}},
        LookUpCase{"BracketIsNotBrace", u"{X}", false, {}, {}},
        LookUpCase{"GraveIsNotAtSign", u"`", false, {}, {}},
        LookUpCase{"NoPrefixMatch", u"ca", false, {}, {}},
        // Blanks count
        LookUpCase{"BlanksMustMatch", u"pad", true, {}, {}},
        LookUpCase{"BlankPaddedQuery", u" pad ", true, {}, {u"Noun: blank-padded"}},
        // Classes
        LookUpCase{"ClassInAnyCaseShownAsStored", u"kay", true, {}, {u"NOUN: the letter k"}},
        LookUpCase{"OtherClassCaseWithSwitchOff", u"KAY", false, {}, {u"NOUN: the letter k"}},
        LookUpCase{"OneMarkClearedHidesOnlyItsClass", u"run", true, {u"Verb"}, {u"Noun: a period of running"}},
        LookUpCase{"AllMarksCleared", u"run", true,
                   {u"Abbreviation", u"Adjective", u"Adverb", u"Conjunction", u"Initialism", u"Interjection",
                    u"Noun", u"Numeral", u"Preposition", u"Pronoun", u"Verb"},
                   {}},
        // Order and duplicates: file order, not grouped by class
        LookUpCase{"FileOrderWithDuplicates", u"run", true, {},
                   {u"Verb: to move fast", u"Noun: a period of running", u"verb: to operate",
                    u"Verb: to move fast"}},
        LookUpCase{"EmptyDefinition", u"nada", true, {}, {u"Noun: "}},
        // The empty query lists empty headwords of checked classes; unused slots never show.
        LookUpCase{"EmptyQuery", u"", true, {}, {u"Interjection: an empty headword"}},
        LookUpCase{"EmptyQueryClassUnchecked", u"", false, {u"Interjection"}, {}}),
    [](const auto& tp) { return tp.param.name; });

TEST(LookUp, RepeatingWithUnchangedInputsGivesTheSameLines)
{
    const DictionaryTable table = MakeTable(dictionary);
    const auto first = LookUpLines(u"run", false, ClassesWithout({}), table);
    // The result is dropped on purpose: this call with another class selection would expose state
    // carried over into the next one.
    LookUpLines(u"run", false, ClassesWithout({u"Verb"}), table);
    EXPECT_EQ(LookUpLines(u"run", false, ClassesWithout({}), table), first);
}

TEST(LookUp, EntryInTheLastSlotIsFound)
{
    DictionaryTable table;
    table.Words.ResetEmpty(DictionaryCapacity);
    table.WordClasses.ResetEmpty(DictionaryCapacity);
    table.Definitions.ResetEmpty(DictionaryCapacity);
    // The slots before this one stay unused, so a scan that ended at the first unused slot, or one
    // slot short of the capacity, would miss the entry.
    table.Words.Set(DictionaryCapacity - 1, u"omega");
    table.WordClasses.Set(DictionaryCapacity - 1, u"Noun");
    table.Definitions.Set(DictionaryCapacity - 1, u"the last");
    EXPECT_EQ(LookUpLines(u"OMEGA", false, ClassesWithout({}), table), std::vector<std::u16string>{u"Noun: the last"});
}

TEST(MatchesQuery, ComparesLengthsAndUnitsUnderTheChosenRule)
{
    // The two flags are the expected results with case sensitivity on and off.
    struct Case {
        std::u16string query, headword;
        bool exact, folded;
    };
    // "{" (0x7B) and "[" (0x5B) differ by 0x20, just as "a" (0x61) and "A" (0x41) do, and so do é
    // (0xE9) and É (0xC9). Folding by that bit without a range check would wrongly match them. The
    // emoji takes two UTF-16 units, and "ab" against "abc" shows that a common prefix is not
    // enough.
    const Case cases[] = {
        {u"", u"", true, true},
        {u"", u"a", false, false},
        {u"a", u"A", false, true},
        {u"Z", u"z", false, true},
        {u"{", u"[", false, false},
        {u"é", u"É", false, false},
        {u"ab", u"abc", false, false},
        {u"\U0001F600", u"\U0001F600", true, true},
        {u"\u00ff", u"\u0178", false, false}, // y with diaeresis: only a..z fold
        {u"\u0152uvre", u"\u0152UVRE", false, true},
        {u"caf\u00e9", u"CAF\u00e9", false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lexorin::MatchesQuery(c.query, c.headword, true), c.exact);
        EXPECT_EQ(lexorin::MatchesQuery(c.query, c.headword, false), c.folded);
        // Both rules are symmetric.
        EXPECT_EQ(lexorin::MatchesQuery(c.headword, c.query, false), c.folded);
        // The same, with either side as a table stores it (one byte per unit where it fits).
        lexorin::StringArray stored;
        stored.SetLength(2);
        stored.Set(0, c.query);
        stored.Set(1, c.headword);
        // The three calls put the stored form on the right, on the left and on both sides. In the
        // pair U+00FF and U+0178 only the first fits in one byte, so units of different widths
        // meet.
        for (const bool caseSensitive : {true, false}) {
            const bool expected = caseSensitive ? c.exact : c.folded;
            EXPECT_EQ(lexorin::MatchesQuery(c.query, stored[1], caseSensitive), expected);
            EXPECT_EQ(lexorin::MatchesQuery(stored[0], c.headword, caseSensitive), expected);
            EXPECT_EQ(lexorin::MatchesQuery(stored[0], stored[1], caseSensitive), expected);
        }
    }
}

// A scan refers to its class list and its table for its whole life: it takes lvalues only, so
// that a temporary list or table (LookUpScan(StandardWordClasses(), table)) does not compile
// instead of leaving the scan with a dangling reference.
using lexorin::LookUpScan;
using lexorin::WordClassItem;
// These fail the build rather than a test run. The first two keep ordinary const and non-const
// variables usable.
static_assert(std::is_constructible_v<LookUpScan, const WordClassList&, const DictionaryTable&>);
static_assert(std::is_constructible_v<LookUpScan, WordClassList&, DictionaryTable&>);
static_assert(!std::is_constructible_v<LookUpScan, WordClassList, const DictionaryTable&>);
// A const temporary needs its own check: deleting only a non-const rvalue overload would still let
// it bind to a const reference.
static_assert(!std::is_constructible_v<LookUpScan, const WordClassList&&, const DictionaryTable&>);
static_assert(!std::is_constructible_v<LookUpScan, std::initializer_list<WordClassItem>, const DictionaryTable&>);
static_assert(!std::is_constructible_v<LookUpScan, const WordClassList&, DictionaryTable>);
static_assert(!std::is_constructible_v<LookUpScan, const WordClassList&, const DictionaryTable&&>);
static_assert(!std::is_constructible_v<LookUpScan, WordClassList, DictionaryTable>);

TEST(RightClass, FirstCheckedItemOfTheSameNameCounts)
{
    const DictionaryTable table = MakeTable({{u"w", u"noun", u"d"}, {u"w", u"Nouns", u"d"}, {u"w", u"", u"d"}});
    // The unchecked "Noun" stands before the checked "NOUN", so a search that stopped at the first
    // equal name would reject slot 0.
    const WordClassList classes = {{u"Noun", false}, {u"NOUN", true}, {u"", false}};
    // The scan refers to both variables, so they must outlive it.
    const lexorin::LookUpScan scan(classes, table);
    EXPECT_TRUE(scan.RightClass(0));  // the unchecked "Noun" is passed over for "NOUN"
    EXPECT_FALSE(scan.RightClass(1)); // no prefix match
    EXPECT_FALSE(scan.RightClass(2)); // an empty class needs a checked empty name
    EXPECT_FALSE(scan.RightClass(3)); // unused slot
}

TEST(RightClass, LongClassNamesAreComparedInFull)
{
    const std::u16string longName(100, u'x');
    // The class names differ only in length, 100 against 101 units. Cutting the longer one to 100
    // units before comparing would make slot 1 pass.
    const DictionaryTable table = MakeTable({{u"w", longName, u"d"}, {u"w", std::u16string(101, u'x'), u"d"}});
    const WordClassList classes = {{longName, true}};
    const lexorin::LookUpScan scan(classes, table);
    EXPECT_TRUE(scan.RightClass(0));
    EXPECT_FALSE(scan.RightClass(1));
}

} // namespace
