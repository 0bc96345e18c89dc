#include "Simd.h"
#include "TolvexaCommon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using tolvexa::IntegerArray;
using tolvexa::SplitAtChar;
using tolvexa::StringArray;
using tolvexa::TextView;

namespace {

std::vector<std::u16string> Fields(const StringArray& array)
{
    std::vector<std::u16string> fields;
    for (std::int32_t i = 0; i < array.Length(); ++i)
        fields.emplace_back(array[i]);
    return fields;
}

struct SplitCase {
    const char* name;
    std::u16string text;
    char16_t delimiter;
    std::vector<std::u16string> fields;
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class SplitAtCharTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitAtCharTest, CutsAtEveryDelimiterAndKeepsEmptyFields)
{
    const SplitCase& c = GetParam();
    StringArray fields;
    SplitAtChar(c.text, c.delimiter, fields);
    EXPECT_EQ(Fields(fields), c.fields);

    // Joining the fields with the delimiter gives the text back.
    std::u16string joined;
    for (std::size_t j = 0; j < c.fields.size(); ++j)
        joined += (j ? std::u16string(1, c.delimiter) : u"") + std::u16string(fields[std::int32_t(j)]);
    EXPECT_EQ(joined, c.text);

    // The same text as a table stores it (one byte per unit where every unit fits) cuts alike.
    StringArray stored;
    stored.SetLength(1);
    stored.Set(0, c.text);
    StringArray storedFields;
    SplitAtChar(stored[0], c.delimiter, storedFields);
    EXPECT_EQ(Fields(storedFields), c.fields);

    // Cut into views, either way the text is stored: every field is counted, the first three
    // are given.
    for (const TextView text : {TextView(c.text), stored[0]}) {
        TextView views[3];
        ASSERT_EQ(SplitAtChar(text, c.delimiter, views), std::int32_t(c.fields.size()));
        for (std::size_t j = 0; j < std::min<std::size_t>(3, c.fields.size()); ++j) {
            EXPECT_EQ(std::u16string(views[j]), c.fields[j]) << "field " << j;
            EXPECT_EQ(views[j].IsOneByte(), text.IsOneByte());
        }
    }
}

// Forty one-letter fields: more cuts than SplitAtChar keeps on the stack.
SplitCase ManyFields()
{
    SplitCase c{"MoreCutsThanKeptOnTheStack", u"", u'\t', {}};
    for (int i = 0; i < 40; ++i) {
        c.fields.emplace_back(1, char16_t(u'A' + i));
        c.text += (i ? u"\t" : u"") + c.fields.back();
    }
    return c;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitAtCharTest,
    ::testing::Values(
        SplitCase{"Empty", u"", u'\t', {u""}},
        SplitCase{"NoDelimiter", u"apple", u'\t', {u"apple"}},
        SplitCase{"ThreeFields", u"a\tb\tc", u'\t', {u"a", u"b", u"c"}},
        SplitCase{"OnlyDelimiter", u"\t", u'\t', {u"", u""}},
        SplitCase{"AdjacentDelimiters", u"a\t\tb", u'\t', {u"a", u"", u"b"}},
        SplitCase{"LeadingDelimiter", u"\ta", u'\t', {u"", u"a"}},
        SplitCase{"TrailingDelimiter", u"a\t", u'\t', {u"a", u""}},
        // Nothing is merged into the last field, however many delimiters there are.
        SplitCase{"ThreeDelimiters", u"a\tb\tc\td", u'\t', {u"a", u"b", u"c", u"d"}},
        SplitCase{"UpperCaseDelimiter", u"aAa", u'A', {u"a", u"a"}},
        SplitCase{"LowerCaseDelimiter", u"aAa", u'a', {u"", u"A", u""}},
        SplitCase{"ControlCharactersAreContent", std::u16string(u"a\r\n\0b\tc", 7), u'\t',
                  {std::u16string(u"a\r\n\0b", 5), u"c"}},
        // A surrogate is an ordinary code unit: the pair is cut like anything else.
        SplitCase{"SurrogateAsDelimiter", u"x\U0001F600y", u'\xD83D', {u"x", u"\xDE00y"}},
        // Text of one byte per unit never holds a delimiter past U+00FF.
        SplitCase{"DelimiterPastOneByteUnits", u"a\u00e9b", u'\u01e9', {u"a\u00e9b"}},
        SplitCase{"OneByteDelimiterPastAscii", u"a\u00e9b\u00e9", u'\u00e9', {u"a", u"b", u""}},
        ManyFields()),
    [](const auto& tp) { return tp.param.name; });

// The searches go 32, 16 or 8 units a step, then once more over the last units: one or two
// delimiters at every position of texts around those sizes, either way the text is stored.
TEST(SplitAtChar, FindsDelimitersAtEveryPositionAroundTheSearchSteps)
{
    const auto reference = [](const std::u16string& text) {
        std::vector<std::u16string> fields(1);
        for (char16_t unit : text) {
            if (unit == u'\t')
                fields.emplace_back();
            else
                fields.back() += unit;
        }
        return fields;
    };
    for (std::size_t size : {7, 8, 9, 15, 16, 17, 31, 32, 33, 40, 47, 48, 63, 64, 65, 97}) {
        for (char16_t filler : {u'x', u'\u0100'}) {
            for (std::size_t first = 0; first < size; ++first) {
                for (std::size_t second : {first, (first + 13) % size, size - 1}) {
                    std::u16string text(size, filler);
                    text[first] = text[second] = u'\t';
                    StringArray stored;
                    stored.SetLength(1);
                    stored.Set(0, text);
                    ASSERT_EQ(stored[0].IsOneByte(), filler == u'x');
                    StringArray fields;
                    SplitAtChar(stored[0], u'\t', fields);
                    const auto expected = reference(text);
                    ASSERT_EQ(Fields(fields), expected)
                        << "size " << size << ", TABs at " << first << " and " << second;
                    TextView views[2];
                    ASSERT_EQ(SplitAtChar(stored[0], u'\t', views), std::int32_t(expected.size()));
                    ASSERT_EQ(std::u16string(views[0]), expected[0]);
                    ASSERT_EQ(std::u16string(views[1]), expected[1]);
                }
            }
        }
    }
}

// The offsets come 64 bytes a step, four written whether found or not: steps with none, one,
// four, five and all 64 hits, and sizes that end inside a step with hits past the end.
TEST(OffsetsOfByte, FindsEveryOccurrenceInOrder)
{
    const auto patterns = {
        std::function<bool(std::size_t)>([](std::size_t) { return false; }),
        std::function<bool(std::size_t)>([](std::size_t) { return true; }),
        std::function<bool(std::size_t)>([](std::size_t i) { return i % 17 == 16; }),
        std::function<bool(std::size_t)>([](std::size_t i) { return i % 64 < 5; }),
        std::function<bool(std::size_t)>([](std::size_t i) { return i % 64 == 63 || i % 13 == 0; }),
    };
    for (std::size_t size : {0, 1, 15, 63, 64, 65, 127, 128, 200, 4096}) {
        for (const auto& hit : patterns) {
            std::vector<unsigned char> bytes(size + 64, '\n'); // hits past the end must not count
            std::vector<std::uint32_t> expected;
            for (std::size_t i = 0; i < size; ++i) {
                bytes[i] = hit(i) ? '\n' : 'x';
                if (hit(i))
                    expected.push_back(std::uint32_t(i));
            }
            std::vector<std::uint32_t> offsets(size + 4, 0xFFFFFFFF);
            const std::size_t count = tolvexa::OffsetsOfByte(bytes.data(), size, '\n', offsets.data());
            offsets.resize(count);
            EXPECT_EQ(offsets, expected) << "size " << size;
        }
    }
}

TEST(SplitAtChar, ReplacesWhateverTheArrayHeld)
{
    StringArray fields;
    SplitAtChar(u"1\t2\t3\t4\t5", u'\t', fields);
    ASSERT_EQ(fields.Length(), 5);
    SplitAtChar(u"x\ty", u'\t', fields);
    EXPECT_EQ(Fields(fields), (std::vector<std::u16string>{u"x", u"y"}));
    SplitAtChar(u"", u'\t', fields);
    EXPECT_EQ(Fields(fields), (std::vector<std::u16string>{u""}));
}

// The text may be a view into the very pool that the split replaces: the pool must not change
// before the text is copied, or the field's first unit is lost.
TEST(SplitAtChar, TextMayBeAFieldOfTheSameArray)
{
    StringArray fields;
    SplitAtChar(u"ab:c\tdef", u'\t', fields);
    SplitAtChar(fields[0], u':', fields);
    EXPECT_EQ(Fields(fields), (std::vector<std::u16string>{u"ab", u"c"}));
    SplitAtChar(u"x\ty:z", u'\t', fields);
    SplitAtChar(fields[1], u':', fields);
    EXPECT_EQ(Fields(fields), (std::vector<std::u16string>{u"y", u"z"}));
    // A field stored one byte per unit, split into its own array.
    StringArray array;
    array.SetLength(1);
    array.Set(0, u"\u00e9t\u00e9:hiver");
    ASSERT_TRUE(array[0].IsOneByte());
    SplitAtChar(array[0], u':', array);
    EXPECT_EQ(Fields(array), (std::vector<std::u16string>{u"\u00e9t\u00e9", u"hiver"}));
}

TEST(StringArray, GrowsWithEmptyStringsAndDropsElementsWhenShrinking)
{
    StringArray array;
    EXPECT_EQ(array.Length(), 0);
    array.SetLength(3);
    array.Set(0, u"zero");
    array.Set(2, u"two");
    EXPECT_EQ(Fields(array), (std::vector<std::u16string>{u"zero", u"", u"two"}));

    array.SetLength(1);
    array.SetLength(3);
    EXPECT_EQ(Fields(array), (std::vector<std::u16string>{u"zero", u"", u""}));

    array.SetLength(0);
    EXPECT_EQ(array.TextUnits(), 0u);
}

TEST(StringArray, KeepsElementsWhenThePoolGrows)
{
    StringArray array;
    array.SetLength(1000);
    for (std::int32_t i = 0; i < 1000; ++i)
        array.Set(i, std::u16string(std::size_t(i % 37), char16_t(u'a' + i % 26)));
    for (std::int32_t i = 0; i < 1000; ++i)
        ASSERT_EQ(array[i], std::u16string(std::size_t(i % 37), char16_t(u'a' + i % 26))) << i;
}

// Text whose every unit is below U+0100 is stored one byte per unit, other text as UTF-16; the
// strings read back are the same either way. The lengths reach past the 4-, 8- and 16-unit steps
// of the copy into one byte per unit, with a unit past U+00FF at every place a step can take it.
TEST(StringArray, StoresOneByteTextOneBytePerUnitAndReadsBackEveryString)
{
    std::vector<std::u16string> texts = {u"",           u"a",          u"\u00ff",     u"\u0100",
                                         u"caf\u00e9",  u"stra\u00dfe", u"\U0001F600", std::u16string(3, u'\0'),
                                         u"x\u00e9\u00ff\u0080\u0001"};
    for (std::size_t length : {3, 4, 5, 7, 8, 9, 15, 16, 17, 24, 31, 32, 33}) {
        const std::u16string letters(length, u'q');
        texts.push_back(letters);
        for (std::size_t at = 0; at < length; ++at) {
            std::u16string past = letters;
            past[at] = u'\u0101';
            texts.push_back(past);
        }
    }
    StringArray array;
    array.SetLength(std::int32_t(texts.size()));
    for (std::size_t k = 0; k < texts.size(); ++k)
        array.Set(std::int32_t(k), texts[k]);
    for (std::size_t k = 0; k < texts.size(); ++k) {
        const std::u16string& text = texts[k];
        const bool oneByte = std::all_of(text.begin(), text.end(), [](char16_t u) { return u < 0x100; });
        const tolvexa::TextView stored = array[std::int32_t(k)];
        EXPECT_EQ(std::u16string(stored), text) << k;
        EXPECT_TRUE(stored == text) << k;
        EXPECT_EQ(stored.IsOneByte(), oneByte) << k;
        EXPECT_EQ(array.ElementLength(std::int32_t(k)), std::int32_t(text.size())) << k;
    }
    EXPECT_EQ(array.TextUnits(), [&] {
        std::size_t units = 0;
        for (const auto& text : texts)
            units += text.size();
        return units;
    }());
}

// Views compare by their units, whichever way each is stored.
TEST(TextView, EqualWhenTheUnitsAreWhateverTheStorage)
{
    StringArray array;
    array.SetLength(3);
    array.Set(0, u"caf\u00e9");
    array.Set(1, u"caf\u00e8");
    array.Set(2, u"caf\u00e9\u0100");
    EXPECT_TRUE(array[0] == u"caf\u00e9");
    EXPECT_TRUE(u"caf\u00e9" == array[0]);
    EXPECT_FALSE(array[0] == array[1]);
    EXPECT_FALSE(array[0] == array[2]);
    EXPECT_TRUE(array[2] == u"caf\u00e9\u0100");
    EXPECT_FALSE(array[0] == u"caf");
}

TEST(StringArray, CopiesAreIndependent)
{
    StringArray original;
    original.SetLength(2);
    original.Set(0, u"a");
    StringArray copy = original;
    copy.Set(1, u"b");
    EXPECT_EQ(original[1], u"");
    EXPECT_EQ(copy[0], u"a");
    EXPECT_EQ(copy[1], u"b");
}

// Rows over a block of text: "ab\tN\tdef\n" in the block, an empty row, a stored row with a
// unit past U+00FF, and one whose first field is too long for the block's form.
std::shared_ptr<tolvexa::FieldRows> SampleRows()
{
    const std::string text = "ab\tN\tdef\n";
    auto rows = std::make_shared<tolvexa::FieldRows>(8);
    EXPECT_TRUE(rows->AddInBlock(0, 2, 1, 'A'));
    rows->AddEmpty();
    rows->AddStored(u"x", u"Noun", u"\u0101\u00e9", 'X');
    const std::u16string longWord(300, u'w');
    EXPECT_FALSE(rows->AddInBlock(0, longWord.size(), 1, 'W'));
    rows->AddStored(longWord, u"N", u"", 'W');
    tolvexa::FillBlock block(text.size() + 1);
    std::copy(text.begin(), text.end(), block.data());
    rows->SetBlock(std::move(block), text.size());
    return rows;
}

// A column over shared rows reads each row's field, however the row is kept, and every element
// past the rows as empty.
TEST(StringArray, SharedRowsGiveTheirFieldsAndEmptyElementsPastThem)
{
    const auto rows = SampleRows();
    const std::vector<std::vector<std::u16string>> expected = {
        {u"ab", u"", u"x", std::u16string(300, u'w'), u""},
        {u"N", u"", u"Noun", u"N", u""},
        {u"def", u"", u"\u0101\u00e9", u"", u""},
    };
    for (int field = 0; field < 3; ++field) {
        StringArray column;
        column.ShareRows(rows, field, 5);
        ASSERT_EQ(column.Length(), 5);
        EXPECT_EQ(Fields(column), expected[std::size_t(field)]) << "field " << field;
        for (std::int32_t i = 0; i < 5; ++i) {
            EXPECT_EQ(column.ElementLength(i), std::int32_t(expected[std::size_t(field)][std::size_t(i)].size()));
            const std::u16string& text = expected[std::size_t(field)][std::size_t(i)];
            const bool oneByte = std::all_of(text.begin(), text.end(), [](char16_t unit) { return unit < 0x100; });
            EXPECT_EQ(column[i].IsOneByte(), oneByte) << "field " << field << ", element " << i;
        }
    }
    const std::uint16_t* keys = rows->Keys();
    EXPECT_EQ(keys[0], tolvexa::FieldRows::Key(2, 'A'));
    EXPECT_EQ(keys[1], 0);
    EXPECT_EQ(keys[3], tolvexa::FieldRows::Key(255, 'W'));
}

// The first write of a column over shared rows copies their field first, even when the text
// written is one of its own elements; the rows and the other columns over them stay as they are.
TEST(StringArray, WritingOverSharedRowsCopiesThemFirst)
{
    const auto rows = SampleRows();
    const std::vector<std::u16string> words = {u"ab", u"", u"x", std::u16string(300, u'w'), u""};
    const std::vector<std::pair<const char*, std::function<void(StringArray&)>>> writes = {
        {"set an element to one of its own", [](StringArray& a) { a.Set(4, a[0]); }},
        {"set new text", [](StringArray& a) { a.Set(4, u"ab"); }},
        {"shrink into the rows", [](StringArray& a) { a.SetLength(1); a.SetLength(5); }},
        {"split its own element", [](StringArray& a) { SplitAtChar(a[0], u'b', a); }},
    };
    const std::vector<std::vector<std::u16string>> after = {
        {u"ab", u"", u"x", std::u16string(300, u'w'), u"ab"},
        {u"ab", u"", u"x", std::u16string(300, u'w'), u"ab"},
        {u"ab", u"", u"", u"", u""},
        {u"a", u""},
    };
    for (std::size_t k = 0; k < writes.size(); ++k) {
        StringArray column;
        column.ShareRows(rows, 0, 5);
        const StringArray copy = column;
        writes[k].second(column);
        EXPECT_EQ(Fields(column), after[k]) << writes[k].first;
        EXPECT_EQ(column.SharedRows(), nullptr) << writes[k].first;
        EXPECT_EQ(Fields(copy), words) << writes[k].first;
    }
    // Growing keeps the rows shared.
    StringArray column;
    column.ShareRows(rows, 0, 5);
    column.SetLength(7);
    EXPECT_EQ(column.SharedRows(), rows.get());
    EXPECT_EQ(column[6], u"");
}

// An array made empty at a table's size holds no per-element arrays until it is written.
TEST(StringArray, EmptyArrayHasNoElementStorageUntilWritten)
{
    StringArray array;
    array.ResetEmpty(383735);
    EXPECT_EQ(array.OwnElements(), 0);
    EXPECT_EQ(array[383734], u"");
    array.Set(383734, u"last");
    EXPECT_EQ(array.OwnElements(), 383735);
    EXPECT_EQ(array[383734], u"last");
    EXPECT_EQ(array[0], u"");
}

TEST(IntegerArray, NewElementsAreZeroAfterShrinkAndGrow)
{
    IntegerArray numbers;
    for (std::int32_t i = 1; i <= 20; ++i)
        numbers.Append(i);
    numbers.SetLength(2);
    numbers.SetLength(5);
    EXPECT_EQ(numbers[0], 1);
    EXPECT_EQ(numbers[1], 2);
    for (std::int32_t i = 2; i < 5; ++i)
        EXPECT_EQ(numbers[i], 0) << i;
}

// Reset arrays of the table's size come back all zero, also where the memory held other data
// before: large ones may come from reused heap memory rather than from fresh pages.
TEST(IntegerArray, ResetToATablesSizeIsAllZero)
{
    for (const std::int32_t length : {std::int32_t(1000), std::int32_t(383735), std::int32_t(1) << 20}) {
        IntegerArray numbers;
        numbers.ResetZero(length);
        std::fill_n(numbers.Data(), length, -1);
        numbers.ResetZero(length); // the same block, cleared
        IntegerArray fresh;
        std::vector<IntegerArray> dirty(4);
        for (IntegerArray& block : dirty) { // freed blocks full of -1 for the next one to reuse
            block.ResetZero(length);
            std::fill_n(block.Data(), length, -1);
        }
        dirty.clear();
        fresh.ResetZero(length);
        for (const IntegerArray* array : {&numbers, &fresh}) {
            ASSERT_EQ(array->Length(), length);
            EXPECT_EQ(std::count(array->Data(), array->Data() + length, 0), length) << length;
        }
    }
}

#if defined(__linux__)
// The VmFlags line of the mapping that holds `address`, from /proc/self/smaps.
std::string MappingFlags(const void* address)
{
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        std::uintptr_t begin = 0, end = 0;
        char dash = 0;
        if (std::istringstream range(line); range >> std::hex >> begin >> dash >> end && dash == '-' &&
                                            line.find(':') > line.find(' ')) {
            inside = begin <= at && at < end;
        } else if (inside && line.rfind("VmFlags:", 0) == 0) {
            return line;
        }
    }
    return {};
}

// A table's columns are filled from end to end right after they are made: their per-element
// arrays and their pools ask for large pages, which spares thousands of page faults per load.
// The advice ("hg") is a flag of the mapping, set whether or not large pages are free just then.
TEST(LargePages, TableSizedArraysAndReservedPoolsAskForThem)
{
    if (!std::filesystem::exists("/sys/kernel/mm/transparent_hugepage/enabled"))
        GTEST_SKIP() << "this kernel has no transparent huge pages";

    IntegerArray numbers;
    numbers.ResetZero(383735);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(numbers.Data()) % tolvexa::LargePageBytes, 0u);
    EXPECT_NE(MappingFlags(numbers.Data()).find(" hg"), std::string::npos) << MappingFlags(numbers.Data());

    StringArray column;
    column.ResetEmpty(383735);
    column.ReserveText(20u << 20);
    column.Set(0, u"x");
    column.Set(1, u"\u0100");
    for (const void* pool : {static_cast<const void*>(column[0].OneByteUnits()),
                             static_cast<const void*>(column[1].Utf16Units())}) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pool) % tolvexa::LargePageBytes, 0u);
        EXPECT_NE(MappingFlags(pool).find(" hg"), std::string::npos) << MappingFlags(pool);
    }

    // Small arrays stay plain heap memory.
    IntegerArray small;
    small.ResetZero(1000);
    EXPECT_EQ(MappingFlags(small.Data()).find(" hg"), std::string::npos) << MappingFlags(small.Data());
}
#endif

} // namespace
