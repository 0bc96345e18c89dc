// The window rules both front ends share, without any toolkit.
#include "WindowRules.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace lexorin {

void PrintTo(const Rect& r, std::ostream* os)
{
    *os << '{' << r.Left << ", " << r.Top << ", " << r.Width << ", " << r.Height << '}';
}
namespace {

template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case>& row)
{
    return row.param.name;
}

struct ScaleCase {
    int designed, dpi, expected;
};
class ScaleToDpiTest : public testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleToDpiTest, RoundsToTheNearestPixel)
{
    const ScaleCase c = GetParam();
    EXPECT_EQ(ScaleToDpi(c.designed, c.dpi), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Resolutions, ScaleToDpiTest,
                         testing::Values(ScaleCase{669, 96, 669}, ScaleCase{669, 144, 1004}, // 1003.5 rounds up
                                         ScaleCase{13, 120, 16},                              // 16.25
                                         ScaleCase{21, 120, 26},                              // 26.25
                                         ScaleCase{-11, 144, -17},                            // -16.5, away from 0
                                         ScaleCase{35, 192, 70}, ScaleCase{0, 144, 0}));

struct CentringCase {
    int clientWidth, expectedLeft;
};
class EditLeftTest : public testing::TestWithParam<CentringCase> {};

TEST_P(EditLeftTest, CentresWithTruncatingDivision)
{
    EXPECT_EQ(EditLeft(GetParam().clientWidth, Edit1Bounds.Width), GetParam().expectedLeft);
}

INSTANTIATE_TEST_SUITE_P(ClientWidths, EditLeftTest,
                         testing::Values(CentringCase{669, 226}, CentringCase{670, 226},
                                         CentringCase{668, 225}, CentringCase{217, 0},
                                         CentringCase{216, 0}, // -1 div 2 is 0, not -1
                                         CentringCase{100, -58}, CentringCase{1000, 391}));

struct BodyCase {
    const char* name;
    int clientWidth, clientHeight, dpi;
    bool panelShown;
    Rect body, panel, memo;
};
class BodyLayoutTest : public testing::TestWithParam<BodyCase> {};

TEST_P(BodyLayoutTest, BodyPanelAndMemo)
{
    const BodyCase c = GetParam();
    const Rect body = BodyBounds(c.clientWidth, c.clientHeight, c.dpi);
    EXPECT_EQ(body, c.body);
    EXPECT_EQ(PanelBounds(body.Width, c.dpi), c.panel);
    EXPECT_EQ(MemoBounds(body.Width, body.Height, c.panelShown, c.dpi), c.memo);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, BodyLayoutTest,
    testing::Values(
        BodyCase{"DesignedHidden", 669, 425, 96, false, {0, 35, 673, 390}, {0, 0, 673, 81}, {8, 8, 657, 374}},
        // With the panel shown Memo1 sits where the layout stores it.
        BodyCase{"DesignedShown", 669, 425, 96, true, {0, 35, 673, 390}, {0, 0, 673, 81}, Memo1Bounds},
        BodyCase{"WiderShown", 900, 600, 96, true, {0, 35, 904, 565}, {0, 0, 904, 81}, {8, 89, 888, 468}},
        BodyCase{"NarrowHidden", 100, 60, 96, false, {0, 35, 104, 25}, {0, 0, 104, 81}, {8, 8, 88, 9}},
        BodyCase{"At144Dpi", 1004, 638, 144, true, {0, 53, 1010, 585}, {0, 0, 1010, 122}, {12, 134, 986, 439}}),
    CaseName<BodyCase>);

TEST(BodyLayout, MemoEndsFourPixelsBeforeTheClientsRightEdge)
{
    for (int width : {669, 300, 1280}) {
        const Rect body = BodyBounds(width, 425);
        for (bool shown : {false, true}) {
            const Rect memo = MemoBounds(body.Width, body.Height, shown);
            EXPECT_EQ(memo.Left + memo.Width, width - 4) << width;
            EXPECT_EQ(body.Top + memo.Top + memo.Height, 425 - 8) << width;
        }
    }
}

TEST(CheckListGrid, DesignedListHoldsFourRowsInThreeColumns)
{
    // The designed list is 465 x 64 with a 2-pixel sunken border on each side.
    const CheckListGrid grid(465 - 4, 64 - 4, CheckListItemHeight);
    EXPECT_EQ(grid.ColumnWidth(), 153); // 461 / 3, rounded down
    EXPECT_EQ(grid.Rows(), 4);
    const std::vector<std::vector<std::u16string_view>> columns{
        {u"Abbreviation", u"Adjective", u"Adverb", u"Conjunction"},
        {u"Initialism", u"Interjection", u"Noun", u"Numeral"},
        {u"Preposition", u"Pronoun", u"Verb"}};
    int index = 0;
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < int(columns[column].size()); ++row, ++index) {
            EXPECT_EQ(WordClassNames[index], columns[column][row]);
            EXPECT_EQ(grid.ItemRect(index), (Rect{column * 153, row * 13, 153, 13})) << index;
        }
    }
}

struct HitCase {
    const char* name;
    Point at;
    int item;     // -1: none
    bool onCheck; // the press toggles the item's mark
};
class CheckListHitTest : public testing::TestWithParam<HitCase> {};

TEST_P(CheckListHitTest, ItemAndCheckArea)
{
    const CheckListGrid grid(461, 60, CheckListItemHeight);
    const HitCase c = GetParam();
    const int item = grid.ItemAt(c.at, int(WordClassNames.size()));
    EXPECT_EQ(item, c.item);
    if (item >= 0) {
        EXPECT_EQ(CheckArea(grid.ItemRect(item)).Contains(c.at), c.onCheck);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Points, CheckListHitTest,
    testing::Values(HitCase{"FirstBox", {7, 6}, 0, true}, HitCase{"FirstName", {40, 6}, 0, false},
                    HitCase{"LastPixelOfBoxArea", {14, 12}, 0, true},
                    HitCase{"FirstPixelOfName", {15, 12}, 0, false},
                    HitCase{"NounBox", {153 + 3, 2 * 13 + 5}, 6, true},
                    HitCase{"VerbBox", {306 + 3, 2 * 13 + 5}, 10, true},
                    // The third column has three items: its fourth row is empty.
                    HitCase{"BelowVerb", {306 + 3, 3 * 13 + 5}, -1, false},
                    // 3 x 153 = 459: the last two pixels of the inner width belong to no column.
                    HitCase{"RightOfTheColumns", {460, 5}, -1, false},
                    HitCase{"BelowTheRows", {5, 59}, -1, false}, HitCase{"Negative", {-1, 5}, -1, false}),
    CaseName<HitCase>);

TEST(CheckListGrid, BoxLiesInsideItsAreaAndScales)
{
    const Rect item{153, 26, 153, 13};
    EXPECT_EQ(CheckBoxRect(item), (Rect{155, 27, 11, 11}));
    const Rect scaled{0, 0, 230, 20}; // 150 % of a designed cell
    EXPECT_EQ(CheckArea(scaled, 144), (Rect{0, 0, 23, 20})); // 22.5 rounds up
    EXPECT_EQ(CheckBoxRect(scaled, 144), (Rect{3, 1, 17, 17}));
}

struct SurfaceCase {
    const char* name;
    Point at;
    bool surface;
};
class SurfaceTest : public testing::TestWithParam<SurfaceCase> {};

TEST_P(SurfaceTest, StripAboveTheBodyOutsideTheSearchBox)
{
    const Rect edit{226, 8, 217, 21};
    EXPECT_EQ(OnWindowSurface(GetParam().at, edit, 669), GetParam().surface);
}

INSTANTIATE_TEST_SUITE_P(
    Points, SurfaceTest,
    testing::Values(SurfaceCase{"TopLeft", {0, 0}, true}, SurfaceCase{"LastRowOfStrip", {100, 34}, true},
                    SurfaceCase{"FirstRowOfBody", {100, 35}, false},
                    SurfaceCase{"InsideSearchBox", {300, 15}, false},
                    SurfaceCase{"BesideSearchBox", {225, 15}, true},
                    SurfaceCase{"RightOfClient", {669, 5}, false}),
    CaseName<SurfaceCase>);

enum class Mouse { LeftPress, RightPress, LeftReleaseInside, LeftReleaseOutside, RightRelease, Cancel };

struct ClickCase {
    const char* name;
    std::vector<Mouse> events;
    int toggles;
};
class SurfaceClickTest : public testing::TestWithParam<ClickCase> {};

TEST_P(SurfaceClickTest, CountsClicks)
{
    SurfaceClick click;
    int toggles = 0;
    for (Mouse m : GetParam().events) {
        switch (m) {
        case Mouse::LeftPress: click.Press(true); break;
        case Mouse::RightPress: click.Press(false); break;
        case Mouse::LeftReleaseInside: toggles += click.Release(true, true); break;
        case Mouse::LeftReleaseOutside: toggles += click.Release(true, false); break;
        case Mouse::RightRelease: toggles += click.Release(false, true); break;
        case Mouse::Cancel: click.Cancel(); break;
        }
    }
    EXPECT_EQ(toggles, GetParam().toggles);
}

using enum Mouse;
INSTANTIATE_TEST_SUITE_P(
    Sequences, SurfaceClickTest,
    testing::Values(ClickCase{"Click", {LeftPress, LeftReleaseInside}, 1},
                    ClickCase{"TwoClicks", {LeftPress, LeftReleaseInside, LeftPress, LeftReleaseInside}, 2},
                    // The front ends pass on no second press of a double click, only its release.
                    ClickCase{"DoubleClickCountsOnce",
                              {LeftPress, LeftReleaseInside, LeftReleaseInside}, 1},
                    ClickCase{"RightButton", {RightPress, RightRelease}, 0},
                    ClickCase{"RightPressLeftRelease", {RightPress, LeftReleaseInside}, 0},
                    ClickCase{"ReleasedOutside", {LeftPress, LeftReleaseOutside}, 0},
                    ClickCase{"ReleaseWithoutPress", {LeftReleaseInside}, 0},
                    ClickCase{"PressLostToAnotherWindow", {LeftPress, Cancel, LeftReleaseInside}, 0}),
    CaseName<ClickCase>);

TEST(GatherWordClasses, NamesAndMarksInListOrder)
{
    const std::vector<bool> marks{true, false, true};
    const WordClassList classes = GatherWordClasses(
        3, [](int i) { return WordClassNames[std::size_t(i)]; }, [&](int i) { return marks[std::size_t(i)]; });
    ASSERT_EQ(classes.size(), 3u);
    EXPECT_EQ(classes[0].Name, u"Abbreviation");
    EXPECT_TRUE(classes[0].Checked);
    EXPECT_EQ(classes[1].Name, u"Adjective");
    EXPECT_FALSE(classes[1].Checked);
    EXPECT_EQ(classes[2].Name, u"Adverb");
    EXPECT_TRUE(classes[2].Checked);
    EXPECT_TRUE(GatherWordClasses(0, [](int) { return u""; }, [](int) { return true; }).empty());
}

struct JoinCase {
    const char* name;
    std::vector<std::u16string> lines;
    std::u16string_view separator;
    std::u16string expected;
};
class JoinLinesTest : public testing::TestWithParam<JoinCase> {};

TEST_P(JoinLinesTest, SeparatorBetweenLinesOnly)
{
    EXPECT_EQ(JoinLines(GetParam().lines, GetParam().separator), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, JoinLinesTest,
    testing::Values(JoinCase{"None", {}, u"\n", u""}, JoinCase{"One", {u"Noun: a cat"}, u"\r\n", u"Noun: a cat"},
                    JoinCase{"Several", {u"a", u"b", u"c"}, u"\r\n", u"a\r\nb\r\nc"},
                    // An empty line in the middle or at the end keeps its place.
                    JoinCase{"EmptyLines", {u"", u"x", u""}, u"\n", u"\nx\n"}),
    CaseName<JoinCase>);

} // namespace
} // namespace lexorin
