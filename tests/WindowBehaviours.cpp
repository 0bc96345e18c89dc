/*
 * Holds a table of window scenarios and plays one at a time against a window, which it reaches
 * through the WindowDriver interface. Behaviours gives the table, where a row pairs a list of
 * steps with the state expected after the last of them. Run sends the steps to the driver in
 * order, then reads the window's state back and compares it with the fields that the row fills in.
 * It returns the differences as text, and an empty list means that the row held. Run resets
 * nothing, so the driver must come with its window in the state that InitialState describes.
 */
#include "WindowBehaviours.h"

#include "LookUpCore.h"

#include <sstream>

namespace lexorin::behaviours {

namespace {

using Lines = std::vector<std::u16string>;
using Names = std::vector<std::u16string>;

// One line per word class, so a row can tell which class the filter took out: unchecking Noun must
// leave the Verb line, and unchecking Verb the Noun line.
const Lines CatLines{u"Noun: a small feline", u"Verb: to hoist an anchor"};
// The lines of CatLines come first, followed by two that appear once case is ignored. Typing cat
// or cAT with the switch off must give these same four.
const Lines CatFoldedLines{u"Noun: a small feline", u"Verb: to hoist an anchor", u"Noun: a tractor",
                           u"Initialism: computed axial tomography"};
// An empty list that is really compared: a row that leaves lines out has its results ignored,
// while a row with NoLines fails if a single line is shown.
const Lines NoLines{};

// Left, top, width and height. The body begins under a strip 35 high and reaches the bottom of the
// client area, 35 + 390 = 425. The rows that resize expect it to be 4 wider than the client area,
// e.g. 674 at a width of 670.
constexpr Rect DesignedBody{0, 35, 673, 390};
// Measured from the body's corner, not the window's, with a margin of 8 on each side: 673 - 16 =
// 657 and 390 - 16 = 374.
constexpr Rect MemoPanelHidden{8, 8, 657, 374};
// The panel takes 81 off the top: 8 + 81 = 89 and 374 - 81 = 293. The bottom edge stays at 382
// either way, since 8 + 374 = 89 + 293.
constexpr Rect MemoPanelShown{8, 89, 657, 293};

// The builders below fill Step by position: action, text, point, control, width, height. A member
// added or moved in Step must be followed here, with {} for the ones a step does not use.
Step Type(std::u16string_view text) { return {Action::Type, text}; }
// The point is in client coordinates. Row 34 is therefore the last of the strip and row 35 the
// first of the body, which is why clicks inside the body are written as 35 plus an offset.
Step Click(Point at) { return {Action::Click, {}, at}; }
Step RightClick(Point at) { return {Action::RightClick, {}, at}; }
Step DoubleClick(Point at) { return {Action::DoubleClick, {}, at}; }
Step PressClassBox(std::u16string_view name) { return {Action::PressClassBox, name}; }
Step DoubleClickClassBox(std::u16string_view name) { return {Action::DoubleClickClassBox, name}; }
Step PressClassName(std::u16string_view name) { return {Action::PressClassName, name}; }
Step Focus(Control control) { return {Action::Focus, {}, {}, control}; }
// The size is that of the client area, not of the outer window: Resize(1000, 700) expects the
// search box at (1000 - 217) / 2 = 391 and a body 700 - 35 = 665 high.
Step Resize(int width, int height) { return {Action::Resize, {}, {}, Control::None, width, height}; }
Step Do(Action action) { return {action}; }

// A click on the strip above the body, left of the search box: it shows or hides the panel.
const Step ShowPanel = Click({10, 10});

// A row's look-ups are the sum over its steps: one per typed character, backspace included, and
// one per change of a mark or of the switch. TypingAfterHidingByKeyReplacesTheSearchText has 3 for
// cat, then 2 for the space and the d, 2 for the backspaces and 3 for dog, which makes 10. Showing
// or hiding the panel adds none, nor does selecting a class by its name.
std::vector<Behaviour> MakeBehaviours()
{
    using enum Control;
    // A row is a name, its steps and the expected state. Fields left out of the expected state are
    // not compared, so a row names just what it is about. Designated initialisers must keep the
    // order in which Expected declares its members, or the row does not compile.
    return {
        // ---- The window as FormCreate leaves it ----
        {"InitialState", {},
         {.lines = NoLines, .lookUps = 0, .panelShown = false, .focus = SearchBox, .searchText = u"",
          .unchecked = Names{}, .caseSensitive = true, .searchBoxLeft = 226, .body = DesignedBody,
          .memo = MemoPanelHidden}},
        // Marks set by the program raise no event.
        {"FormCreateAgainRunsNoLookUp", {Do(Action::FormCreate)},
         {.lines = NoLines, .lookUps = 0, .unchecked = Names{}}},

        // ---- Typing: one look-up per character, whole headwords only ----
        {"TypingCat", {Type(u"cat")}, {.lines = CatLines, .lookUps = 3, .searchText = u"cat"}},
        {"TypingCatWithCaseOff", {ShowPanel, Do(Action::ClickCaseSwitch), Focus(SearchBox), Type(u"cat")},
         {.lines = CatFoldedLines, .lookUps = 4, .caseSensitive = false}},
        {"PrefixOnly", {Type(u"ca")}, {.lines = NoLines, .lookUps = 2}},
        {"LongerThanTheHeadword", {Type(u"cats")}, {.lines = NoLines, .lookUps = 4}},
        {"BackspaceLooksUpAgain", {Type(u"cats\b")}, {.lines = CatLines, .lookUps = 5, .searchText = u"cat"}},
        // An edit control's text would end at the NUL and lose the Verb line.
        {"NulInADefinitionShowsItsPicture", {Type(u"nul")},
         {.lines = Lines{u"Noun: a\u2400b", u"Verb: after it"}, .lookUps = 3}},

        // ---- The case-sensitivity switch looks up the current text ----
        {"SwitchByMouse", {Type(u"cat"), ShowPanel, Do(Action::ClickCaseSwitch)},
         {.lines = CatFoldedLines, .lookUps = 4, .searchText = u"cat", .caseSensitive = false}},
        {"SwitchBackByMouse", {Type(u"cat"), ShowPanel, Do(Action::ClickCaseSwitch), Do(Action::ClickCaseSwitch)},
         {.lines = CatLines, .lookUps = 5, .searchText = u"cat", .caseSensitive = true}},
        {"SwitchBySpaceBar", {Type(u"cAT"), ShowPanel, Focus(CaseSwitch), Type(u" ")},
         {.lines = CatFoldedLines, .lookUps = 4, .searchText = u"cAT", .caseSensitive = false}},
        {"SwitchWithTheSearchBoxEmpty", {ShowPanel, Do(Action::ClickCaseSwitch)},
         {.lines = Lines{u"Noun: the entry without a headword"}, .lookUps = 1, .searchText = u""}},

        // ---- The check list: a press on a box toggles, on a name selects ----
        {"PressOnNounsBox", {Type(u"cat"), ShowPanel, PressClassBox(u"Noun")},
         {.lines = Lines{u"Verb: to hoist an anchor"}, .lookUps = 4, .searchText = u"cat",
          .unchecked = Names{u"Noun"}, .selectedClass = u"Noun"}},
        {"PressOnVerbsBox", {Type(u"cat"), ShowPanel, PressClassBox(u"Verb")},
         {.lines = Lines{u"Noun: a small feline"}, .lookUps = 4, .unchecked = Names{u"Verb"},
          .selectedClass = u"Verb"}},
        {"PressOnTheBoxOfAClassNotInTheResults", {Type(u"cat"), ShowPanel, PressClassBox(u"Adverb")},
         {.lines = CatLines, .lookUps = 4, .unchecked = Names{u"Adverb"}, .selectedClass = u"Adverb"}},
        {"PressOnNounsNameOnlySelects", {Type(u"cat"), ShowPanel, PressClassName(u"Noun")},
         {.lines = CatLines, .lookUps = 3, .unchecked = Names{}, .selectedClass = u"Noun"}},
        // Each press on the box toggles, the second press of a double click included.
        {"DoubleClickOnNounsBox", {Type(u"cat"), ShowPanel, DoubleClickClassBox(u"Noun")},
         {.lines = CatLines, .lookUps = 5, .unchecked = Names{}, .selectedClass = u"Noun"}},
        {"PressThatMeetsNoItem", {Type(u"cat"), ShowPanel, Do(Action::PressEmptyCell)},
         {.lines = CatLines, .lookUps = 3, .unchecked = Names{}}},
        {"SpaceWithNoClassSelected", {Type(u"cat"), ShowPanel, Focus(ClassList), Type(u" ")},
         {.lines = CatLines, .lookUps = 3, .unchecked = Names{}}},
        {"SpaceTogglesTheSelectedClass", {Type(u"cat"), ShowPanel, PressClassName(u"Noun"), Type(u" ")},
         {.lines = Lines{u"Verb: to hoist an anchor"}, .lookUps = 4, .unchecked = Names{u"Noun"}}},
        {"SpaceLooksUpOncePerCharacter", {Type(u"cat"), ShowPanel, PressClassName(u"Noun"), Type(u"  ")},
         {.lines = CatLines, .lookUps = 5, .unchecked = Names{}}},
        {"ArrowMovesTheSelectionSpaceTogglesIt",
         {Type(u"cat"), ShowPanel, PressClassName(u"Noun"), Do(Action::KeyDown), Type(u" ")},
         {.lines = CatLines, .lookUps = 4, .unchecked = Names{u"Numeral"}, .selectedClass = u"Numeral"}},

        // ---- Clicks on the window's own surface toggle the panel; nothing else does ----
        {"StripLeftOfTheSearchBox", {Type(u"cat"), Click({20, 15})},
         {.lines = CatLines, .lookUps = 3, .panelShown = true, .caseSensitive = true, .memo = MemoPanelShown}},
        {"StripRightOfTheSearchBox", {Type(u"cat"), Click({600, 30})}, {.lookUps = 3, .panelShown = true}},
        {"LastRowAboveTheBody", {Type(u"cat"), Click({5, 34})}, {.lookUps = 3, .panelShown = true}},
        {"LeftEdgeOfTheStrip", {Click({0, 20})}, {.panelShown = true}},
        // The results keep their lines, and the area its width, as the panel shows and hides.
        {"SecondClickHides", {Type(u"cat"), Click({20, 15}), Click({650, 5})},
         {.lines = CatLines, .lookUps = 3, .panelShown = false, .memo = MemoPanelHidden}},
        {"DoubleClickCountsOnce", {Type(u"cat"), DoubleClick({20, 15})},
         {.lines = CatLines, .lookUps = 3, .panelShown = true}},
        {"RightButton", {Type(u"cat"), RightClick({20, 15})}, {.lookUps = 3, .panelShown = false}},
        {"OnTheSearchBox", {Type(u"cat"), Click({300, 15})}, {.lookUps = 3, .panelShown = false}},
        {"OnTheBodysLeftMargin", {Type(u"cat"), Click({4, 200})}, {.lookUps = 3, .panelShown = false}},
        {"OnTheBodysBottomMargin", {Type(u"cat"), Click({300, 421})}, {.lookUps = 3, .panelShown = false}},
        {"OnTheResults", {Type(u"cat"), Click({300, 200})},
         {.lines = CatLines, .lookUps = 3, .panelShown = false}},
        {"OnTheMarginAboveTheResults", {Type(u"cat"), ShowPanel, Click({300, 35 + 84})},
         {.lookUps = 3, .panelShown = true}},
        {"OnThePanelsBackground", {Type(u"cat"), ShowPanel, Click({480, 35 + 70})},
         {.lookUps = 3, .panelShown = true, .caseSensitive = true}},

        // ---- The panel's key, and the focus as the panel hides ----
        {"PanelKeyShowsAndLeavesTheFocus", {Type(u"cat"), Do(Action::PanelKey)},
         {.lines = CatLines, .lookUps = 3, .panelShown = true, .focus = SearchBox, .memo = MemoPanelShown}},
        {"PanelKeyHeldDownTogglesOnce", {Type(u"cat"), Do(Action::PanelKey), Do(Action::PanelKeyHeld)},
         {.lookUps = 3, .panelShown = true}},
        {"PanelKeyFromTheResults", {Type(u"cat"), Do(Action::PanelKey), Focus(Results), Do(Action::PanelKey), Do(Action::PanelKey)},
         {.lines = CatLines, .lookUps = 3, .panelShown = true, .focus = Results, .searchText = u"cat",
          .unchecked = Names{}}},
        {"PanelKeyFromTheClassList", {Type(u"cat"), Do(Action::PanelKey), Focus(ClassList), Do(Action::PanelKey), Do(Action::PanelKey)},
         {.lines = CatLines, .lookUps = 3, .panelShown = true, .focus = SearchBox, .searchText = u"cat",
          .unchecked = Names{}}},
        {"PanelKeyFromTheSwitch", {Type(u"cat"), Do(Action::PanelKey), Focus(CaseSwitch), Do(Action::PanelKey), Do(Action::PanelKey)},
         {.lookUps = 3, .panelShown = true, .focus = SearchBox, .caseSensitive = true}},
        // A hidden control must not keep the keys: they would change marks nobody sees. The
        // search text is selected, so typing replaces it.
        {"HidingByClickMovesTheFocusFromAClass",
         {Type(u"cat"), ShowPanel, PressClassName(u"Noun"), ShowPanel},
         {.lookUps = 3, .panelShown = false, .focus = SearchBox, .searchSelection = u"cat"}},
        {"HidingByKeyMovesTheFocusFromAClass",
         {Type(u"cat"), ShowPanel, PressClassName(u"Noun"), Do(Action::PanelKey)},
         {.lookUps = 3, .panelShown = false, .focus = SearchBox, .searchSelection = u"cat"}},
        {"HidingByClickMovesTheFocusFromTheSwitch", {Type(u"cat"), ShowPanel, Focus(CaseSwitch), ShowPanel},
         {.lookUps = 3, .panelShown = false, .focus = SearchBox, .searchSelection = u"cat"}},
        {"HidingByKeyMovesTheFocusFromTheSwitch", {Type(u"cat"), ShowPanel, Focus(CaseSwitch), Do(Action::PanelKey)},
         {.lookUps = 3, .panelShown = false, .focus = SearchBox, .searchSelection = u"cat"}},
        {"TypingAfterHidingReplacesTheSearchText",
         {Type(u"cat"), ShowPanel, PressClassName(u"Noun"), ShowPanel, Type(u" d")},
         {.lookUps = 5, .focus = SearchBox, .searchText = u" d", .unchecked = Names{}, .caseSensitive = true}},
        {"TypingAfterHidingByKeyReplacesTheSearchText",
         {Type(u"cat"), ShowPanel, Focus(CaseSwitch), Do(Action::PanelKey), Type(u" d\b\bdog")},
         {.lines = Lines{u"Noun: a canine"}, .lookUps = 10, .searchText = u"dog", .unchecked = Names{},
          .caseSensitive = true}},

        // ---- The tab order follows the panel; the search box selects as it is tabbed into ----
        {"TabToTheResults", {Type(u"cat"), Do(Action::Tab)}, {.focus = Results}},
        {"TabSkipsTheHiddenPanel", {Type(u"cat"), Do(Action::Tab), Do(Action::Tab)},
         {.focus = SearchBox, .searchSelection = u"cat"}},
        {"TabIntoTheClassList", {Type(u"cat"), ShowPanel, Do(Action::Tab), Do(Action::Tab)}, {.focus = ClassList}},
        {"TabOntoTheSwitch", {Type(u"cat"), ShowPanel, Do(Action::Tab), Do(Action::Tab), Do(Action::Tab)}, {.focus = CaseSwitch}},
        {"TabRoundThePanel", {Type(u"cat"), ShowPanel, Do(Action::Tab), Do(Action::Tab), Do(Action::Tab), Do(Action::Tab)},
         {.lines = CatLines, .lookUps = 3, .focus = SearchBox, .searchSelection = u"cat"}},

        // ---- Coming back to the window ----
        {"ReactivationSelectsTheSearchText", {Type(u"cat"), Do(Action::Reactivate)},
         {.focus = SearchBox, .searchSelection = u"cat"}},
        {"ReactivationGivesTheFocusBack", {Type(u"cat"), ShowPanel, Focus(Results), Do(Action::Reactivate)},
         {.focus = Results}},

        // ---- Layout and centring: the body follows the client area ----
        {"DesignedSizePanelShown", {ShowPanel},
         {.panelShown = true, .searchBoxLeft = 226, .body = DesignedBody, .memo = MemoPanelShown}},
        {"Width670", {Resize(670, 425)},
         {.searchBoxLeft = 226, .body = Rect{0, 35, 674, 390}, .memo = Rect{8, 8, 658, 374}}},
        {"Width668PanelShown", {Resize(668, 425), ShowPanel},
         {.panelShown = true, .searchBoxLeft = 225, .body = Rect{0, 35, 672, 390}, .memo = Rect{8, 89, 656, 293}}},
        {"LargePanelShown", {Resize(1000, 700), ShowPanel},
         {.searchBoxLeft = 391, .body = Rect{0, 35, 1004, 665}, .memo = Rect{8, 89, 988, 568}}},
        {"WidePanelShown", {ShowPanel, Resize(1000, 600)},
         {.searchBoxLeft = 391, .body = Rect{0, 35, 1004, 565}, .memo = Rect{8, 89, 988, 468}}},
        {"NarrowPanelHidden", {Resize(300, 300)},
         {.searchBoxLeft = 41, .body = Rect{0, 35, 304, 265}, .memo = Rect{8, 8, 288, 249}}},
        {"NarrowPanelShown", {Resize(300, 200), ShowPanel},
         {.searchBoxLeft = 41, .body = Rect{0, 35, 304, 165}, .memo = Rect{8, 89, 288, 68}}},
        {"MinimisedKeepsTheBox", {Resize(700, 425), Do(Action::Minimise)}, {.searchBoxLeft = 241}},
        {"RestoredKeepsTheBox", {Resize(700, 425), Do(Action::Minimise), Do(Action::Restore)}, {.searchBoxLeft = 241}},
        {"MaximisedCentres", {Resize(700, 425), Do(Action::Maximise)}, {.searchBoxCentred = true}},
    };
}

// Serves the messages alone: a character outside ASCII becomes a question mark, so U+2400 is
// printed as "?". The comparison itself is made on the UTF-16 text.
std::string Utf8(std::u16string_view text)
{
    std::string out;
    for (char16_t c : text)
        out += c < 0x80 ? char(c) : '?';
    return out;
}

const char* Name(Control c)
{
    switch (c) {
    case Control::None: return "none";
    case Control::SearchBox: return "the search box";
    case Control::Results: return "the results";
    case Control::ClassList: return "the class list";
    case Control::CaseSwitch: return "the switch";
    }
    // Reached for a value outside the enumeration. The switch has no default, so that a compiler
    // can warn when a new control lacks a name.
    return "?";
}

std::ostream& operator<<(std::ostream& os, const Rect& r)
{
    return os << '{' << r.Left << ", " << r.Top << ", " << r.Width << ", " << r.Height << '}';
}

// Must stay above Comparison. Check is a template, and for a vector of standard strings
// argument-dependent lookup searches namespace std but not this one, so the operator is found only
// if it is declared before the template.
std::ostream& operator<<(std::ostream& os, const std::vector<std::u16string>& texts)
{
    os << '{';
    for (std::size_t i = 0; i < texts.size(); ++i)
        os << (i ? ", \"" : "\"") << Utf8(texts[i]) << '"';
    return os << '}';
}

std::ostream& operator<<(std::ostream& os, const std::u16string& text) { return os << '"' << Utf8(text) << '"'; }
std::ostream& operator<<(std::ostream& os, Control c) { return os << Name(c); }

// Gathers differences instead of stopping at the first, so one run of a row reports everything
// that is off about the window.
class Comparison {
public:
    // T is deduced from both arguments, so the optional must hold exactly the type of the actual
    // value; a plain value in place of the optional does not compile. An empty optional passes
    // whatever the actual value is.
    template <typename T>
    void Check(const char* what, const std::optional<T>& expected, const T& actual)
    {
        if (expected && !(*expected == actual)) {
            std::ostringstream line;
            line << what << ": expected " << *expected << ", got " << actual;
            differences.push_back(line.str());
        }
    }
    void Fail(const std::string& line) { differences.push_back(line); }
    std::vector<std::string> differences;
};

// Translates a step into one call on the driver. The two flags of Click are the right button and
// the double click, those of PressClass are the box rather than the name and the double click, and
// that of PanelKey is a key held down. A new action needs a case here, or its step does nothing.
void Play(const Step& step, WindowDriver& driver)
{
    switch (step.action) {
    case Action::Type: driver.Type(step.text); break;
    case Action::Click: driver.Click(step.at, false, false); break;
    case Action::RightClick: driver.Click(step.at, true, false); break;
    case Action::DoubleClick: driver.Click(step.at, false, true); break;
    // Steps give a class by name, and the driver takes its position in WordClassNames. A misspelt
    // name would reach the driver as -1.
    case Action::PressClassBox: driver.PressClass(ClassIndex(step.text), true, false); break;
    case Action::DoubleClickClassBox: driver.PressClass(ClassIndex(step.text), true, true); break;
    case Action::PressClassName: driver.PressClass(ClassIndex(step.text), false, false); break;
    case Action::PressEmptyCell: driver.PressEmptyCell(); break;
    case Action::ClickCaseSwitch: driver.ClickCaseSwitch(); break;
    case Action::KeyDown: driver.KeyDown(); break;
    case Action::Tab: driver.Tab(); break;
    case Action::PanelKey: driver.PanelKey(false); break;
    case Action::PanelKeyHeld: driver.PanelKey(true); break;
    case Action::Focus: driver.Focus(step.control); break;
    case Action::Reactivate: driver.Reactivate(); break;
    case Action::Resize: driver.Resize(step.width, step.height); break;
    case Action::Minimise: driver.Minimise(); break;
    case Action::Restore: driver.Restore(); break;
    case Action::Maximise: driver.Maximise(); break;
    case Action::FormCreate: driver.FormCreate(); break;
    }
}

} // namespace

// The position found here is the index that the driver's PressClass, Checked and SelectedClass
// work with, so the check list must show the classes in the order of WordClassNames.
int ClassIndex(std::u16string_view name)
{
    for (std::size_t i = 0; i < WordClassNames.size(); ++i)
        if (WordClassNames[i] == name)
            return int(i);
    return -1;
}

// The table is built on the first call and kept, so references to its rows stay valid.
// MakeBehaviours copies CatLines, ShowPanel and other constants that are set up as the program
// starts, so the first call must not come from another file's static initialiser.
const std::vector<Behaviour>& Behaviours()
{
    static const std::vector<Behaviour> behaviours = MakeBehaviours();
    return behaviours;
}

// GoogleTest finds this overload through the argument's namespace and prints a row by its name
// instead of dumping its bytes.
void PrintTo(const Behaviour& behaviour, std::ostream* os) { *os << behaviour.name; }

std::vector<std::string> Run(const Behaviour& behaviour, WindowDriver& driver)
{
    // Counted from here, so look-ups that the driver made while it set the window up do not count
    // against the row.
    const int lookUpsBefore = driver.LookUps();
    for (const Step& step : behaviour.steps)
        Play(step, driver);

    // The state is read once, after the last step. What a step in between did shows up only
    // through its lasting effects and the look-up count.
    const Expected& e = behaviour.expected;
    Comparison c;
    c.Check("lines", e.lines, driver.Lines());
    c.Check("look-ups", e.lookUps, driver.LookUps() - lookUpsBefore);
    c.Check("panel shown", e.panelShown, driver.PanelShown());
    c.Check("focus", e.focus, driver.Focused());
    c.Check("search text", e.searchText, driver.SearchText());
    c.Check("search selection", e.searchSelection, driver.SearchSelection());
    // The names are collected in the order of WordClassNames, so a row that expects several
    // unchecked classes must list them in that order.
    if (e.unchecked) {
        std::vector<std::u16string> unchecked;
        for (int i = 0; i < int(WordClassNames.size()); ++i)
            if (!driver.Checked(i))
                unchecked.emplace_back(WordClassNames[std::size_t(i)]);
        c.Check("unchecked", e.unchecked, unchecked);
    }
    if (e.selectedClass) {
        // A negative index means that no class is selected. It is compared as an empty name, which
        // also keeps it from being used as an index.
        const int selected = driver.SelectedClass();
        c.Check("selected class", e.selectedClass,
                selected < 0 ? std::u16string() : std::u16string(WordClassNames[std::size_t(selected)]));
    }
    c.Check("case-sensitive", e.caseSensitive, driver.CaseSensitive());
    const Rect box = driver.SearchBox();
    c.Check("search box left", e.searchBoxLeft, box.Left);
    // A row that gives the box's left edge also pins its other measures, because centring may move
    // it sideways but must not change its top of 8 or its size of 217 by 21.
    if (e.searchBoxLeft && (box.Top != 8 || box.Width != 217 || box.Height != 21))
        c.Fail("the search box moved other than sideways");
    // The size of a maximised window depends on the screen, so the row cannot state it. The
    // expected places are worked out from the width that the driver reports.
    if (e.searchBoxCentred) {
        const int width = driver.ClientWidth();
        // At the designed width the box could be in its centred place without having followed the
        // window, so an unchanged width is a failure of its own.
        if (width == ClientWidth)
            c.Fail("the client area kept its width");
        // Integer division drops the half pixel, as in the rows with fixed sizes: a width of 670
        // gives 453 / 2 = 226. The optional is spelled out because Check cannot deduce its type
        // from a plain int.
        c.Check("centred search box left", std::optional<int>((width - 217) / 2), box.Left);
        c.Check("body width", std::optional<int>(width + 4), driver.Body().Width);
    }
    c.Check("body", e.body, driver.Body());
    c.Check("memo", e.memo, driver.Memo());
    return c.differences;
}

} // namespace lexorin::behaviours
