#include "TolvexaCommon.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using tolvexa::IntegerArray;
using tolvexa::SplitAtChar;
using tolvexa::StringArray;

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
        ManyFields()),
    [](const auto& tp) { return tp.param.name; });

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

} // namespace
