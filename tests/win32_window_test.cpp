// The Win32 main window in-process: real messages to the real controls (characters, keys
// through the message loop, presses of the mouse wherever a point lands, resizing) and Memo1
// read back as text: the table of window behaviours, and what Windows adds (the error box, the
// focus cue, accessibility). Needs a display; under wine, an X server such as Xvfb.
#include "Dictionary.h"
#include "DictionaryLoad.h"
#include "Exceptions.h"
#include "TempDir.h"
#include "WaitableReady.h"
#include "WindowBehaviours.h"
#include "win32/Controls.h"
#include "win32/ErrorReport.h"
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

using behaviours::ClassIndex;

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
public:
    void SetUp() override
    {
        SetErrorBoxCaption(L"Lexorin");
        window_ = std::make_unique<TmainFrm>(&load_, [this](std::u16string_view query, bool caseSensitive,
                                                    const WordClassList& classes, const DictionaryTable& table) {
            ++lookUps_;
            if (fail_)
                std::rethrow_exception(failure_);
            return LookUpLines(query, caseSensitive, classes, table);
        });
        window_->FormCreate(window_->Handle);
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

    // A press and release of a mouse button at a point of the client area, delivered to
    // whichever visible window lies there, as the mouse would. A double click's second press
    // comes as WM_LBUTTONDBLCLK only to a window whose class asks for it.
    void ClickAt(Point at, bool doubleClick = false, bool rightButton = false)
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
        const UINT down = rightButton ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
        const UINT up = rightButton ? WM_RBUTTONUP : WM_LBUTTONUP;
        SendMessageW(target, down, rightButton ? MK_RBUTTON : MK_LBUTTON, where);
        SendMessageW(target, up, 0, where);
        if (doubleClick) {
            const bool wantsDoubleClicks = GetClassLongPtrW(target, GCL_STYLE) & CS_DBLCLKS;
            SendMessageW(target, wantsDoubleClicks ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, MK_LBUTTON, where);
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
    // The data file, written before the load begun for the window reads it.
    const std::filesystem::path data_ = dir_.Write("en.dat", behaviours::SampleData);
    DictionaryLoad load_{ExecutableLocation{0, dir_.Path() / ""}};
    std::unique_ptr<TmainFrm> window_;
    int lookUps_ = 0;
    bool fail_ = false;
    std::exception_ptr failure_;
};

// What the table leaves to the toolkit: the frame, the captions, the styles, the glass.
TEST_F(Win32WindowTest, InitialState)
{
    RECT client;
    GetClientRect(window_->Handle, &client);
    EXPECT_EQ(client.right, 669);
    EXPECT_EQ(client.bottom, 425);
    EXPECT_EQ(WindowText(window_->Handle), u"Lexorin");
    EXPECT_EQ(WindowText(window_->cbCaseSense), u"Case-Sensitivity");
    // The band is glass exactly while the desktop composes; wine 8 reports no composition, so
    // there the glass path is not exercised and the band is plain button face.
    BOOL composition = FALSE;
    EXPECT_EQ(window_->Glass(), SUCCEEDED(DwmIsCompositionEnabled(&composition)) && composition);
    const LONG_PTR memoStyle = GetWindowLongPtrW(window_->Memo1, GWL_STYLE);
    EXPECT_TRUE(memoStyle & ES_READONLY);
    EXPECT_FALSE(memoStyle & (WS_VSCROLL | WS_HSCROLL));
}

// The window's first paint lets the load begun at entry cut its lines, with no look-up asking.
TEST_F(Win32WindowTest, FirstPaintLetsTheLoadCut)
{
    bool cut = false;
    for (int i = 0; i < 2000 && !cut; ++i) {
        Pump();
        cut = lexorin::testing::Ready(load_.Finished(), 5);
    }
    EXPECT_TRUE(cut);
    EXPECT_EQ(Dictionary.Words.Length(), 0); // cut, not taken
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

// The table's steps as messages to the real window: characters and keys posted to whatever
// has the focus and handled by the message loop with the dialog manager, mouse presses sent to
// whatever lies under the point.
class Win32Driver final : public behaviours::WindowDriver {
public:
    explicit Win32Driver(Win32WindowTest& test) : t_(test), w_(*test.window_) {}

    void Type(std::u16string_view text) override
    {
        for (char16_t c : text) {
            if (c == u' ' && GetFocus() == w_.cbCaseSense)
                t_.PressAtFocus(VK_SPACE); // a button toggles on the key, not the character
            else
                t_.TypeAtFocus(std::u16string_view(&c, 1));
        }
    }
    void Click(Point at, bool rightButton, bool doubleClick) override { t_.ClickAt(at, doubleClick, rightButton); }
    void PressClass(int index, bool onBox, bool doubleClick) override
    {
        t_.ClickAt(t_.ClassPoint(WordClassNames[std::size_t(index)], onBox ? 6 : 40, 6), doubleClick);
    }
    void PressEmptyCell() override { t_.ClickAt(t_.ClassPoint(u"Verb", 5, 13 + 5)); } // below the last item
    void ClickCaseSwitch() override
    {
        const Rect box = ClientBounds(w_.cbCaseSense, w_.Handle);
        t_.ClickAt({box.Left + 40, box.Top + 8}); // on the caption
    }
    void KeyDown() override { t_.PressAtFocus(VK_DOWN); }
    void Tab() override { t_.PressAtFocus(VK_TAB); }
    void PanelKey(bool repeated) override { t_.PressAtFocus(VK_F2, repeated); }
    void Focus(behaviours::Control control) override { SetFocus(behaviours::ControlOf<HWND>(w_, control)); }
    void Reactivate() override
    {
        OtherWindow other;
        SetForegroundWindow(other.Handle());
        SetForegroundWindow(w_.Handle);
    }
    void Resize(int width, int height) override { t_.SetClientSize(width, height); }
    void Minimise() override { ShowWindow(w_.Handle, SW_MINIMIZE); }
    void Restore() override { ShowWindow(w_.Handle, SW_RESTORE); }
    void Maximise() override { ShowWindow(w_.Handle, SW_MAXIMIZE); }
    void FormCreate() override { w_.FormCreate(w_.Handle); }

    std::vector<std::u16string> Lines() override { return win32::Lines(w_.Memo1); }
    int LookUps() override { return t_.lookUps_; }
    bool PanelShown() override { return t_.PanelShown(); }
    behaviours::Control Focused() override
    {
        using behaviours::Control;
        for (Control c : {Control::SearchBox, Control::Results, Control::ClassList, Control::CaseSwitch})
            if (GetFocus() == behaviours::ControlOf<HWND>(w_, c))
                return c;
        return Control::None;
    }
    std::u16string SearchText() override { return WindowText(w_.Edit1); }
    std::u16string SearchSelection() override
    {
        const auto [start, end] = t_.Edit1Selection();
        return WindowText(w_.Edit1).substr(start, end - start);
    }
    bool Checked(int index) override { return w_.Classes().Checked(index); }
    int SelectedClass() override { return w_.Classes().Selected(); }
    bool CaseSensitive() override { return SendMessageW(w_.cbCaseSense, BM_GETCHECK, 0, 0) == BST_CHECKED; }
    Rect SearchBox() override { return ClientBounds(w_.Edit1, w_.Handle); }
    int ClientWidth() override
    {
        RECT client;
        GetClientRect(w_.Handle, &client);
        return client.right;
    }
    Rect Body() override { return ClientBounds(w_.bodyPn, w_.Handle); }
    Rect Memo() override { return ClientBounds(w_.Memo1, w_.bodyPn); }

private:
    Win32WindowTest& t_;
    TmainFrm& w_;
};

class Win32BehaviourTest : public Win32WindowTest, public ::testing::WithParamInterface<behaviours::Behaviour> {};

TEST_P(Win32BehaviourTest, OnTheWin32Window)
{
    Win32Driver driver(*this);
    const std::vector<std::string> differences = behaviours::Run(GetParam(), driver);
    EXPECT_TRUE(differences.empty()) << ::testing::PrintToString(differences);
}

INSTANTIATE_TEST_SUITE_P(Table, Win32BehaviourTest, ::testing::ValuesIn(behaviours::Behaviours()),
                         behaviours::RowName<::testing::TestParamInfo<behaviours::Behaviour>>);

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
