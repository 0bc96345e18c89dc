// The window rules and the presenter both front ends share, without any toolkit: the rules on
// their own, and the table of window behaviours played on the presenter over a fake view.
#include "Dictionary.h"
#include "DictionaryLoad.h"
#include "Exceptions.h"
#include "TempDir.h"
#include "WaitableReady.h"
#include "WindowBehaviours.h"
#include "rules/WindowPresenter.h"
#include "rules/WindowRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <new>
#include <ostream>
#include <string>
#include <vector>

namespace lexorin {

// GoogleTest finds PrintTo by argument-dependent lookup, so both overloads stand in lexorin
// itself: inside the unnamed namespace below they would not be found, and a failed comparison
// would not print the fields this way.
void PrintTo(const Rect& r, std::ostream* os)
{
    *os << '{' << r.Left << ", " << r.Top << ", " << r.Width << ", " << r.Height << '}';
}
void PrintTo(const PanelToggle& t, std::ostream* os)
{
    *os << "{shown " << t.Shown << ", focus to the search box " << t.FocusToSearchBox << '}';
}
namespace {

// Makes the suffix of a parameterised test's name from the row's own name field. GoogleTest
// accepts letters, digits and underscores there, and the names within one suite must differ, so a
// new row needs a name of that kind.
template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& row)
{
    return row.param.name;
}

// A length at 96 dpi, the resolution to scale it to, and the pixels expected. 669 at 144 dpi is
// 669 * 144 / 96 = 1003.5, which gives 1004; halves go away from zero on both sides of it.
struct ScaleCase {
    int designed, dpi, expected;
};
class ScaleToDpiTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleToDpiTest, RoundsToTheNearestPixel)
{
    const ScaleCase c = GetParam();
    EXPECT_EQ(ScaleToDpi(c.designed, c.dpi), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Resolutions, ScaleToDpiTest,
                         ::testing::Values(ScaleCase{669, 96, 669}, ScaleCase{669, 144, 1004}, // 1003.5 rounds up
                                         ScaleCase{13, 120, 16},                              // 16.25
                                         ScaleCase{21, 120, 26},                              // 26.25
                                         ScaleCase{-11, 144, -17},                            // -16.5, away from 0
                                         ScaleCase{35, 192, 70}, ScaleCase{0, 144, 0}));

// The left edge is half of what the client width leaves beside the 217-pixel box: (669 - 217) / 2
// = 226. A client narrower than the box gives a negative edge, (100 - 217) / 2 = -58, so the box
// overhangs both sides equally to within a pixel.
struct CentringCase {
    int clientWidth, expectedLeft;
};
class EditLeftTest : public ::testing::TestWithParam<CentringCase> {};

TEST_P(EditLeftTest, CentresWithTruncatingDivision)
{
    EXPECT_EQ(EditLeft(GetParam().clientWidth, Edit1Bounds.Width), GetParam().expectedLeft);
}

INSTANTIATE_TEST_SUITE_P(ClientWidths, EditLeftTest,
                         ::testing::Values(CentringCase{669, 226}, CentringCase{670, 226},
                                         CentringCase{668, 225}, CentringCase{217, 0},
                                         CentringCase{216, 0}, // -1 div 2 is 0, not -1
                                         CentringCase{100, -58}, CentringCase{1000, 391}));

// The body is in client coordinates, while panel and memo are relative to the body. At 96 dpi the
// body is 4 pixels wider than the client and starts at 35; the memo keeps 8 pixels from the body's
// edges, and from the panel's bottom when that shows: 81 + 8 = 89.
struct BodyCase {
    const char* name;
    int clientWidth, clientHeight, dpi;
    bool panelShown;
    Rect body, panel, memo;
};
class BodyLayoutTest : public ::testing::TestWithParam<BodyCase> {};

TEST_P(BodyLayoutTest, BodyPanelAndMemo)
{
    const BodyCase c = GetParam();
    // The later calls take the body's width and height, not the client's. At 144 dpi each distance
    // is scaled and rounded by itself: the top is 52.5, so 53, and the panel's height 121.5, so
    // 122.
    const Rect body = BodyBounds(c.clientWidth, c.clientHeight, c.dpi);
    EXPECT_EQ(body, c.body);
    EXPECT_EQ(PanelBounds(body.Width, c.dpi), c.panel);
    EXPECT_EQ(MemoBounds(body.Width, body.Height, c.panelShown, c.dpi), c.memo);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, BodyLayoutTest,
    ::testing::Values(
        BodyCase{"DesignedHidden", 669, 425, 96, false, {0, 35, 673, 390}, {0, 0, 673, 81}, {8, 8, 657, 374}},
        // With the panel shown Memo1 sits where the layout stores it.
        BodyCase{"DesignedShown", 669, 425, 96, true, {0, 35, 673, 390}, {0, 0, 673, 81}, Memo1Bounds},
        BodyCase{"WiderShown", 900, 600, 96, true, {0, 35, 904, 565}, {0, 0, 904, 81}, {8, 89, 888, 468}},
        BodyCase{"NarrowHidden", 100, 60, 96, false, {0, 35, 104, 25}, {0, 0, 104, 81}, {8, 8, 88, 9}},
        BodyCase{"At144Dpi", 1004, 638, 144, true, {0, 53, 1010, 585}, {0, 0, 1010, 122}, {12, 134, 986, 439}}),
    CaseName<BodyCase>);

TEST(BodyLayout, MemoEndsFourPixelsBeforeTheClientsRightEdge)
{
    // The body is 4 pixels wider than the client and the memo stops 8 before the body's right
    // edge, which leaves width + 4 - 8 = width - 4. The body starts at x = 0, so memo.Left needs
    // no shift, whereas the vertical sum has to add body.Top.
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
    // Whole rows only: 60 / 13 = 4, with 8 pixels left over below the last row.
    EXPECT_EQ(grid.Rows(), 4);
    const std::vector<std::vector<std::u16string_view>> columns{
        {u"Abbreviation", u"Adjective", u"Adverb", u"Conjunction"},
        {u"Initialism", u"Interjection", u"Noun", u"Numeral"},
        {u"Preposition", u"Pronoun", u"Verb"}};
    // The index runs down a column before it moves to the next, so eleven names fill the columns
    // with 4, 4 and 3 items. Noun has index 6 = 1 * 4 + 2 and its cell starts at (153, 26).
    int index = 0;
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < int(columns[column].size()); ++row, ++index) {
            EXPECT_EQ(WordClassNames[index], columns[column][row]);
            EXPECT_EQ(grid.ItemRect(index), (Rect{column * 153, row * 13, 153, 13})) << index;
        }
    }
}

// A point inside the list's border, the item expected there and whether a press at it falls on the
// check area. For rows with item -1 the onCheck value is not compared.
struct HitCase {
    const char* name;
    Point at;
    int item;     // -1: none
    bool onCheck; // the press toggles the item's mark
};
class CheckListHitTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(CheckListHitTest, ItemAndCheckArea)
{
    const CheckListGrid grid(461, 60, CheckListItemHeight);
    const HitCase c = GetParam();
    // The number of items is passed because the grid knows only its cells: row 3 of the third
    // column would be index 11, one past the last class, and has to come out as -1.
    const int item = grid.ItemAt(c.at, int(WordClassNames.size()));
    EXPECT_EQ(item, c.item);
    // Without an item there is no cell to ask for, so the check area is tested only for a hit.
    if (item >= 0) {
        EXPECT_EQ(CheckArea(grid.ItemRect(item)).Contains(c.at), c.onCheck);
    }
}

// The check area is 15 pixels wide, so x = 14 is its last column and x = 15 belongs to the name.
// Four rows of 13 end at y = 52, which puts y = 59 below them. The point at x = -1 guards against
// integer division, which would turn it into column 0.
INSTANTIATE_TEST_SUITE_P(
    Points, CheckListHitTest,
    ::testing::Values(HitCase{"FirstBox", {7, 6}, 0, true}, HitCase{"FirstName", {40, 6}, 0, false},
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
    // Noun's cell. The box is inset by 2 pixels from the left and 1 from the top, and its 11
    // pixels leave 1 below it.
    const Rect item{153, 26, 153, 13};
    EXPECT_EQ(CheckBoxRect(item), (Rect{155, 27, 11, 11}));
    const Rect scaled{0, 0, 230, 20}; // 150 % of a designed cell
    EXPECT_EQ(CheckArea(scaled, 144), (Rect{0, 0, 23, 20})); // 22.5 rounds up
    // The inset of 2 becomes 3 and the box's 11 becomes 16.5, so 17. In a cell 20 high that leaves
    // 1 pixel above the box and 2 below.
    EXPECT_EQ(CheckBoxRect(scaled, 144), (Rect{3, 1, 17, 17}));
}

struct SurfaceCase {
    const char* name;
    Point at;
    bool surface;
};
class SurfaceTest : public ::testing::TestWithParam<SurfaceCase> {};

TEST_P(SurfaceTest, StripAboveTheBodyOutsideTheSearchBox)
{
    // The search box where it stands in a client 669 wide, the width passed in the next line.
    // Edges are half-open: x = 225 is still beside the box, y = 35 is already the body, and x =
    // 669 is outside the client.
    const Rect edit{226, 8, 217, 21};
    EXPECT_EQ(OnWindowSurface(GetParam().at, edit, 669), GetParam().surface);
}

INSTANTIATE_TEST_SUITE_P(
    Points, SurfaceTest,
    ::testing::Values(SurfaceCase{"TopLeft", {0, 0}, true}, SurfaceCase{"LastRowOfStrip", {100, 34}, true},
                    SurfaceCase{"FirstRowOfBody", {100, 35}, false},
                    SurfaceCase{"InsideSearchBox", {300, 15}, false},
                    SurfaceCase{"BesideSearchBox", {225, 15}, true},
                    SurfaceCase{"RightOfClient", {669, 5}, false}),
    CaseName<SurfaceCase>);

enum class Mouse { LeftPress, RightPress, LeftReleaseInside, LeftReleaseOutside, RightRelease, Cancel };

// A sequence of mouse events and the number of panel toggles it should cause. The events share one
// SurfaceClick, so a row tests what a press leaves behind for later events.
struct ClickCase {
    const char* name;
    std::vector<Mouse> events;
    int toggles;
};
class SurfaceClickTest : public ::testing::TestWithParam<ClickCase> {};

TEST_P(SurfaceClickTest, CountsClicks)
{
    // The click is a small state: a left press arms it, and a left release inside counts if it is
    // armed. The release disarms it, so in DoubleClickCountsOnce the second release adds 0 and the
    // total stays 1.
    SurfaceClick click;
    int toggles = 0;
    for (Mouse m : GetParam().events) {
        switch (m) {
        case Mouse::LeftPress: click.Press(true); break;
        case Mouse::RightPress: click.Press(false); break;
        // Release takes whether it was the left button and whether it came inside the surface; its
        // bool result adds 1 or 0 to the count.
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
    ::testing::Values(ClickCase{"Click", {LeftPress, LeftReleaseInside}, 1},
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
    // The function knows no controls: it gets a count and two callbacks that give the name and the
    // mark for an index. That lets a real list box, the fake window or a plain vector supply them.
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

// The lines of a result, the break to put between them and the text expected. The row with a NUL
// gives its string an explicit length of 3, since a string built from the bare pointer would end
// at the NUL.
struct ShownCase {
    const char* name;
    std::vector<std::u16string> lines;
    std::u16string_view lineBreak;
    std::u16string expected;
};
class ShownTextTest : public ::testing::TestWithParam<ShownCase> {};

TEST_P(ShownTextTest, OneLineBreakBetweenLinesAndEveryCharacterVisible)
{
    EXPECT_EQ(ShownText(GetParam().lines, GetParam().lineBreak), GetParam().expected);
}

// Both line breaks that the windows use: LF for Qt's text document, CR LF for an edit control.
INSTANTIATE_TEST_SUITE_P(
    Lines, ShownTextTest,
    ::testing::Values(
        ShownCase{"None", {}, u"\n", u""}, ShownCase{"One", {u"Noun: a cat"}, u"\r\n", u"Noun: a cat"},
        ShownCase{"Several", {u"a", u"b", u"c"}, u"\r\n", u"a\r\nb\r\nc"},
        // An empty line in the middle or at the end keeps its place.
        ShownCase{"EmptyLines", {u"", u"x", u""}, u"\n", u"\nx\n"},
        // The Win32 window showed U+FFFD for a NUL and U+2028 as it is while the Qt window
        // showed control pictures: both now show the same stand-ins.
        ShownCase{"NulShownAsItsPicture", {std::u16string(u"a\0b", 3), u"c"}, u"\r\n", u"a\u2400b\r\nc"},
        ShownCase{"LineSeparator", {u"a\u2028b"}, u"\r\n", u"a\u2424b"},
        ShownCase{"ParagraphSeparator", {u"a\u2029b"}, u"\n", u"a\u00B6b"},
        // A break inside a line is no break of the area: each result stays one line.
        ShownCase{"BreaksInsideALine", {u"a\rb\nc", u"d"}, u"\r\n", u"a\u240Db\u240Ac\r\nd"},
        ShownCase{"OtherControlsAndDel", {u"a\u0001\u001F\u007Fb"}, u"\n", u"a\u2401\u241F\u2421b"},
        ShownCase{"NoncharactersAndObject", {u"\uFDD0\uFDD1\uFFFC"}, u"\n", u"\uFFFD\uFFFD\uFFFD"},
        ShownCase{"TabAndPlainTextKept", {u"caf\u00E9\t\u00B6 \uFFFD \u2400 \U0001F600"}, u"\n",
                  u"caf\u00E9\t\u00B6 \uFFFD \u2400 \U0001F600"}),
    CaseName<ShownCase>);

// Tab is the one character below U+0020 that is left as it is. The others move up by 0x2400, so
// line feed, 0x0A, becomes U+240A.
TEST(ShownUnit, EveryControlCharacterHasAVisibleStandIn)
{
    for (char16_t c = 0; c < 0x20; ++c) {
        if (c == u'\t')
            continue;
        EXPECT_EQ(ShownUnit(c), char16_t(0x2400 + c)) << int(c);
    }
    // Neighbours of the replaced ranges stay as they are.
    for (char16_t c : {u' ', u'~', u'\u0080', u'\u2027', u'\u202A', u'\uFDCF', u'\uFDD2', u'\uFFFB', u'\uFFFD'})
        EXPECT_EQ(ShownUnit(c), c) << int(c);
}

// The panel's state and the focus before the toggle. The expected pair holds the new visibility
// first, then whether the focus must go to the search box, which is true only when a panel holding
// the focus hides.
struct ToggleCase {
    const char* name;
    bool shown, focusInPanel;
    PanelToggle expected;
};
class TogglePanelTest : public ::testing::TestWithParam<ToggleCase> {};

TEST_P(TogglePanelTest, TheFocusLeavesAPanelThatHides)
{
    EXPECT_EQ(TogglePanel(GetParam().shown, GetParam().focusInPanel), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Toggles, TogglePanelTest,
    ::testing::Values(ToggleCase{"ShowsFocusOutside", false, false, {true, false}},
                    // The focus cannot be inside a hidden panel; if it were, showing keeps it.
                    ToggleCase{"ShowsFocusInside", false, true, {true, false}},
                    ToggleCase{"HidesFocusOutside", true, false, {false, false}},
                    // The keys went on to the hidden control and changed marks nobody saw.
                    ToggleCase{"HidesFocusInside", true, true, {false, true}}),
    CaseName<ToggleCase>);

// A key stroke and whether it toggles the panel. Fields a row does not name keep their defaults,
// so each negative row differs from the plain F2 row in a single field and shows which one blocks
// the toggle.
struct KeyCase {
    const char* name;
    KeyStroke stroke;
    bool toggles;
};
class TogglesPanelTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(TogglesPanelTest, F2AloneAndOnceWhileHeld)
{
    EXPECT_EQ(TogglesPanel(GetParam().stroke), GetParam().toggles);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, TogglesPanelTest,
    ::testing::Values(KeyCase{"F2", {.Pressed = Key::F2}, true},
                    KeyCase{"F2Repeated", {.Pressed = Key::F2, .Repeated = true}, false},
                    KeyCase{"ShiftF2", {.Pressed = Key::F2, .Shift = true}, false},
                    KeyCase{"ControlF2", {.Pressed = Key::F2, .Control = true}, false},
                    KeyCase{"AltF2", {.Pressed = Key::F2, .Alt = true}, false},
                    KeyCase{"OtherKey", {.Pressed = Key::Other}, false}),
    CaseName<KeyCase>);

TEST(SelectsWholeText, UnlessTheMousePlacesTheCaretOrTheBoxsOwnMenuCloses)
{
    EXPECT_FALSE(SelectsWholeText(FocusCause::Mouse));
    EXPECT_FALSE(SelectsWholeText(FocusCause::OwnPopup));
    EXPECT_TRUE(SelectsWholeText(FocusCause::Keyboard));
    EXPECT_TRUE(SelectsWholeText(FocusCause::Program));
    // Coming back to the window is focus by no press on the box.
    EXPECT_TRUE(SelectsWholeText(FocusCause::Activation));
}


// ---- The presenter over a fake view ----

using behaviours::Control;

// The controls' state as plain values, and the toolkit's part as the front ends play it: a
// press routed to what lies under it, the focus moved by Tab, typing edits the focused control.
class FakeWindow final : public WindowView, public behaviours::WindowDriver {
public:
    // The look-up function is wrapped so that each call is counted before it runs; a look-up that
    // throws is therefore counted too. The load is held by pointer and must outlive the window.
    FakeWindow(DictionaryLoad* load, LookUpLinesFunction lookUpLines)
        : presenter_(*this, load, [this, lookUpLines](std::u16string_view query, bool caseSensitive,
                                                    const WordClassList& classes, const DictionaryTable& table) {
              ++lookUps_;
              return lookUpLines(query, caseSensitive, classes, table);
          })
    {
        presenter_.WMSize(); // the first size message
    }

    WindowPresenter& Presenter() { return presenter_; }
    int HandOffs() const { return handOffs_; }
    const std::u16string& Results() const { return results_; }
    // Puts text in the area behind the presenter's back, without counting it as a hand-off.
    void SetResults(std::u16string text) { results_ = std::move(text); }

    // ---- WindowView ----
    std::u16string SearchText() const override { return text_; }
    Rect SearchBoxBounds() const override { return {editLeft_, Edit1Bounds.Top, Edit1Bounds.Width, Edit1Bounds.Height}; }
    void MoveSearchBox(int left) override { editLeft_ = left; }
    void FocusSearchBox() override { FocusBy(Control::SearchBox, FocusCause::Program); }
    int ClassCount() const override { return int(marks_.size()); }
    std::u16string ClassName(int index) const override { return std::u16string(WordClassNames[std::size_t(index)]); }
    bool ClassChecked(int index) const override { return marks_[std::size_t(index)]; }
    // Sets the mark without reporting a change, unlike ToggleClass, which plays the user's click
    // and calls Edit1Change.
    void SetClassChecked(int index, bool checked) override { marks_[std::size_t(index)] = checked; }
    bool CaseSensitive() const override { return caseSensitive_; }
    std::u16string_view LineBreak() const override { return u"\n"; }
    void ShowResults(const ResultText& text) override
    {
        // WriteTo gets a bare pointer, so the string must have its full size first. The question
        // marks make any character that WriteTo leaves out show up in a comparison.
        results_.assign(text.Size(), u'?');
        text.WriteTo(results_.data());
        ++handOffs_;
    }
    bool PanelShown() const override { return panel_; }
    void SetPanelShown(bool shown) override { panel_ = shown; }
    bool FocusInPanel() const override { return focus_ == Control::ClassList || focus_ == Control::CaseSwitch; }
    Rect ClientArea() const override { return {0, 0, width_, height_}; }
    bool Minimised() const override { return minimised_; }
    int Dpi() const override { return DesignedDpi; }

    // ---- WindowDriver ----
    void Type(std::u16string_view typed) override
    {
        // The focus is looked up anew for each character. A space toggles the selected class or
        // the case switch when one of them has the focus; other characters outside the search box
        // are dropped.
        for (char16_t c : typed) {
            if (focus_ == Control::SearchBox)
                EditSearchText(c);
            else if (c == u' ' && focus_ == Control::ClassList && selected_ >= 0)
                ToggleClass(selected_);
            else if (c == u' ' && focus_ == Control::CaseSwitch)
                ClickCaseSwitch();
        }
    }
    void Click(Point at, bool rightButton, bool doubleClick) override
    {
        // The height decides first: from the body's top downwards the strip's rules do not apply.
        // There a click can only move the focus to the results, and a click on the shown panel
        // changes nothing here, since PressClass and ClickCaseSwitch play those.
        if (at.Y >= ScaleToDpi(BodyTop, DesignedDpi)) {
            // The memo's rectangle is relative to the body, so the point has the body's origin
            // subtracted before the test.
            const Rect body = Body();
            const Rect memo = Memo();
            if (memo.Contains({at.X - body.Left, at.Y - body.Top}))
                focus_ = Control::Results;
            return; // the body and the controls on it take their own clicks
        }
        if (SearchBoxBounds().Contains(at)) {
            Focus(Control::SearchBox);
            return;
        }
        const MouseButton button = rightButton ? MouseButton::Right : MouseButton::Left;
        // The presenter decides whether the press lands on the free surface; if it does not take
        // the press, no release is sent either.
        if (!presenter_.SurfacePress(at, button))
            return;
        bool click = presenter_.SurfaceRelease(at, button);
        // SurfaceRelease stands before the || so that it runs even when the first release already
        // made a click; the other way round it would be skipped.
        if (doubleClick) // the second press is dropped, its release passed on
            click = presenter_.SurfaceRelease(at, button) || click;
        if (click)
            presenter_.Button1Click();
    }
    // A press on the name only selects the item and takes the focus. On the box it toggles as
    // well, and a double click toggles twice, which restores the mark but reports two changes.
    void PressClass(int index, bool onBox, bool doubleClick) override
    {
        if (!panel_)
            return;
        selected_ = index;
        focus_ = Control::ClassList;
        for (int press = 0; onBox && press < (doubleClick ? 2 : 1); ++press)
            ToggleClass(index);
    }
    // The focus goes to the list while the selected item stays as it was.
    void PressEmptyCell() override
    {
        if (panel_)
            focus_ = Control::ClassList;
    }
    // The new value is stored before Edit1Change, because the presenter reads the switch back
    // through CaseSensitive. With the panel hidden nothing happens, also when a typed space leads
    // here.
    void ClickCaseSwitch() override
    {
        if (!panel_)
            return;
        caseSensitive_ = !caseSensitive_;
        focus_ = Control::CaseSwitch;
        presenter_.Edit1Change();
    }
    // From no selection, -1, the first press selects item 0; at the last item the selection stays
    // put.
    void KeyDown() override
    {
        if (focus_ == Control::ClassList)
            selected_ = std::min(selected_ + 1, ClassCount() - 1);
    }
    void Tab() override
    {
        std::vector<Control> order{Control::SearchBox, Control::Results};
        if (panel_)
            order.insert(order.end(), {Control::ClassList, Control::CaseSwitch});
        // A focus on the last control wraps to the search box. So does one that is not in the
        // order, as when the panel hid while it held the focus. Arriving by Tab counts as keyboard
        // focus, so the search text gets selected.
        const auto at = std::find(order.begin(), order.end(), focus_);
        FocusBy(at == order.end() || at + 1 == order.end() ? order.front() : *(at + 1), FocusCause::Keyboard);
    }
    void PanelKey(bool repeated) override
    {
        if (TogglesPanel({.Pressed = Key::F2, .Repeated = repeated}))
            presenter_.Button1Click();
    }
    void Focus(Control control) override { FocusBy(control, FocusCause::Mouse); }
    void Reactivate() override
    {
        // A hidden control cannot take the focus back, so it goes to the search box, whose text
        // the Activation cause then selects as a whole.
        if (FocusInPanel() && !panel_)
            focus_ = Control::SearchBox;
        FocusBy(focus_, FocusCause::Activation);
    }
    // The size is stored before WMSize, which takes no arguments: the presenter gets the size from
    // ClientArea.
    void Resize(int width, int height) override
    {
        width_ = width;
        height_ = height;
        presenter_.WMSize();
    }
    void Minimise() override
    {
        minimised_ = true;
        presenter_.WMSize();
    }
    void Restore() override
    {
        minimised_ = false;
        presenter_.WMSize();
    }
    // 1024 x 768 simply stands for a size other than the designed one. The minimised flag is
    // cleared as well, so this also works from the minimised state.
    void Maximise() override
    {
        minimised_ = false;
        width_ = 1024;
        height_ = 768;
        presenter_.WMSize();
    }
    void FormCreate() override { presenter_.FormCreate(); }

    std::vector<std::u16string> Lines() override
    {
        std::vector<std::u16string> lines;
        // An empty area has no lines at all, not one empty line. Otherwise n breaks give n + 1
        // lines, so "\nx\n" yields an empty line, "x" and another empty line.
        for (std::size_t start = 0; !results_.empty();) {
            const std::size_t end = results_.find(u'\n', start);
            // For the last line end is npos, and end - start is then larger than what is left;
            // substr cuts the length to the end of the string.
            lines.push_back(results_.substr(start, end - start));
            if (end == std::u16string::npos)
                break;
            start = end + 1;
        }
        return lines;
    }
    int LookUps() override { return lookUps_; }
    // The driver's functions are not const and the view's are, so PanelShown, SearchText and
    // CaseSensitive each exist twice and override both bases.
    bool PanelShown() override { return panel_; }
    Control Focused() override { return focus_; }
    std::u16string SearchText() override { return text_; }
    std::u16string SearchSelection() override { return text_.substr(selStart_, selEnd_ - selStart_); }
    bool Checked(int index) override { return marks_[std::size_t(index)]; }
    int SelectedClass() override { return selected_; }
    bool CaseSensitive() override { return caseSensitive_; }
    Rect SearchBox() override { return SearchBoxBounds(); }
    int ClientWidth() override { return width_; }
    Rect Body() override { return BodyBounds(width_, height_); }
    Rect Memo() override
    {
        const Rect body = Body();
        return MemoBounds(body.Width, body.Height, panel_);
    }

private:
    // Each move of the focus ends here, except those that set focus_ to a control other than the
    // search box directly. Only the search box has a selection to adjust.
    void FocusBy(Control control, FocusCause cause)
    {
        focus_ = control;
        if (control != Control::SearchBox)
            return;
        // Either the whole text is selected or the caret stands at its end: with "cat", 0 to 3 or
        // 3 to 3. The fake does not work out a caret position from the mouse's point.
        selStart_ = SelectsWholeText(cause) ? 0 : text_.size();
        selEnd_ = text_.size();
    }
    void EditSearchText(char16_t c)
    {
        // Backspace without a selection first selects the character before the caret, and the
        // common path below then removes it. In "cat" with the caret at 3, the range becomes 2 to
        // 3 and "ca" remains.
        if (c == u'\b' && selStart_ == selEnd_ && selStart_ > 0)
            --selStart_;
        // Tested after the range was widened, so it is false just for a backspace at the very
        // start of the text with nothing selected.
        const bool changes = c != u'\b' || selStart_ != selEnd_; // else no edit and no event
        std::u16string edited(text_.begin(), text_.begin() + std::ptrdiff_t(selStart_));
        if (c != u'\b')
            edited.push_back(c);
        // The caret belongs after the typed character and before the kept tail, so its position is
        // taken before the tail is added.
        const std::size_t caret = edited.size();
        edited.insert(edited.end(), text_.begin() + std::ptrdiff_t(selEnd_), text_.end());
        text_ = std::move(edited);
        selStart_ = selEnd_ = caret;
        // Reported last, when text and selection are already consistent, because the presenter
        // reads the text back through SearchText.
        if (changes)
            presenter_.Edit1Change();
    }
    // The mark changes first, so that the look-up started by Edit1Change gathers the new marks.
    void ToggleClass(int index)
    {
        marks_[std::size_t(index)] = !marks_[std::size_t(index)];
        presenter_.Edit1Change();
    }

    std::u16string text_;
    // Positions in text_, with selStart_ <= selEnd_ <= text_.size(); equal values mean a caret
    // without a selection. EditSearchText relies on this for its iterators.
    std::size_t selStart_ = 0, selEnd_ = 0;
    Control focus_ = Control::SearchBox;
    std::array<bool, WordClassNames.size()> marks_{}; // the layout stores no marks
    int selected_ = -1;
    bool caseSensitive_ = true;
    std::u16string results_;
    bool panel_ = false;
    int editLeft_ = Edit1Bounds.Left;
    // The qualification is needed: inside the class the plain name means the member function
    // ClientWidth.
    int width_ = lexorin::ClientWidth;
    int height_ = lexorin::ClientHeight;
    bool minimised_ = false;
    int lookUps_ = 0;
    // Counted apart from lookUps_, since a look-up that fails has run but need not have handed
    // over a text.
    int handOffs_ = 0;
    // Declared last so that the controls' state above is initialised before the presenter receives
    // a reference to this window.
    WindowPresenter presenter_;
};

// A fake window over a data file of its own, FormCreate run, as the front ends' suites start.
class PresenterTest : public ::testing::Test {
protected:
    void SetUp() override { window_.FormCreate(); }
    // Dictionary is shared by the whole program, so each test gives its table back and the next
    // one starts with an empty one.
    void TearDown() override { Dictionary.Release(); }

    // Has the signature of a look-up function, so that a test can put it in lookUpLines_ and make
    // the next look-up fail.
    static std::vector<std::u16string> Failing(std::u16string_view, bool, const WordClassList&, const DictionaryTable&)
    {
        throw std::bad_alloc();
    }

    // The order of these members matters: directory, file, load, function, window. Each uses those
    // before it, and destruction in reverse keeps the directory until the load is gone.
    lexorin::testing::TempDir dir_;
    // Written before the load below starts reading it.
    const std::filesystem::path data_ = dir_.Write("en.dat", behaviours::SampleData);
    // Appending an empty component ends the path with a separator, which marks it as a directory.
    DictionaryLoad load_{ExecutableLocation{0, dir_.Path() / ""}};
    // Read anew at each look-up by the lambda below, so a test can exchange the function after the
    // window has been built.
    LookUpLinesFunction lookUpLines_ = LookUpLines;
    FakeWindow window_{&load_, [this](std::u16string_view query, bool caseSensitive, const WordClassList& classes,
                                      const DictionaryTable& table) {
                           return lookUpLines_(query, caseSensitive, classes, table);
                       }};
};

class WindowBehaviourTest : public PresenterTest,
                            public ::testing::WithParamInterface<behaviours::Behaviour> {};

TEST_P(WindowBehaviourTest, OnAFakeView)
{
    // Run returns the differences as texts instead of stopping at the first, so one failure
    // message lists them all.
    const std::vector<std::string> differences = behaviours::Run(GetParam(), window_);
    EXPECT_TRUE(differences.empty()) << ::testing::PrintToString(differences);
}

INSTANTIATE_TEST_SUITE_P(Table, WindowBehaviourTest, ::testing::ValuesIn(behaviours::Behaviours()),
                         behaviours::RowName<::testing::TestParamInfo<behaviours::Behaviour>>);

TEST_F(PresenterTest, EachLookUpHandsItsTextOverOnce)
{
    window_.Type(u"nul");
    // One look-up for each of the three letters; FormCreate in SetUp adds none.
    EXPECT_EQ(window_.HandOffs(), 3);
    EXPECT_EQ(window_.Results(), u"Noun: a\u2400b\nVerb: after it");
}

TEST_F(PresenterTest, LookUpRunsTheFunctionWithTheControlsInputs)
{
    window_.ClickCaseSwitch(); // the panel is hidden: no click reaches the switch
    // A click on the free strip, left of the search box and above the body, opens the panel so
    // that the next two calls reach their controls.
    window_.Click({10, 10}, false, false);
    // FormCreate has checked every class, so this press takes Verb's mark away; the next call
    // turns the case switch from true to false.
    window_.PressClass(behaviours::ClassIndex(u"Verb"), true, false);
    window_.ClickCaseSwitch();
    int calls = 0;
    // Exchanged after the clicks, whose own changes must not count: calls then covers just the
    // direct LookUp below.
    lookUpLines_ = [&](std::u16string_view query, bool caseSensitive, const WordClassList& classes,
                       const DictionaryTable& table) {
        ++calls;
        EXPECT_EQ(query, u"query");
        EXPECT_FALSE(caseSensitive);
        EXPECT_EQ(classes.size(), WordClassNames.size());
        for (std::size_t i = 0; i < classes.size(); ++i) {
            EXPECT_EQ(classes[i].Name, WordClassNames[i]);
            EXPECT_EQ(classes[i].Checked, WordClassNames[i] != u"Verb") << i;
        }
        // Compares addresses: the function must get the shared table itself and no copy of it.
        EXPECT_EQ(&table, &Dictionary);
        return std::vector<std::u16string>{u"a\u2028b", u"c"};
    };
    window_.Presenter().LookUp(u"query");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(window_.Results(), u"a\u2424b\nc");
}

// The area is left empty, as by a look-up that had cleared it first; the failure passes out.
TEST_F(PresenterTest, AFailedLookUpLeavesTheResultsEmpty)
{
    window_.Type(u"ca");
    // Something must stand in the area before the failure, or the check for an empty one would
    // prove nothing.
    window_.SetResults(u"what the area held");
    lookUpLines_ = Failing;
    EXPECT_THROW(window_.Presenter().Edit1Change(), std::bad_alloc);
    EXPECT_EQ(window_.Results(), u"");
    // With the real function back, one more letter makes "cat" and its two lines appear, so a
    // failed look-up leaves the presenter usable.
    lookUpLines_ = LookUpLines;
    window_.Type(u"t");
    EXPECT_EQ(window_.Lines().size(), 2u);
}

TEST(Presenter, FormCreateChecksEveryClassBeforeTheLoadFails)
{
    lexorin::testing::TempDir empty; // no en.dat
    DictionaryLoad load(ExecutableLocation{0, empty.Path() / ""});
    FakeWindow window(&load, LookUpLines);
    // A try block instead of EXPECT_THROW, because the exception's ErrorCode is compared as well.
    try {
        window.FormCreate();
        FAIL() << "no exception";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.ErrorCode, 2);
    }
    // The load's failure comes out of FormCreate, yet the marks are already set, so checking the
    // classes has to come before waiting for the load.
    for (int i = 0; i < window.ClassCount(); ++i)
        EXPECT_TRUE(window.Checked(i)) << i;
    EXPECT_EQ(window.LookUps(), 0);
    EXPECT_EQ(window.HandOffs(), 0);
    Dictionary.Release();
}

// FormCreate waits only for the file to be read: the window's first paint lets the load cut its
// lines, and the first look-up takes the table, cut by then or not.
TEST(Presenter, TheFirstLookUpTakesTheTable)
{
    // Both orders are played: a look-up before any paint, where the lines are still uncut, and one
    // after the paint has let the load finish.
    for (const bool painted : {false, true}) {
        lexorin::testing::TempDir dir;
        dir.Write("en.dat", behaviours::SampleData);
        DictionaryLoad load(ExecutableLocation{0, dir.Path() / ""});
        FakeWindow window(&load, LookUpLines);
        window.FormCreate();
        EXPECT_EQ(Dictionary.Words.Length(), 0) << painted;
        // That something has not happened can only be watched for a short time, hence the small
        // limit; the limit of 10000 further down is just an upper bound for a load that should
        // finish.
        EXPECT_FALSE(lexorin::testing::Ready(load.Finished(), 20)) << painted;
        if (painted) {
            window.Presenter().WindowPainted();
            EXPECT_TRUE(lexorin::testing::Ready(load.Finished(), 10000));
            EXPECT_EQ(Dictionary.Words.Length(), 0); // cut, not taken
        }
        window.Presenter().LookUp(u"dog");
        EXPECT_EQ(window.Results(), u"Noun: a canine") << painted;
        // The table's length is its fixed capacity, not the number of lines in the file.
        EXPECT_EQ(Dictionary.Words.Length(), DictionaryCapacity) << painted;
        // Released on each pass, because the next one expects a length of 0 after FormCreate.
        Dictionary.Release();
    }
}

} // namespace
} // namespace lexorin
