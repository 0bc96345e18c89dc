#include "win32/mainFrm.h"

#include "win32/Controls.h"
#include "win32/ErrorReport.h"

#include <utility>

#include <commctrl.h>
#include <dwmapi.h>
#include <initguid.h> // defines the annotation GUIDs of oleacc.h here
#include <objbase.h>
#include <oleacc.h>
#include <windowsx.h>

namespace lexorin::win32 {

TmainFrm* mainFrm = nullptr;

namespace {

enum ControlId : int { Edit1Id = 100, bodyPnId, Memo1Id, pnId, clbClassesId, cbCaseSenseId };

constexpr UINT DpiChangedMessage = 0x02E0;            // WM_DPICHANGED
constexpr UINT CompositionChangedMessage = 0x031E;    // WM_DWMCOMPOSITIONCHANGED
constexpr UINT NcRenderingChangedMessage = 0x031F;    // WM_DWMNCRENDERINGCHANGED
// Posted by the first WM_PAINT: it comes once that paint is done.
constexpr UINT PaintedMessage = WM_APP + 1;

const wchar_t* Wide(std::u16string_view text) { return reinterpret_cast<const wchar_t*>(text.data()); }

void Place(HWND control, const Rect& r)
{
    SetWindowPos(control, nullptr, r.Left, r.Top, r.Width, r.Height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

Rect BoundsInParent(HWND control)
{
    RECT r;
    GetWindowRect(control, &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

HFONT DesignedFont(std::u16string_view family, int pixelHeight, int dpi)
{
    return CreateFontW(-ScaleToDpi(pixelHeight, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, std::wstring(family.begin(), family.end()).c_str());
}

// Memo1 takes no Tab: it moves the focus on, and entering it by Tab keeps its selection.
LRESULT CALLBACK MemoSubclass(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    if (msg == WM_GETDLGCODE)
        return DefSubclassProc(hwnd, msg, wParam, lParam) &
               ~(DLGC_WANTTAB | DLGC_WANTALLKEYS | DLGC_WANTMESSAGE | DLGC_HASSETSEL);
    return DefSubclassProc(hwnd, msg, wParam, lParam);
}

// The key that toggles the options panel (TogglesPanel); with Alt it comes as WM_SYSKEYDOWN.
bool IsPanelKey(UINT msg, WPARAM wParam, LPARAM lParam)
{
    constexpr LPARAM Repeated = LPARAM(1) << 30;
    return msg == WM_KEYDOWN && TogglesPanel({.Pressed = wParam == VK_F2 ? Key::F2 : Key::Other,
                                              .Shift = GetKeyState(VK_SHIFT) < 0,
                                              .Control = GetKeyState(VK_CONTROL) < 0,
                                              .Alt = false,
                                              .Repeated = (lParam & Repeated) != 0});
}

// The message loop hands keys to the control that has the focus; the panel's key goes on to the
// window, wherever the focus is.
LRESULT CALLBACK WindowKeysSubclass(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    if (IsPanelKey(msg, wParam, lParam))
        return SendMessageW(GetAncestor(hwnd, GA_ROOT), msg, wParam, lParam);
    return DefSubclassProc(hwnd, msg, wParam, lParam);
}

// An invisible label just before a control: Microsoft Active Accessibility names an edit control
// after the static text that precedes it, where the control carries no name of its own.
void CreateHiddenLabel(HWND parent, std::u16string_view text)
{
    CreateWindowExW(0, WC_STATICW, std::wstring(text.begin(), text.end()).c_str(),
                    WS_CHILD | SS_LEFT | SS_NOPREFIX, 0, 0, 0, 0, parent, nullptr,
                    GetModuleHandleW(nullptr), nullptr);
}

void RegisterWindowClass(HINSTANCE instance, WNDPROC procedure)
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = procedure;
    wc.hInstance = instance;
    wc.hIcon = LoadIconW(instance, L"MAINICON");
    wc.hIconSm = HICON(LoadImageW(instance, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                  GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = nullptr; // WM_ERASEBKGND paints the button face and the glass band
    wc.lpszClassName = TmainFrm::ClassName;
    RegisterClassExW(&wc);
}

} // namespace

// The names and the description that assistive technologies read for controls that carry none
// of their own, set through the system's annotation services and removed with the window. Where
// the system lacks those services (wine's oleacc), the hidden labels still name the edit boxes.
class AccessibleAnnotations {
public:
    AccessibleAnnotations()
    {
        const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        comInitialized_ = SUCCEEDED(com); // S_FALSE too: every success is balanced
        if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_IAccPropServices, reinterpret_cast<void**>(&services_))))
            services_ = nullptr;
    }
    ~AccessibleAnnotations()
    {
        if (services_) {
            const MSAAPROPID properties[] = {PROPID_ACC_NAME, PROPID_ACC_DESCRIPTION};
            for (HWND window : annotated_)
                services_->ClearHwndProps(window, DWORD(OBJID_CLIENT), CHILDID_SELF, properties, 2);
            services_->Release();
        }
        if (comInitialized_)
            CoUninitialize();
    }
    AccessibleAnnotations(const AccessibleAnnotations&) = delete;
    AccessibleAnnotations& operator=(const AccessibleAnnotations&) = delete;

    void SetName(HWND window, std::u16string_view name) { Set(window, PROPID_ACC_NAME, name); }
    void SetDescription(HWND window, std::u16string_view text) { Set(window, PROPID_ACC_DESCRIPTION, text); }

private:
    void Set(HWND window, const MSAAPROPID& property, std::u16string_view text)
    {
        if (services_ && SUCCEEDED(services_->SetHwndPropStr(window, DWORD(OBJID_CLIENT), CHILDID_SELF,
                                                             property, Wide(std::u16string(text)))))
            annotated_.push_back(window);
    }

    bool comInitialized_ = false;
    IAccPropServices* services_ = nullptr;
    std::vector<HWND> annotated_;
};

std::u16string WindowText(HWND window)
{
    std::wstring text(std::size_t(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(std::size_t(GetWindowTextW(window, text.data(), int(text.size()))));
    return {text.begin(), text.end()};
}

int WindowDpi(HWND window)
{
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFunction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (getDpiForWindow) {
        if (const UINT dpi = getDpiForWindow(window))
            return int(dpi);
    }
    const HDC dc = GetDC(window);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(window, dc);
    return dpi > 0 ? dpi : DesignedDpi;
}

// ---- The controls' state, for the presenter ----

class TmainFrm::View final : public WindowView {
public:
    explicit View(TmainFrm& window) : w_(window) {}

    std::u16string SearchText() const override { return WindowText(w_.Edit1); }
    Rect SearchBoxBounds() const override { return BoundsInParent(w_.Edit1); }
    void MoveSearchBox(int left) override
    {
        SetWindowPos(w_.Edit1, nullptr, left, BoundsInParent(w_.Edit1).Top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    void FocusSearchBox() override { w_.GiveSearchBoxFocus(FocusCause::Program); }

    int ClassCount() const override { return w_.Classes().Count(); }
    std::u16string ClassName(int index) const override
    {
        const std::wstring& name = w_.Classes().Item(index);
        return {name.begin(), name.end()};
    }
    bool ClassChecked(int index) const override { return w_.Classes().Checked(index); }
    void SetClassChecked(int index, bool checked) override { w_.Classes().SetChecked(index, checked); }
    bool CaseSensitive() const override { return SendMessageW(w_.cbCaseSense, BM_GETCHECK, 0, 0) == BST_CHECKED; }

    // The edit control's own line break; its text would end at a NUL, which ResultText shows
    // as a visible stand-in.
    std::u16string_view LineBreak() const override { return u"\r\n"; }
    void ShowResults(const ResultText& text) override
    {
        std::wstring shown(text.Size(), L'\0');
        text.WriteTo(reinterpret_cast<char16_t*>(shown.data()));
        SetWindowTextW(w_.Memo1, shown.c_str());
    }

    bool PanelShown() const override { return w_.PanelShown(); }
    void SetPanelShown(bool shown) override
    {
        ShowWindow(w_.pn, shown ? SW_SHOW : SW_HIDE);
        w_.AlignBody(); // the body re-aligns Memo1 at once
    }
    bool FocusInPanel() const override
    {
        const HWND focus = GetFocus();
        return focus && IsChild(w_.pn, focus);
    }

    Rect ClientArea() const override
    {
        RECT client;
        GetClientRect(w_.Handle, &client);
        return {0, 0, client.right, client.bottom};
    }
    // While minimised the client area is empty; the box stays where the restored width put it.
    bool Minimised() const override { return IsIconic(w_.Handle); }
    int Dpi() const override { return w_.dpi_; }

private:
    TmainFrm& w_;
};

TmainFrm::TmainFrm(DictionaryLoad* load, LookUpLinesFunction lookUpLines)
    : view_(std::make_unique<View>(*this)), presenter_(*view_, load, std::move(lookUpLines))
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);
    RegisterWindowClass(instance, &TmainFrm::Procedure);
    RegisterControlClasses(instance);

    constexpr DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    Handle = CreateWindowExW(WS_EX_CONTROLPARENT, ClassName, Wide(WindowCaption), style,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr,
                             nullptr, instance, nullptr);
    if (!Handle)
        throw std::runtime_error("The main window cannot be created");
    SetWindowLongPtrW(Handle, GWLP_USERDATA, LONG_PTR(this));
    dpi_ = WindowDpi(Handle);

    // The system chose the position; the size is the designed client area plus the frame.
    RECT frame{0, 0, ScaleToDpi(ClientWidth, dpi_), ScaleToDpi(ClientHeight, dpi_)};
    AdjustWindowRectEx(&frame, style, FALSE, WS_EX_CONTROLPARENT);
    SetWindowPos(Handle, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    CreateFonts();
    CreateControls();
    DescribeForAssistiveTechnologies();
    AlignBody();
    WMSize();
    ExtendGlassFrame();
}

TmainFrm::~TmainFrm()
{
    annotations_.reset(); // before the windows go
    if (Handle && IsWindow(Handle)) {
        SetWindowLongPtrW(Handle, GWLP_USERDATA, 0);
        DestroyWindow(Handle);
    }
    DeleteObject(windowFont_);
    DeleteObject(memoFont_);
    if (mainFrm == this)
        mainFrm = nullptr;
}

void TmainFrm::CreateFonts()
{
    const HFONT oldWindow = windowFont_;
    const HFONT oldMemo = memoFont_;
    windowFont_ = DesignedFont(WindowFontFamily, WindowFontHeight, dpi_);
    memoFont_ = DesignedFont(MemoFontFamily, MemoFontHeight, dpi_);
    for (HWND control : {Edit1, clbClasses, cbCaseSense})
        if (control)
            SendMessageW(control, WM_SETFONT, WPARAM(windowFont_), TRUE);
    if (Memo1)
        SendMessageW(Memo1, WM_SETFONT, WPARAM(memoFont_), TRUE);
    DeleteObject(oldWindow);
    DeleteObject(oldMemo);
}

void TmainFrm::CreateControls()
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    // Children are created in tab order: Tab visits Edit1, Memo1, then clbClasses and
    // cbCaseSense while the options panel is shown. The labels take no focus.
    CreateHiddenLabel(Handle, u"Search");
    Edit1 = CreateWindowExW(WS_EX_CLIENTEDGE, WC_EDITW, L"",
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_CENTER | ES_AUTOHSCROLL, 0, 0, 0,
                            0, Handle, HMENU(INT_PTR(Edit1Id)), instance, nullptr);
    SendMessageW(Edit1, EM_SETLIMITTEXT, 0, 0); // no length limit

    bodyPn = CreatePanel(Handle, bodyPnId, PanelBackground::White, WS_VISIBLE);

    // Word wrap and no scroll bars; the text scrolls as the caret moves past the visible lines.
    CreateHiddenLabel(bodyPn, u"Results");
    Memo1 = CreateWindowExW(0, WC_EDITW, L"",
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL |
                                ES_READONLY,
                            0, 0, 0, 0, bodyPn, HMENU(INT_PTR(Memo1Id)), instance, nullptr);
    SendMessageW(Memo1, EM_SETLIMITTEXT, 0, 0);
    SetWindowSubclass(Memo1, MemoSubclass, 1, 0);

    pn = CreatePanel(bodyPn, pnId, PanelBackground::ParentOrButtonFace, 0); // hidden at start

    std::vector<std::wstring> names;
    for (std::u16string_view name : WordClassNames)
        names.emplace_back(name.begin(), name.end());
    clbClasses = TCheckListBox::Create(pn, clbClassesId, names, CheckListColumns,
                                       ScaleToDpi(CheckListItemHeight, dpi_));
    SetWindowTextW(clbClasses, L"Word classes"); // its accessible name, as in the Qt window

    cbCaseSense = CreateWindowExW(0, WC_BUTTONW, Wide(CaseSenseCaption),
                                  WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 0, 0, 0,
                                  pn, HMENU(INT_PTR(cbCaseSenseId)), instance, nullptr);
    SendMessageW(cbCaseSense, BM_SETCHECK, BST_CHECKED, 0); // sends no click

    for (HWND control : {Edit1, clbClasses, cbCaseSense})
        SendMessageW(control, WM_SETFONT, WPARAM(windowFont_), FALSE);
    SendMessageW(Memo1, WM_SETFONT, WPARAM(memoFont_), FALSE);
    for (HWND control : {Edit1, Memo1, clbClasses, cbCaseSense})
        SetWindowSubclass(control, WindowKeysSubclass, 2, 0);
    PlaceFixedControls();
}

void TmainFrm::DescribeForAssistiveTechnologies()
{
    annotations_ = std::make_unique<AccessibleAnnotations>();
    annotations_->SetName(Edit1, u"Search");
    annotations_->SetName(Memo1, u"Results");
    annotations_->SetDescription(Handle, WindowDescription);
}

void TmainFrm::PlaceFixedControls()
{
    const Rect edit = ScaleToDpi(Edit1Bounds, dpi_);
    SetWindowPos(Edit1, nullptr, BoundsInParent(Edit1).Left, edit.Top, edit.Width, edit.Height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    Place(clbClasses, ScaleToDpi(clbClassesBounds, dpi_));
    Place(cbCaseSense, ScaleToDpi(cbCaseSenseBounds, dpi_));
    Classes().SetItemHeight(ScaleToDpi(CheckListItemHeight, dpi_));
    Classes().SetDpi(dpi_);
}

TCheckListBox& TmainFrm::Classes() const { return *TCheckListBox::From(clbClasses); }

void TmainFrm::AlignBody()
{
    RECT client;
    GetClientRect(Handle, &client);
    const Rect body = BodyBounds(client.right, client.bottom, dpi_);
    Place(bodyPn, body);
    Place(pn, PanelBounds(body.Width, dpi_));
    Place(Memo1, MemoBounds(body.Width, body.Height, PanelShown(), dpi_));
}

void TmainFrm::FormCreate(HWND) { presenter_.FormCreate(); }

void TmainFrm::Edit1Change(HWND) { presenter_.Edit1Change(); }

void TmainFrm::LookUp(std::u16string_view query) { presenter_.LookUp(query); }

void TmainFrm::Button1Click(HWND) { presenter_.Button1Click(); }

void TmainFrm::WMSize() { presenter_.WMSize(); }

void TmainFrm::GiveSearchBoxFocus(FocusCause cause)
{
    SetFocus(Edit1);
    if (SelectsWholeText(cause))
        SendMessageW(Edit1, EM_SETSEL, 0, -1);
}

void TmainFrm::Activated()
{
    // Like a dialog: the control that had the focus gets it back, unless it has been hidden
    // since; the search box at first.
    if (focused_ && focused_ != Edit1 && IsChild(Handle, focused_) && IsWindowVisible(focused_))
        SetFocus(focused_);
    else
        GiveSearchBoxFocus(FocusCause::Activation);
}

bool TmainFrm::PanelShown() const { return GetWindowLongPtrW(pn, GWL_STYLE) & WS_VISIBLE; }

void TmainFrm::ExtendGlassFrame()
{
    BOOL composition = FALSE;
    glass_ = SUCCEEDED(DwmIsCompositionEnabled(&composition)) && composition;
    MARGINS margins{0, 0, glass_ ? ScaleToDpi(GlassBandHeight, dpi_) : 0, 0};
    if (FAILED(DwmExtendFrameIntoClientArea(Handle, &margins)) && glass_) {
        glass_ = false;
        MARGINS none{0, 0, 0, 0};
        DwmExtendFrameIntoClientArea(Handle, &none);
    }
    InvalidateRect(Handle, nullptr, TRUE);
}

void TmainFrm::PaintBackground(HDC dc)
{
    RECT client;
    GetClientRect(Handle, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    if (glass_) {
        // Black with no alpha is where the compositor shows the extended frame.
        RECT band{0, 0, client.right, ScaleToDpi(GlassBandHeight, dpi_)};
        FillRect(dc, &band, HBRUSH(GetStockObject(BLACK_BRUSH)));
    }
}

void TmainFrm::DpiChanged(int dpi, const RECT& suggested)
{
    dpi_ = dpi;
    CreateFonts();
    PlaceFixedControls();
    SetWindowPos(Handle, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    ExtendGlassFrame();
}

LRESULT TmainFrm::ControlColour(HWND control, HDC dc)
{
    if (control == Memo1) { // read-only edits ask as static controls
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        return LRESULT(GetSysColorBrush(COLOR_WINDOW));
    }
    if (control == cbCaseSense) {
        SetBkColor(dc, RGB(255, 255, 255));
        return LRESULT(GetStockObject(WHITE_BRUSH));
    }
    return DefWindowProcW(Handle, WM_CTLCOLORSTATIC, WPARAM(dc), LPARAM(control));
}

LRESULT CALLBACK TmainFrm::Procedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* window = reinterpret_cast<TmainFrm*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!window)
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    return GuardedMessage([&] { return window->HandleMessage(msg, wParam, lParam); });
}

LRESULT TmainFrm::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_ERASEBKGND:
        PaintBackground(HDC(wParam));
        return 1;
    case WM_SIZE:
        if (wParam != SIZE_MINIMIZED)
            AlignBody();
        WMSize();
        return 0;
    case WM_COMMAND: {
        const HWND control = HWND(lParam);
        const WORD code = HIWORD(wParam);
        if ((control == Edit1 && code == EN_CHANGE) || (control == clbClasses && code == CheckListToggled) ||
            (control == cbCaseSense && code == BN_CLICKED))
            Edit1Change(control);
        return 0; // Enter and Escape (IDOK, IDCANCEL from the dialog manager) do nothing
    }
    case WM_CTLCOLORSTATIC:
        return ControlColour(HWND(lParam), HDC(wParam));
    case WM_LBUTTONDOWN:
        if (presenter_.SurfacePress({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, MouseButton::Left))
            SetCapture(Handle);
        return 0;
    case WM_LBUTTONDBLCLK: // no new click: the first one already counted
        SetCapture(Handle);
        return 0;
    case WM_LBUTTONUP: {
        const bool click = presenter_.SurfaceRelease({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, MouseButton::Left);
        if (GetCapture() == Handle)
            ReleaseCapture();
        if (click)
            Button1Click(Handle);
        return 0;
    }
    case WM_CAPTURECHANGED:
        presenter_.SurfaceCancel();
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            focused_ = GetFocus();
        } else if (!HIWORD(wParam)) { // not minimised
            Activated();
            return 0;
        }
        break;
    case WM_KEYDOWN: // the panel's key, from a control (WindowKeysSubclass) or the window itself
        if (IsPanelKey(msg, wParam, lParam)) {
            Button1Click(Handle);
            return 0;
        }
        break;
    case WM_PAINT:
        if (!painted_) {
            painted_ = true;
            PostMessageW(Handle, PaintedMessage, 0, 0);
        }
        break; // the window's own paint is the default one
    case PaintedMessage:
        presenter_.WindowPainted();
        return 0;
    case DpiChangedMessage:
        DpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case CompositionChangedMessage:
    case NcRenderingChangedMessage:
        ExtendGlassFrame();
        return 0;
    case WM_DESTROY:
        if (mainFrm == this) // closing the main window ends the message loop
            PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(Handle, msg, wParam, lParam);
}

} // namespace lexorin::win32
