// The Win32 main window in-process: real messages to the real controls (characters to Edit1,
// presses of the left button wherever a point lands, resizing) and Memo1 read back as text.
// Needs a display; under wine, an X server such as Xvfb.
#include "win32/Controls.h"
#include "Dictionary.h"
#include "win32/ErrorReport.h"
#include "Exceptions.h"
#include "TempDir.h"
#include "win32/mainFrm.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>
#include <dwmapi.h>
#include <oleacc.h>

#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lexorin::win32 {
namespace {

constexpr char SampleBytes[] = "cat\tNoun\ta small feline\n"
                               "cat\tVerb\tto hoist an anchor\n"
                               "Cat\tNoun\ta tractor\n"
                               "CAT\tInitialism\tcomputed axial tomography\n"
                               "dog\tNoun\ta canine\n"
                               "nul\tNoun\ta\0b\n"
                               "nul\tVerb\tafter it\n";
// With the U+0000 inside.
constexpr std::string_view SampleData{SampleBytes, sizeof SampleBytes - 1};

Rect ClientBounds(HWND control, HWND relativeTo)
{
    RECT r;
    GetWindowRect(control, &r);
    MapWindowPoints(HWND_DESKTOP, relativeTo, reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

std::vector<std::u16string> Lines(HWND memo)
{
    const std::u16string text = WindowText(memo);
    std::vector<std::u16string> lines;
    if (text.empty())
        return lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(u"\r\n", start);
        lines.push_back(text.substr(start, end - start));
        if (end == std::u16string::npos)
            return lines;
        start = end + 2;
    }
}

int ClassIndex(std::u16string_view name)
{
    for (int i = 0; i < int(WordClassNames.size()); ++i)
        if (WordClassNames[std::size_t(i)] == name)
            return i;
    return -1;
}

// Watches for error boxes while a message is handled: each box's text is recorded and OK
// pressed, from a timer that the box's own modal loop runs.
class BoxWatcher {
public:
    BoxWatcher() { timer_ = SetTimer(nullptr, 0, 30, &BoxWatcher::Tick); }
    ~BoxWatcher() { KillTimer(nullptr, timer_); }
    static std::vector<std::wstring>& Texts()
    {
        static std::vector<std::wstring> texts;
        return texts;
    }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        const HWND box = FindWindowW(L"#32770", L"Lexorin");
        if (!box)
            return;
        wchar_t text[256] = {};
        GetDlgItemTextW(box, 0xFFFF, text, 256); // the text of a message box
        Texts().push_back(text);
        SendMessageW(box, WM_COMMAND, IDOK, 0);
    }
    UINT_PTR timer_;
};

class Win32WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetErrorBoxCaption(L"Lexorin");
        window_ = std::make_unique<TmainFrm>(nullptr, [this](std::u16string_view query, bool caseSensitive,
                                                    const WordClassList& classes, const DictionaryTable& table) {
            ++lookUps_;
            if (fail_)
                std::rethrow_exception(failure_);
            return LookUpLines(query, caseSensitive, classes, table);
        });
        for (int i = 0; i < window_->Classes().Count(); ++i)
            window_->Classes().SetChecked(i, true);
        LoadDictionaryFile(dir_.Write("en.dat", SampleData), Dictionary);
        ShowWindow(window_->Handle, SW_SHOWNORMAL);
        SetForegroundWindow(window_->Handle);
        SetFocus(window_->Edit1);
        BoxWatcher::Texts().clear();
    }
    void TearDown() override
    {
        window_.reset();
        Dictionary.Release();
    }

    void Type(std::u16string_view text)
    {
        for (char16_t c : text)
            SendMessageW(window_->Edit1, WM_CHAR, WPARAM(c), 1);
    }

    // A press and release of the left button at a point of the client area, delivered to
    // whichever visible window lies there, as the mouse would.
    void ClickAt(Point at, bool doubleClick = false)
    {
        HWND target = window_->Handle;
        POINT p{at.X, at.Y};
        for (;;) {
            const HWND child = ChildWindowFromPointEx(target, p, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
            if (!child || child == target)
                break;
            MapWindowPoints(target, child, &p, 1);
            target = child;
        }
        const LPARAM where = MAKELPARAM(p.x, p.y);
        SendMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, where);
        SendMessageW(target, WM_LBUTTONUP, 0, where);
        if (doubleClick) {
            SendMessageW(target, WM_LBUTTONDBLCLK, MK_LBUTTON, where);
            SendMessageW(target, WM_LBUTTONUP, 0, where);
        }
    }

    // A point of an item of the check list, in the window's client coordinates: four rows of
    // 13 pixels in columns of 153.
    Point ClassPoint(std::u16string_view name, int x, int y)
    {
        const int i = ClassIndex(name);
        POINT origin{0, 0}; // the list's inner area, inside its sunken border
        MapWindowPoints(window_->clbClasses, window_->Handle, &origin, 1);
        return {origin.x + (i / 4) * 153 + x, origin.y + (i % 4) * 13 + y};
    }

    void SetClientSize(int width, int height)
    {
        RECT frame{0, 0, width, height};
        AdjustWindowRectEx(&frame, DWORD(GetWindowLongPtrW(window_->Handle, GWL_STYLE)), FALSE,
                           DWORD(GetWindowLongPtrW(window_->Handle, GWL_EXSTYLE)));
        SetWindowPos(window_->Handle, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                     SWP_NOMOVE | SWP_NOZORDER);
    }

    bool PanelShown() const { return GetWindowLongPtrW(window_->pn, GWL_STYLE) & WS_VISIBLE; }

    // Handles the queued messages as the program's message loop does, the dialog manager first.
    void Pump()
    {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!IsDialogMessageW(window_->Handle, &msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
    }

    // Characters typed at whatever has the focus, through the message loop.
    void TypeAtFocus(std::u16string_view text)
    {
        for (char16_t c : text) {
            PostMessageW(GetFocus(), WM_CHAR, WPARAM(c), 1);
            Pump();
        }
    }

    // A key pressed and released at whatever has the focus, through the message loop;
    // `repeated` marks the press as the keyboard's auto-repeat.
    void PressAtFocus(WPARAM key, bool repeated = false)
    {
        PostMessageW(GetFocus(), WM_KEYDOWN, key, repeated ? LPARAM(1) | (LPARAM(1) << 30) : 1);
        PostMessageW(GetFocus(), WM_KEYUP, key, LPARAM(1) | (LPARAM(3) << 30));
        Pump();
    }

    std::pair<DWORD, DWORD> Edit1Selection() const
    {
        DWORD start = 0, end = 0;
        SendMessageW(window_->Edit1, EM_GETSEL, WPARAM(&start), LPARAM(&end));
        return {start, end};
    }

    bool AllClassesChecked() const
    {
        for (int i = 0; i < window_->Classes().Count(); ++i)
            if (!window_->Classes().Checked(i))
                return false;
        return true;
    }

    lexorin::testing::TempDir dir_;
    std::unique_ptr<TmainFrm> window_;
    int lookUps_ = 0;
    bool fail_ = false;
    std::exception_ptr failure_;
};

TEST_F(Win32WindowTest, InitialState)
{
    RECT client;
    GetClientRect(window_->Handle, &client);
    EXPECT_EQ(client.right, 669);
    EXPECT_EQ(client.bottom, 425);
    EXPECT_EQ(WindowText(window_->Handle), u"Lexorin");
    EXPECT_EQ(WindowText(window_->Edit1), u"");
    EXPECT_EQ(WindowText(window_->Memo1), u"");
    EXPECT_EQ(WindowText(window_->cbCaseSense), u"Case-Sensitivity");
    EXPECT_EQ(SendMessageW(window_->cbCaseSense, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(ClientBounds(window_->Edit1, window_->Handle), (Rect{226, 8, 217, 21}));
    EXPECT_EQ(GetFocus(), window_->Edit1);
    EXPECT_EQ(lookUps_, 0);
    // The band is glass exactly while the desktop composes; wine 8 reports no composition, so
    // there the glass path is not exercised and the band is plain button face.
    BOOL composition = FALSE;
    EXPECT_EQ(window_->Glass(), SUCCEEDED(DwmIsCompositionEnabled(&composition)) && composition);
    const LONG_PTR memoStyle = GetWindowLongPtrW(window_->Memo1, GWL_STYLE);
    EXPECT_TRUE(memoStyle & ES_READONLY);
    EXPECT_FALSE(memoStyle & (WS_VSCROLL | WS_HSCROLL));
}

TEST_F(Win32WindowTest, FormCreateChecksEveryClassBeforeTheLoadFails)
{
    // The test program has no en.dat beside it.
    TmainFrm window;
    try {
        window.FormCreate(window.Handle);
        FAIL() << "no exception";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.ErrorCode, 2);
    }
    for (int i = 0; i < window.Classes().Count(); ++i)
        EXPECT_TRUE(window.Classes().Checked(i)) << i;
    EXPECT_EQ(WindowText(window.Memo1), u"");
}

struct TypingCase {
    const char* name;
    std::u16string typed;
    bool caseSensitive;
    std::vector<std::u16string> lines;
};
class Win32TypingTest : public Win32WindowTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(Win32TypingTest, EachCharacterLooksUpOnce)
{
    const TypingCase& c = GetParam();
    if (!c.caseSensitive) {
        ClickAt({20, 10}); // shows the panel
        SendMessageW(window_->cbCaseSense, BM_CLICK, 0, 0);
        lookUps_ = 0;
    }
    Type(c.typed);
    EXPECT_EQ(lookUps_, int(c.typed.size()));
    EXPECT_EQ(WindowText(window_->Edit1), c.typed);
    EXPECT_EQ(Lines(window_->Memo1), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Queries, Win32TypingTest,
    ::testing::Values(
        TypingCase{"Cat", u"cat", true, {u"Noun: a small feline", u"Verb: to hoist an anchor"}},
        TypingCase{"CatFolded", u"cat", false,
                   {u"Noun: a small feline", u"Verb: to hoist an anchor", u"Noun: a tractor",
                    u"Initialism: computed axial tomography"}},
        TypingCase{"PrefixOnly", u"ca", true, {}},
        TypingCase{"NoMatch", u"dogs", true, {}},
        // An edit control's text would end at the U+0000 and lose the Verb line; it shows as
        // its control picture, as in the Qt window (it was U+FFFD here).
        TypingCase{"NulInADefinition", u"nul", true, {u"Noun: a\u2400b", u"Verb: after it"}}),
    [](const ::testing::TestParamInfo<TypingCase>& row) { return std::string(row.param.name); });

TEST_F(Win32WindowTest, BackspaceLooksUpAgain)
{
    Type(u"cats");
    SendMessageW(window_->Edit1, WM_CHAR, VK_BACK, 1);
    EXPECT_EQ(lookUps_, 5);
    EXPECT_EQ(Lines(window_->Memo1).size(), 2u);
}

struct LayoutCase {
    const char* name;
    int width, height;
    bool panelShown;
    Rect body, memo;
    int editLeft;
};
class Win32LayoutTest : public Win32WindowTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(Win32LayoutTest, BodyMemoAndSearchBox)
{
    const LayoutCase& c = GetParam();
    SetClientSize(c.width, c.height);
    if (c.panelShown)
        ClickAt({10, 10});
    EXPECT_EQ(PanelShown(), c.panelShown);
    EXPECT_EQ(ClientBounds(window_->bodyPn, window_->Handle), c.body);
    EXPECT_EQ(ClientBounds(window_->Memo1, window_->bodyPn), c.memo);
    EXPECT_EQ(ClientBounds(window_->Edit1, window_->Handle), (Rect{c.editLeft, 8, 217, 21}));
    if (c.panelShown) {
        EXPECT_EQ(ClientBounds(window_->pn, window_->bodyPn), (Rect{0, 0, c.body.Width, 81}));
        EXPECT_EQ(ClientBounds(window_->clbClasses, window_->pn), (Rect{8, 11, 465, 64}));
        EXPECT_EQ(ClientBounds(window_->cbCaseSense, window_->pn), (Rect{488, 17, 161, 17}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, Win32LayoutTest,
    ::testing::Values(LayoutCase{"DesignedHidden", 669, 425, false, {0, 35, 673, 390}, {8, 8, 657, 374}, 226},
                      LayoutCase{"DesignedShown", 669, 425, true, {0, 35, 673, 390}, {8, 89, 657, 293}, 226},
                      LayoutCase{"Wider670", 670, 425, false, {0, 35, 674, 390}, {8, 8, 658, 374}, 226},
                      LayoutCase{"Narrower668", 668, 425, true, {0, 35, 672, 390}, {8, 89, 656, 293}, 225},
                      LayoutCase{"Large", 1000, 700, true, {0, 35, 1004, 665}, {8, 89, 988, 568}, 391},
                      LayoutCase{"Narrow", 300, 300, false, {0, 35, 304, 265}, {8, 8, 288, 249}, 41}),
    [](const ::testing::TestParamInfo<LayoutCase>& row) { return std::string(row.param.name); });

TEST_F(Win32WindowTest, MinimiseRestoreMaximise)
{
    ShowWindow(window_->Handle, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(window_->Handle));
    EXPECT_EQ(ClientBounds(window_->Edit1, window_->Handle).Left, 226); // stays while minimised
    ShowWindow(window_->Handle, SW_RESTORE);
    EXPECT_EQ(ClientBounds(window_->Edit1, window_->Handle).Left, 226);
    ShowWindow(window_->Handle, SW_MAXIMIZE);
    RECT client;
    GetClientRect(window_->Handle, &client);
    EXPECT_GT(client.right, 669);
    EXPECT_EQ(ClientBounds(window_->Edit1, window_->Handle).Left, (client.right - 217) / 2);
    ShowWindow(window_->Handle, SW_RESTORE);
    EXPECT_EQ(ClientBounds(window_->Edit1, window_->Handle).Left, 226);
}

struct SurfaceCase {
    const char* name;
    std::vector<Point> clicks;
    bool doubleClick;
    bool panelShown;
};
class Win32SurfaceTest : public Win32WindowTest, public ::testing::WithParamInterface<SurfaceCase> {};

TEST_P(Win32SurfaceTest, ClicksOnTheSurfaceToggleThePanel)
{
    Type(u"cat");
    const std::u16string results = WindowText(window_->Memo1);
    const int lookUps = lookUps_;
    for (Point p : GetParam().clicks)
        ClickAt(p, GetParam().doubleClick);
    EXPECT_EQ(PanelShown(), GetParam().panelShown);
    EXPECT_EQ(WindowText(window_->Memo1), results);
    EXPECT_EQ(lookUps_, lookUps);
    EXPECT_EQ(ClientBounds(window_->Memo1, window_->bodyPn).Top, GetParam().panelShown ? 89 : 8);
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, Win32SurfaceTest,
    ::testing::Values(SurfaceCase{"StripLeftOfTheBox", {{10, 10}}, false, true},
                      SurfaceCase{"StripRightOfTheBox", {{600, 30}}, false, true},
                      SurfaceCase{"LastRowAboveTheBody", {{100, 34}}, false, true},
                      SurfaceCase{"TwiceHidesAgain", {{10, 10}, {650, 5}}, false, false},
                      SurfaceCase{"DoubleClickCountsOnce", {{10, 10}}, true, true},
                      SurfaceCase{"OnTheSearchBox", {{300, 15}}, false, false},
                      SurfaceCase{"OnTheBodysMargin", {{4, 100}}, false, false},
                      SurfaceCase{"OnTheResults", {{300, 200}}, false, false},
                      // Shown, then a click on the panel's background beside the check box.
                      SurfaceCase{"OnThePanelsBackground", {{10, 10}, {600, 110}}, false, true}),
    [](const ::testing::TestParamInfo<SurfaceCase>& row) { return std::string(row.param.name); });

struct MarkCase {
    const char* name;
    std::u16string_view item;
    int x, y; // within the item's cell
    bool toggles;
    std::vector<std::u16string> lines;
};
class Win32CheckListTest : public Win32WindowTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(Win32CheckListTest, PressOnTheBoxTogglesOnTheNameSelects)
{
    const MarkCase& c = GetParam();
    Type(u"cat");
    ClickAt({10, 10});
    lookUps_ = 0;
    ClickAt(ClassPoint(c.item, c.x, c.y));
    const int i = ClassIndex(c.item);
    EXPECT_EQ(window_->Classes().Checked(i), !c.toggles);
    EXPECT_EQ(window_->Classes().Selected(), i);
    EXPECT_EQ(lookUps_, c.toggles ? 1 : 0);
    EXPECT_EQ(Lines(window_->Memo1), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Presses, Win32CheckListTest,
    ::testing::Values(MarkCase{"NounsBox", u"Noun", 6, 6, true, {u"Verb: to hoist an anchor"}},
                      MarkCase{"VerbsBox", u"Verb", 2, 2, true, {u"Noun: a small feline"}},
                      MarkCase{"ClassNotInTheResults", u"Adverb", 7, 10, true,
                               {u"Noun: a small feline", u"Verb: to hoist an anchor"}},
                      MarkCase{"NounsNameOnlySelects", u"Noun", 40, 6, false,
                               {u"Noun: a small feline", u"Verb: to hoist an anchor"}}),
    [](const ::testing::TestParamInfo<MarkCase>& row) { return std::string(row.param.name); });

TEST_F(Win32WindowTest, PressBelowTheLastItemTogglesNothing)
{
    ClickAt({10, 10});
    lookUps_ = 0;
    ClickAt(ClassPoint(u"Verb", 5, 13 + 5)); // the third column's empty fourth row
    EXPECT_EQ(lookUps_, 0);
    for (int i = 0; i < window_->Classes().Count(); ++i)
        EXPECT_TRUE(window_->Classes().Checked(i)) << i;
}

TEST_F(Win32WindowTest, SpaceBarTogglesTheSelectedItem)
{
    Type(u"cat");
    ClickAt({10, 10});
    lookUps_ = 0;
    SendMessageW(window_->clbClasses, WM_CHAR, L' ', 1); // nothing selected yet
    EXPECT_EQ(lookUps_, 0);
    ClickAt(ClassPoint(u"Noun", 40, 6));
    SendMessageW(window_->clbClasses, WM_CHAR, L' ', 1);
    EXPECT_FALSE(window_->Classes().Checked(ClassIndex(u"Noun")));
    EXPECT_EQ(Lines(window_->Memo1), (std::vector<std::u16string>{u"Verb: to hoist an anchor"}));
    SendMessageW(window_->clbClasses, WM_KEYDOWN, VK_DOWN, 1); // Numeral
    SendMessageW(window_->clbClasses, WM_CHAR, L' ', 1);
    SendMessageW(window_->clbClasses, WM_CHAR, L' ', 1);
    EXPECT_EQ(lookUps_, 3);
    EXPECT_TRUE(window_->Classes().Checked(ClassIndex(u"Numeral")));
}

TEST_F(Win32WindowTest, CaseSensitivitySwitchLooksUpTheCurrentText)
{
    Type(u"cAT");
    EXPECT_TRUE(Lines(window_->Memo1).empty());
    ClickAt({10, 10});
    const Rect box = ClientBounds(window_->cbCaseSense, window_->Handle);
    ClickAt({box.Left + 40, box.Top + 8}); // on the caption
    EXPECT_EQ(SendMessageW(window_->cbCaseSense, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(lookUps_, 4);
    EXPECT_EQ(Lines(window_->Memo1).size(), 4u);
}

TEST_F(Win32WindowTest, TabOrderFollowsThePanel)
{
    EXPECT_EQ(GetNextDlgTabItem(window_->Handle, window_->Edit1, FALSE), window_->Memo1);
    EXPECT_EQ(GetNextDlgTabItem(window_->Handle, window_->Memo1, FALSE), window_->Edit1);
    ClickAt({10, 10});
    EXPECT_EQ(GetNextDlgTabItem(window_->Handle, window_->Memo1, FALSE), window_->clbClasses);
    EXPECT_EQ(GetNextDlgTabItem(window_->Handle, window_->clbClasses, FALSE), window_->cbCaseSense);
    EXPECT_EQ(GetNextDlgTabItem(window_->Handle, window_->cbCaseSense, FALSE), window_->Edit1);
}

struct FailureCase {
    const char* name;
    std::exception_ptr failure;
    std::vector<std::wstring> boxes;
};
class Win32FailureTest : public Win32WindowTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(Win32FailureTest, ReportedOnceAndTheWindowGoesOn)
{
    Type(u"ca");
    fail_ = true;
    failure_ = GetParam().failure;
    {
        BoxWatcher watcher;
        Type(u"t");
    }
    EXPECT_EQ(BoxWatcher::Texts(), GetParam().boxes);
    EXPECT_EQ(WindowText(window_->Memo1), u""); // cleared before the scan failed
    EXPECT_TRUE(IsWindow(window_->Handle));
    fail_ = false;
    // Coming back from the box selects the search text; the caret goes after it again.
    SendMessageW(window_->Edit1, EM_SETSEL, 3, 3);
    SendMessageW(window_->Edit1, WM_CHAR, VK_BACK, 1);
    Type(u"t");
    EXPECT_EQ(Lines(window_->Memo1).size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, Win32FailureTest,
    ::testing::Values(FailureCase{"OwnException", std::make_exception_ptr(Exception(u"Disk full")), {L"Disk full."}},
                      FailureCase{"OutOfMemory", std::make_exception_ptr(std::bad_alloc()), {L"Out of memory."}},
                      FailureCase{"AbortIsSilent", std::make_exception_ptr(EAbort(u"quiet")), {}}),
    [](const ::testing::TestParamInfo<FailureCase>& row) { return std::string(row.param.name); });

// Where the focus was as the panel hid: the control clicked in the panel.
struct HiddenFocusCase {
    const char* name;
    bool onTheSwitch; // else a class item's name
    bool byKey;       // the panel hidden by its key, else by a click on the surface
};
class Win32HiddenFocusTest : public Win32WindowTest, public ::testing::WithParamInterface<HiddenFocusCase> {};

// Regression: the focus stayed on the hidden control, so the keys went on to it (a space cleared
// the hidden "Noun" mark), and under wine the message loop then spun in IsDialogMessageW.
TEST_P(Win32HiddenFocusTest, HidingThePanelMovesTheFocusToTheSearchBox)
{
    Type(u"cat");
    ClickAt({10, 10});
    if (GetParam().onTheSwitch) {
        SetFocus(window_->cbCaseSense); // as a press on it does; the press itself would toggle
    } else {
        ClickAt(ClassPoint(u"Noun", 40, 6));
        ASSERT_EQ(window_->Classes().Selected(), ClassIndex(u"Noun"));
    }
    ASSERT_TRUE(IsChild(window_->pn, GetFocus()));
    const int lookUps = lookUps_;
    if (GetParam().byKey)
        PressAtFocus(VK_F2);
    else
        ClickAt({10, 10});
    ASSERT_FALSE(PanelShown());
    ASSERT_EQ(GetFocus(), window_->Edit1); // before any key goes through the loop
    EXPECT_EQ(Edit1Selection(), (std::pair<DWORD, DWORD>{0, 3}));
    EXPECT_EQ(lookUps_, lookUps);

    TypeAtFocus(u" d");
    EXPECT_EQ(WindowText(window_->Edit1), u" d"); // the selected "cat" replaced
    EXPECT_TRUE(AllClassesChecked());
    EXPECT_EQ(SendMessageW(window_->cbCaseSense, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(lookUps_, lookUps + 2);
    TypeAtFocus(u"\b\bdog");
    EXPECT_EQ(Lines(window_->Memo1), (std::vector<std::u16string>{u"Noun: a canine"}));
}

INSTANTIATE_TEST_SUITE_P(Controls, Win32HiddenFocusTest,
                         ::testing::Values(HiddenFocusCase{"ClassItemByClick", false, false},
                                           HiddenFocusCase{"ClassItemByKey", false, true},
                                           HiddenFocusCase{"SwitchByClick", true, false},
                                           HiddenFocusCase{"SwitchByKey", true, true}),
                         [](const ::testing::TestParamInfo<HiddenFocusCase>& row) {
                             return std::string(row.param.name);
                         });

TEST_F(Win32WindowTest, F2TogglesThePanelWhereverTheFocusIs)
{
    Type(u"cat");
    const std::u16string results = WindowText(window_->Memo1);
    const int lookUps = lookUps_;
    PressAtFocus(VK_F2);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(GetFocus(), window_->Edit1); // showing leaves the focus where it is
    EXPECT_EQ(ClientBounds(window_->Memo1, window_->bodyPn).Top, 89);
    PressAtFocus(VK_F2, true); // the key held down toggles once
    EXPECT_TRUE(PanelShown());
    for (HWND focus : {window_->Memo1, window_->clbClasses, window_->cbCaseSense}) {
        SetFocus(focus);
        PressAtFocus(VK_F2);
        EXPECT_FALSE(PanelShown());
        PressAtFocus(VK_F2);
        EXPECT_TRUE(PanelShown());
    }
    EXPECT_EQ(WindowText(window_->Edit1), u"cat"); // no edit box takes the key
    EXPECT_EQ(WindowText(window_->Memo1), results);
    EXPECT_EQ(lookUps_, lookUps);
    EXPECT_TRUE(AllClassesChecked());
}

// A second top-level window that takes the activation away from the main window.
class OtherWindow {
public:
    OtherWindow()
        : handle_(CreateWindowExW(0, WC_STATICW, L"Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 700, 0, 200,
                                  100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr))
    {
    }
    ~OtherWindow() { DestroyWindow(handle_); }
    OtherWindow(const OtherWindow&) = delete;
    OtherWindow& operator=(const OtherWindow&) = delete;
    HWND Handle() const { return handle_; }

private:
    HWND handle_;
};

// Edit1 selects its whole text when it gets the focus other than by a press of the mouse on it:
// also when the window becomes active again and hands it the focus back.
TEST_F(Win32WindowTest, ReactivationSelectsTheSearchText)
{
    Type(u"cat");
    SendMessageW(window_->Edit1, EM_SETSEL, 3, 3); // the caret after the text, as typing leaves it
    {
        OtherWindow other;
        SetForegroundWindow(other.Handle());
        ASSERT_EQ(GetForegroundWindow(), other.Handle());
        ASSERT_NE(GetFocus(), window_->Edit1);
        SetForegroundWindow(window_->Handle);
    }
    ASSERT_EQ(GetForegroundWindow(), window_->Handle);
    EXPECT_EQ(GetFocus(), window_->Edit1);
    EXPECT_EQ(Edit1Selection(), (std::pair<DWORD, DWORD>{0, 3}));
}

TEST_F(Win32WindowTest, ReactivationGivesBackTheFocusUnlessItsControlHasBeenHidden)
{
    Type(u"cat");
    ClickAt({10, 10});
    SetFocus(window_->Memo1);
    {
        OtherWindow other;
        SetForegroundWindow(other.Handle());
        SetForegroundWindow(window_->Handle);
    }
    EXPECT_EQ(GetFocus(), window_->Memo1);

    ClickAt(ClassPoint(u"Noun", 40, 6));
    ASSERT_EQ(GetFocus(), window_->clbClasses);
    {
        OtherWindow other;
        SetForegroundWindow(other.Handle());
        window_->Button1Click(window_->Handle); // hidden while another window is active
        SetForegroundWindow(window_->Handle);
    }
    ASSERT_FALSE(PanelShown());
    EXPECT_EQ(GetFocus(), window_->Edit1);
    EXPECT_EQ(Edit1Selection(), (std::pair<DWORD, DWORD>{0, 3}));
    TypeAtFocus(u" ");
    EXPECT_TRUE(AllClassesChecked());
}

// How many times the colour changes down the left and the right edge of an item's text area, in
// the list's client area: a dotted focus rectangle makes many changes, plain ground none (the
// names keep clear of both edges).
int FocusDots(HWND list, int index)
{
    const int left = (index / 4) * 153 + 16, right = (index / 4) * 153 + 152, top = (index % 4) * 13;
    UpdateWindow(list);
    const HDC dc = GetDC(list);
    int changes = 0;
    for (int x : {left, right})
        for (int y = top; y < top + 12; ++y)
            changes += GetPixel(dc, x, y) != GetPixel(dc, x, y + 1);
    ReleaseDC(list, dc);
    return changes;
}

TEST_F(Win32WindowTest, TheCheckListShowsWhereTheFocusIs)
{
    ClickAt({10, 10});
    const HWND list = window_->clbClasses;
    EXPECT_EQ(FocusDots(list, 0), 0); // the search box has the focus
    // Tab from the results area, as the dialog manager moves it.
    SetFocus(window_->Memo1);
    PressAtFocus(VK_TAB);
    ASSERT_EQ(GetFocus(), list);
    ASSERT_EQ(window_->Classes().Selected(), -1);
    EXPECT_GE(FocusDots(list, 0), 8) << "nothing selected: the first item is framed";
    EXPECT_EQ(FocusDots(list, 1), 0);

    // Wine keeps no UI state (WM_QUERYUISTATE answers 0 whatever WM_UPDATEUISTATE said), so
    // the list is told the state that Windows would keep after each update.
    static LRESULT uiState = 0;
    const auto answerUiState = [](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                  DWORD_PTR) -> LRESULT {
        return msg == WM_QUERYUISTATE ? uiState : DefSubclassProc(hwnd, msg, wParam, lParam);
    };
    SetWindowSubclass(list, answerUiState, 99, 0);
    uiState = UISF_HIDEFOCUS;
    SendMessageW(list, WM_UPDATEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS), 0);
    EXPECT_EQ(FocusDots(list, 0), 0) << "the cue hidden, as Windows' own controls hide it";
    uiState = 0;
    SendMessageW(list, WM_UPDATEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    EXPECT_GE(FocusDots(list, 0), 8);
    RemoveWindowSubclass(list, answerUiState, 99);

    PressAtFocus(VK_DOWN); // selects the framed first item
    PressAtFocus(VK_DOWN);
    ASSERT_EQ(window_->Classes().Selected(), 1);
    EXPECT_EQ(FocusDots(list, 0), 0);
    EXPECT_GE(FocusDots(list, 1), 8);
    SetFocus(window_->Edit1);
    EXPECT_EQ(FocusDots(list, 1), 0);
}

// The name and the description of an object as Microsoft Active Accessibility gives them.
std::wstring AccessibleText(HWND window, HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*))
{
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, DWORD(OBJID_CLIENT), IID_IAccessible,
                                          reinterpret_cast<void**>(&object))))
        return L"(no object)";
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR text = nullptr;
    std::wstring result;
    if (SUCCEEDED((object->*get)(self, &text)) && text)
        result = text;
    SysFreeString(text);
    object->Release();
    return result;
}

TEST_F(Win32WindowTest, TheEditBoxesAreNamedForAssistiveTechnologies)
{
    EXPECT_EQ(AccessibleText(window_->Edit1, &IAccessible::get_accName), L"Search");
    EXPECT_EQ(AccessibleText(window_->Memo1, &IAccessible::get_accName), L"Results");
}

TEST_F(Win32WindowTest, TheWindowsDescriptionNamesThePanelsKey)
{
    // Wine's oleacc has no annotation services (SetHwndPropStr answers E_NOTIMPL): there the
    // names come from the hidden labels, and the window's description cannot be reached.
    const std::wstring description = AccessibleText(window_->Handle, &IAccessible::get_accDescription);
    if (description.empty())
        GTEST_SKIP() << "no annotation services: the window's description is not reachable";
    EXPECT_EQ(description, std::wstring(WindowDescription.begin(), WindowDescription.end()));
}

// ---- The check list as assistive technologies see it (Microsoft Active Accessibility) ----
//
// The object is fetched as a screen reader does, through AccessibleObjectFromWindow, which sends
// WM_GETOBJECT and unmarshals what LresultFromObject made of the answer; here, in the window's
// own thread. The announcements are caught with an out-of-context WinEvent hook, delivered as
// this thread pumps. Where wine's oleacc answers otherwise than Windows, the case says so.

VARIANT Child(LONG id)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

LONG ChildOf(std::u16string_view name) { return ClassIndex(name) + 1; }

// A WinEvent delivered out of context: queued for this thread and handed over while it pumps.
struct WinEvent {
    DWORD event;
    LONG child;
    bool operator==(const WinEvent&) const = default;
};

class Win32CheckListAccessibilityTest : public Win32WindowTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
        Win32WindowTest::SetUp();
        ASSERT_EQ(AccessibleObjectFromWindow(window_->clbClasses, DWORD(OBJID_CLIENT), __uuidof(IAccessible),
                                             reinterpret_cast<void**>(&list_)),
                  S_OK);
        ASSERT_NE(list_, nullptr);
    }
    void TearDown() override
    {
        if (hook_)
            UnhookWinEvent(hook_);
        if (list_)
            list_->Release();
        Win32WindowTest::TearDown();
        CoUninitialize();
    }

    static void Pump()
    {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }

    std::wstring Name(LONG child)
    {
        BSTR name = nullptr;
        EXPECT_EQ(list_->get_accName(Child(child), &name), S_OK) << child;
        std::wstring text = name ? std::wstring(name, SysStringLen(name)) : L"";
        SysFreeString(name);
        return text;
    }
    std::wstring DefaultAction(LONG child)
    {
        BSTR action = nullptr;
        list_->get_accDefaultAction(Child(child), &action);
        std::wstring text = action ? std::wstring(action, SysStringLen(action)) : L"";
        SysFreeString(action);
        return text;
    }
    LONG Role(LONG child)
    {
        VARIANT role;
        EXPECT_EQ(list_->get_accRole(Child(child), &role), S_OK) << child;
        return role.vt == VT_I4 ? role.lVal : -1;
    }
    LONG State(LONG child)
    {
        VARIANT state;
        EXPECT_EQ(list_->get_accState(Child(child), &state), S_OK) << child;
        return state.vt == VT_I4 ? state.lVal : -1;
    }
    // VT_EMPTY as -1.
    static LONG Id(const VARIANT& v) { return v.vt == VT_I4 ? v.lVal : -1; }

    void RecordEvents()
    {
        Events().clear();
        hook_ = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_STATECHANGE, nullptr, &Record,
                                GetCurrentProcessId(), GetCurrentThreadId(), WINEVENT_OUTOFCONTEXT);
        ASSERT_NE(hook_, nullptr);
        Pump(); // what came before
        Events().clear();
    }
    static std::vector<WinEvent>& Events()
    {
        static std::vector<WinEvent> events;
        return events;
    }
    // The check list's own events, without the window manager's for whole windows.
    std::vector<WinEvent> ListEvents()
    {
        Pump();
        std::vector<WinEvent> events;
        for (const WinEvent& e : Events())
            if (e.child != CHILDID_SELF)
                events.push_back(e);
        return events;
    }

    IAccessible* list_ = nullptr;
    HWINEVENTHOOK hook_ = nullptr;

private:
    static void CALLBACK Record(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD, DWORD)
    {
        wchar_t name[64] = {};
        if (object == OBJID_CLIENT && GetClassNameW(hwnd, name, 64) && std::wstring_view(name) == CheckListClassName)
            Events().push_back({event, child});
    }
};

TEST_F(Win32CheckListAccessibilityTest, AListOfElevenCheckBoxesInListOrder)
{
    LONG count = 0;
    ASSERT_EQ(list_->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 11);
    EXPECT_EQ(Role(CHILDID_SELF), ROLE_SYSTEM_LIST);
    EXPECT_EQ(Name(CHILDID_SELF), L"Word classes");
    // Hidden with the options panel at start, shown by a click on the surface.
    EXPECT_TRUE(State(CHILDID_SELF) & STATE_SYSTEM_INVISIBLE);
    ClickAt({10, 10});
    EXPECT_FALSE(State(CHILDID_SELF) & STATE_SYSTEM_INVISIBLE);
    for (LONG child = 1; child <= 11; ++child) {
        const std::u16string_view name = WordClassNames[std::size_t(child - 1)];
        EXPECT_EQ(Name(child), std::wstring(name.begin(), name.end()));
        EXPECT_EQ(Role(child), ROLE_SYSTEM_CHECKBUTTON) << child;
        EXPECT_EQ(State(child), STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_CHECKED) << child;
        EXPECT_EQ(DefaultAction(child), L"Uncheck") << child;
        IDispatch* element = reinterpret_cast<IDispatch*>(1);
        EXPECT_EQ(list_->get_accChild(Child(child), &element), S_FALSE) << child; // a simple element
        EXPECT_EQ(element, nullptr);
    }
    BSTR name = nullptr;
    EXPECT_EQ(list_->get_accName(Child(-1), &name), E_INVALIDARG);
    EXPECT_EQ(list_->get_accName(Child(12), &name), E_INVALIDARG);
    EXPECT_EQ(name, nullptr);
    // The other objects of the list's window stay Windows' own.
    IAccessible* frame = nullptr;
    ASSERT_EQ(AccessibleObjectFromWindow(window_->clbClasses, DWORD(OBJID_WINDOW), __uuidof(IAccessible),
                                         reinterpret_cast<void**>(&frame)),
              S_OK);
    IUnknown *frameIdentity = nullptr, *listIdentity = nullptr;
    frame->QueryInterface(__uuidof(IUnknown), reinterpret_cast<void**>(&frameIdentity));
    list_->QueryInterface(__uuidof(IUnknown), reinterpret_cast<void**>(&listIdentity));
    EXPECT_NE(frameIdentity, listIdentity);
    frameIdentity->Release();
    listIdentity->Release();
    VARIANT role;
    // Windows names the window object's role; wine 8's window object does not implement it.
    if (const HRESULT hr = frame->get_accRole(Child(CHILDID_SELF), &role); hr != E_NOTIMPL) {
        EXPECT_EQ(hr, S_OK);
        EXPECT_EQ(Id(role), ROLE_SYSTEM_WINDOW);
    }
    frame->Release();
}

TEST_F(Win32CheckListAccessibilityTest, DefaultActionTogglesTheMarkAndLooksUpAsAPressDoes)
{
    Type(u"cat");
    ClickAt({10, 10});
    lookUps_ = 0;
    RecordEvents();
    const LONG noun = ChildOf(u"Noun");
    EXPECT_EQ(list_->accDoDefaultAction(Child(noun)), S_OK);
    // Posted, so that a screen reader's call returns before the look-up runs.
    EXPECT_EQ(lookUps_, 0);
    Pump();
    EXPECT_FALSE(window_->Classes().Checked(noun - 1));
    EXPECT_FALSE(State(noun) & STATE_SYSTEM_CHECKED);
    EXPECT_EQ(DefaultAction(noun), L"Check");
    EXPECT_EQ(lookUps_, 1);
    EXPECT_EQ(Lines(window_->Memo1), (std::vector<std::u16string>{u"Verb: to hoist an anchor"}));
    EXPECT_EQ(ListEvents(), (std::vector<WinEvent>{{EVENT_OBJECT_STATECHANGE, noun}}));

    EXPECT_EQ(list_->accDoDefaultAction(Child(noun)), S_OK);
    Pump();
    EXPECT_TRUE(State(noun) & STATE_SYSTEM_CHECKED);
    EXPECT_EQ(lookUps_, 2);
    EXPECT_EQ(Lines(window_->Memo1).size(), 2u);
    // The list itself has no action, and a child past the last is no child.
    EXPECT_EQ(list_->accDoDefaultAction(Child(CHILDID_SELF)), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(list_->accDoDefaultAction(Child(12)), E_INVALIDARG);
    Pump();
    EXPECT_EQ(lookUps_, 2);
}

TEST_F(Win32CheckListAccessibilityTest, AMarkToggledByThePointerOrTheKeyboardIsAnnounced)
{
    ClickAt({10, 10});
    RecordEvents();
    ClickAt(ClassPoint(u"Verb", 6, 6)); // on its box: selects it and toggles its mark
    const LONG verb = ChildOf(u"Verb");
    EXPECT_EQ(ListEvents(), (std::vector<WinEvent>{{EVENT_OBJECT_SELECTION, verb},
                                                   {EVENT_OBJECT_FOCUS, verb},
                                                   {EVENT_OBJECT_STATECHANGE, verb}}));
    Events().clear();
    SendMessageW(window_->clbClasses, WM_CHAR, L' ', 1);
    EXPECT_EQ(ListEvents(), (std::vector<WinEvent>{{EVENT_OBJECT_STATECHANGE, verb}}));
}

TEST_F(Win32CheckListAccessibilityTest, SelectionAndFocusFollowTheKeyboard)
{
    ClickAt({10, 10});
    VARIANT focus, selection;
    EXPECT_EQ(list_->get_accFocus(&focus), S_FALSE); // Edit1 has it
    EXPECT_EQ(list_->get_accSelection(&selection), S_FALSE);
    SetFocus(window_->clbClasses);
    EXPECT_EQ(list_->get_accFocus(&focus), S_OK);
    EXPECT_EQ(Id(focus), CHILDID_SELF); // no item selected yet
    EXPECT_TRUE(State(CHILDID_SELF) & STATE_SYSTEM_FOCUSED);

    RecordEvents();
    SendMessageW(window_->clbClasses, WM_KEYDOWN, VK_DOWN, 1); // the first item
    SendMessageW(window_->clbClasses, WM_KEYDOWN, VK_RIGHT, 1); // the second column's first
    const LONG first = 1, initialism = ChildOf(u"Initialism");
    EXPECT_EQ(ListEvents(), (std::vector<WinEvent>{{EVENT_OBJECT_SELECTION, first},
                                                   {EVENT_OBJECT_FOCUS, first},
                                                   {EVENT_OBJECT_SELECTION, initialism},
                                                   {EVENT_OBJECT_FOCUS, initialism}}));
    EXPECT_EQ(list_->get_accFocus(&focus), S_OK);
    EXPECT_EQ(Id(focus), initialism);
    EXPECT_EQ(list_->get_accSelection(&selection), S_OK);
    EXPECT_EQ(Id(selection), initialism);
    EXPECT_EQ(State(initialism) & (STATE_SYSTEM_SELECTED | STATE_SYSTEM_FOCUSED),
              STATE_SYSTEM_SELECTED | STATE_SYSTEM_FOCUSED);
    EXPECT_FALSE(State(first) & STATE_SYSTEM_SELECTED);

    // A screen reader moves the selection itself; no mark changes and nothing is looked up.
    lookUps_ = 0;
    const LONG verb = ChildOf(u"Verb");
    EXPECT_EQ(list_->accSelect(SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION, Child(verb)), S_OK);
    EXPECT_EQ(window_->Classes().Selected(), verb - 1);
    EXPECT_EQ(GetFocus(), window_->clbClasses);
    EXPECT_EQ(list_->accSelect(SELFLAG_ADDSELECTION, Child(first)), E_INVALIDARG); // one at most
    EXPECT_EQ(window_->Classes().Selected(), verb - 1);
    EXPECT_EQ(lookUps_, 0);
    EXPECT_TRUE(window_->Classes().Checked(verb - 1));
}

TEST_F(Win32CheckListAccessibilityTest, AHiddenListTakesNoFocus)
{
    // The options panel is hidden: the focus stays where it is.
    EXPECT_EQ(list_->accSelect(SELFLAG_TAKEFOCUS, Child(1)), S_FALSE);
    EXPECT_EQ(GetFocus(), window_->Edit1);
}

TEST_F(Win32CheckListAccessibilityTest, LocationsHitTestingAndNavigationFollowTheColumns)
{
    ClickAt({10, 10});
    const LONG noun = ChildOf(u"Noun");
    LONG left, top, width, height;
    ASSERT_EQ(list_->accLocation(&left, &top, &width, &height, Child(noun)), S_OK);
    POINT corner{0, 0}; // the list's inner area, as in ClassPoint
    ClientToScreen(window_->clbClasses, &corner);
    EXPECT_EQ(left, corner.x + 153);
    EXPECT_EQ(top, corner.y + 2 * 13);
    EXPECT_EQ(width, 153);
    EXPECT_EQ(height, 13);

    VARIANT hit;
    ASSERT_EQ(list_->accHitTest(left + 40, top + 6, &hit), S_OK);
    EXPECT_EQ(Id(hit), noun);
    ASSERT_EQ(list_->accHitTest(corner.x + 2 * 153 + 5, corner.y + 3 * 13 + 5, &hit), S_OK);
    EXPECT_EQ(Id(hit), CHILDID_SELF); // the third column's empty fourth row
    EXPECT_EQ(list_->accHitTest(corner.x - 30, corner.y, &hit), S_FALSE);

    struct Step {
        std::u16string_view from;
        LONG direction;
        LONG to; // -1: none
    };
    const Step steps[] = {
        {u"Conjunction", NAVDIR_NEXT, ChildOf(u"Initialism")},
        {u"Abbreviation", NAVDIR_PREVIOUS, -1},
        {u"Verb", NAVDIR_NEXT, -1},
        {u"Adjective", NAVDIR_RIGHT, ChildOf(u"Interjection")},
        {u"Numeral", NAVDIR_RIGHT, -1}, // the third column has three items
        {u"Preposition", NAVDIR_LEFT, ChildOf(u"Initialism")},
        {u"Conjunction", NAVDIR_DOWN, -1},
        {u"Noun", NAVDIR_UP, ChildOf(u"Interjection")},
    };
    for (const Step& step : steps) {
        VARIANT end;
        const HRESULT hr = list_->accNavigate(step.direction, Child(ChildOf(step.from)), &end);
        EXPECT_EQ(hr, step.to < 0 ? S_FALSE : S_OK) << step.direction;
        EXPECT_EQ(Id(end), step.to) << step.direction;
    }
    VARIANT end;
    EXPECT_EQ(list_->accNavigate(NAVDIR_FIRSTCHILD, Child(CHILDID_SELF), &end), S_OK);
    EXPECT_EQ(Id(end), 1);
    EXPECT_EQ(list_->accNavigate(NAVDIR_LASTCHILD, Child(CHILDID_SELF), &end), S_OK);
    EXPECT_EQ(Id(end), 11);
}

TEST_F(Win32CheckListAccessibilityTest, AnObjectKeptPastTheWindowAnswersDisconnected)
{
    window_.reset(); // a screen reader may still hold the object
    LONG count = 7;
    EXPECT_EQ(list_->get_accChildCount(&count), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(list_->accDoDefaultAction(Child(1)), CO_E_OBJNOTCONNECTED);
    BSTR name = nullptr;
    EXPECT_EQ(list_->get_accName(Child(1), &name), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(name, nullptr);
}

} // namespace
} // namespace lexorin::win32
