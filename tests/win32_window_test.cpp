// The Win32 main window in-process: real messages to the real controls (characters to Edit1,
// presses of the left button wherever a point lands, resizing) and Memo1 read back as text.
// Needs a display; under wine, an X server such as Xvfb.
#include "Controls.h"
#include "Dictionary.h"
#include "ErrorReport.h"
#include "Exceptions.h"
#include "TempDir.h"
#include "mainFrm.h"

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
        window_ = std::make_unique<TmainFrm>([this](std::u16string_view query, bool caseSensitive,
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

} // namespace
} // namespace lexorin::win32
