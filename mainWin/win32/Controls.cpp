/*
 * Implements the panel and the check list as two window classes of the program's own. A panel
 * keeps its background kind in the window's user data and passes its children's messages to its
 * parent, so they climb nested panels up to the window that answers them. A check list keeps a
 * pointer to its TCheckListBox there; Procedure fetches it and hands each message to Handle under
 * an exception guard. Mouse, keyboard and accessibility requests meet in Select and ToggleByUser,
 * which change the state, ask for a repaint and then announce the change. RegisterControlClasses
 * has to run before either control is created.
 */
#include "win32/Controls.h"

#include "win32/CheckListAccessible.h"
#include "win32/ErrorReport.h"
#include "rules/WindowRules.h"

#include <uxtheme.h>
#include <windowsx.h>

namespace lexorin::win32 {

namespace {

constexpr wchar_t PanelClass[] = L"LexorinPanel";
constexpr const wchar_t* CheckListClass = CheckListClassName;

// Win32's right and bottom edges are exclusive, so left 10 and width 20 give right 30.
RECT ToRECT(const Rect& r) { return {r.Left, r.Top, r.Left + r.Width, r.Top + r.Height}; }

bool Themed() { return IsThemeActive() && IsAppThemed(); }

// A panel's messages; PanelProcedure guards them.
LRESULT PanelMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_ERASEBKGND: {
        RECT r;
        GetClientRect(hwnd, &r);
        // The user data is the enum value itself, not a pointer. It is still 0, which is White,
        // for messages that arrive before CreatePanel has stored the kind.
        const auto background = PanelBackground(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        const HDC dc = HDC(wParam);
        if (background == PanelBackground::White)
            FillRect(dc, &r, HBRUSH(GetStockObject(WHITE_BRUSH)));
        else if (Themed())
            DrawThemeParentBackground(hwnd, dc, &r);
        else
            FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        return 1;
    }
    // The window answers for every control: colours and notifications go up the tree.
    case WM_COMMAND:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX:
    case WM_NOTIFY:
        // Sent, not posted, because the parent's result matters: for the colour messages it is the
        // brush that the control paints with.
        return SendMessageW(GetParent(hwnd), msg, wParam, lParam);
    default:
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

LRESULT CALLBACK PanelProcedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return GuardedMessage([&] { return PanelMessage(hwnd, msg, wParam, lParam); });
}

} // namespace

void RegisterControlClasses(HINSTANCE instance)
{
    WNDCLASSEXW panel{};
    panel.cbSize = sizeof panel;
    panel.lpfnWndProc = PanelProcedure;
    panel.hInstance = instance;
    panel.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    panel.lpszClassName = PanelClass;
    RegisterClassExW(&panel); // fails harmlessly when already registered

    // Without CS_DBLCLKS the second press of a double click arrives as another WM_LBUTTONDOWN, so
    // two quick presses on a box toggle it twice.
    WNDCLASSEXW list{};
    list.cbSize = sizeof list;
    list.lpfnWndProc = TCheckListBox::Procedure;
    list.hInstance = instance;
    list.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    list.lpszClassName = CheckListClass;
    RegisterClassExW(&list);
}

// The panel starts with no size, and the caller places it. WS_EX_CONTROLPARENT lets Tab reach the
// controls inside.
HWND CreatePanel(HWND parent, int id, PanelBackground background, DWORD style)
{
    const HWND hwnd = CreateWindowExW(WS_EX_CONTROLPARENT, PanelClass, L"",
                                      WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | style, 0, 0, 0,
                                      0, parent, HMENU(INT_PTR(id)), GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, LONG_PTR(background));
    return hwnd;
}

// ---- TCheckListBox ----

TCheckListBox::TCheckListBox(HWND handle, std::vector<std::wstring> items, int columns, int itemHeight)
    : handle_(handle), items_(std::move(items)), marks_(items_.size(), false), columns_(columns),
      itemHeight_(itemHeight)
{
}

// The window owns the TCheckListBox, which Procedure deletes on WM_NCDESTROY, so callers keep only
// the handle. The object is attached after CreateWindowExW returns; messages sent during creation,
// WM_CREATE among them, never reach Handle.
HWND TCheckListBox::Create(HWND parent, int id, const std::vector<std::wstring>& items, int columns,
                           int itemHeight)
{
    const HWND hwnd = CreateWindowExW(WS_EX_CLIENTEDGE, CheckListClass, L"",
                                      WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 0, 0, parent,
                                      HMENU(INT_PTR(id)), GetModuleHandleW(nullptr), nullptr);
    if (!hwnd)
        return nullptr;
    auto* list = new TCheckListBox(hwnd, items, columns, itemHeight);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, LONG_PTR(list));
    return hwnd;
}

// The cast is unchecked, so the handle must be a check list's. The result is null until Create has
// attached the object and again once WM_NCDESTROY has detached it.
TCheckListBox* TCheckListBox::From(HWND handle)
{
    return reinterpret_cast<TCheckListBox*>(GetWindowLongPtrW(handle, GWLP_USERDATA));
}

// The index must lie between 0 and Count() - 1, since marks_ is not range-checked.
void TCheckListBox::SetChecked(int index, bool checked)
{
    marks_[std::size_t(index)] = checked;
    InvalidateRect(handle_, nullptr, TRUE);
}

void TCheckListBox::SetItemHeight(int height)
{
    itemHeight_ = height;
    InvalidateRect(handle_, nullptr, TRUE);
}

void TCheckListBox::SetDpi(int dpi)
{
    dpi_ = dpi;
    InvalidateRect(handle_, nullptr, TRUE);
}

LRESULT CALLBACK TCheckListBox::Procedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    TCheckListBox* list = From(hwnd);
    if (!list)
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    // The pointer is cleared before the delete, so that any later message takes the default route
    // above instead of reaching a deleted object.
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        delete list;
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
    return GuardedMessage([&] { return list->Handle(msg, wParam, lParam); });
}

LRESULT TCheckListBox::Handle(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        return 1; // Paint fills every pixel
    case WM_SETFONT:
        // The font stays the sender's property and is not deleted here. It must outlive its use by
        // the list, which is why TmainFrm::CreateFonts sends the new font before it deletes the
        // old one.
        font_ = HFONT(wParam);
        if (LOWORD(lParam))
            InvalidateRect(handle_, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return LRESULT(font_);
    case WM_GETDLGCODE:
        // Keeps the dialog manager from using the arrow keys to move between controls. Tab is not
        // asked for, so it still leaves the list.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
        AnnounceFocus(handle_, selected_);
        [[fallthrough]];
    case WM_KILLFOCUS:
        InvalidateRect(handle_, nullptr, TRUE);
        return 0;
    case WM_UPDATEUISTATE: { // the focus cue shown or hidden, as Windows' own controls follow it
        // The default handling comes first because it updates the state that Paint queries with
        // WM_QUERYUISTATE.
        const LRESULT result = DefWindowProcW(handle_, msg, wParam, lParam);
        InvalidateRect(handle_, nullptr, TRUE);
        return result;
    }
    case WM_LBUTTONDOWN:
        // The focus is taken before the press is handled, so a selection made by the press is
        // announced while the list has the focus.
        SetFocus(handle_);
        Press(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_KEYDOWN:
        Key(wParam);
        return 0;
    case WM_CHAR:
        if (wParam == L' ' && selected_ >= 0)
            ToggleByUser(selected_);
        return 0;
    case WM_GETOBJECT:
        return CheckListGetObject(handle_, wParam, lParam);
    case CheckListToggleItem:
        // The message was posted, so its index is checked on arrival. WPARAM is unsigned, so this
        // one comparison also rejects a negative index.
        if (wParam < WPARAM(Count()))
            ToggleByUser(int(wParam));
        return 0;
    default:
        return DefWindowProcW(handle_, msg, wParam, lParam);
    }
}

void TCheckListBox::Press(int x, int y)
{
    RECT client;
    GetClientRect(handle_, &client);
    // The grid is rebuilt from the current client size at each use, with the same arguments as in
    // Paint, so presses hit what is drawn and a resize leaves nothing to refresh.
    const CheckListGrid grid(client.right, client.bottom, itemHeight_, columns_);
    const int index = grid.ItemAt({x, y}, Count());
    if (index < 0)
        return;
    Select(index);
    if (CheckArea(grid.ItemRect(index), dpi_).Contains({x, y}))
        ToggleByUser(index);
}

// Columns fill from top to bottom, so one column sideways is Rows() items away. With 10 items in 4
// rows, Right goes from 3 to 7; from 7 it would reach 11, past the last index 9, and stays at 7.
// Down from 9 also stays, held at the last item.
void TCheckListBox::Key(WPARAM key)
{
    RECT client;
    GetClientRect(handle_, &client);
    const CheckListGrid grid(client.right, client.bottom, itemHeight_, columns_);
    const int last = Count() - 1;
    const int at = selected_ < 0 ? 0 : selected_;
    int next = selected_;
    switch (key) {
    case VK_UP: next = selected_ < 0 ? 0 : at - 1; break;
    case VK_DOWN: next = selected_ < 0 ? 0 : at + 1; break;
    case VK_LEFT: next = at - grid.Rows(); break;
    case VK_RIGHT: next = at + grid.Rows(); break;
    case VK_HOME: next = 0; break;
    case VK_END: next = last; break;
    default: return;
    }
    // Left from the first column keeps its place instead of jumping to the first item, as Right
    // does at the other end.
    if (next < 0)
        next = key == VK_LEFT ? at : 0;
    if (next > last)
        next = key == VK_RIGHT ? at : last;
    Select(next);
}

void TCheckListBox::Select(int index)
{
    // Skips the repaint and a repeated announcement when nothing moves, for instance on Up at the
    // first item.
    if (index == selected_)
        return;
    selected_ = index;
    InvalidateRect(handle_, nullptr, TRUE);
    AnnounceSelection(handle_, index);
}

RECT TCheckListBox::ItemBounds(int index) const
{
    RECT client;
    GetClientRect(handle_, &client);
    return ToRECT(CheckListGrid(client.right, client.bottom, itemHeight_, columns_).ItemRect(index));
}

int TCheckListBox::ItemAt(POINT p) const
{
    RECT client;
    GetClientRect(handle_, &client);
    return CheckListGrid(client.right, client.bottom, itemHeight_, columns_).ItemAt({p.x, p.y}, Count());
}

// The mark changes first, because the parent reads it while handling WM_COMMAND, which is sent and
// returns only when handled. The control id goes in the low word and the code in the high word: id
// 104 gives 0x01000068.
void TCheckListBox::ToggleByUser(int index)
{
    marks_[std::size_t(index)] = !marks_[std::size_t(index)];
    InvalidateRect(handle_, nullptr, TRUE);
    AnnounceMarkToggled(handle_, index);
    SendMessageW(GetParent(handle_), WM_COMMAND,
                 MAKEWPARAM(GetDlgCtrlID(handle_), CheckListToggled), LPARAM(handle_));
}

void TCheckListBox::Paint()
{
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(handle_, &ps);
    RECT client;
    GetClientRect(handle_, &client);
    FillRect(dc, &client, HBRUSH(GetStockObject(WHITE_BRUSH)));
    const HGDIOBJ oldFont = SelectObject(dc, font_ ? HGDIOBJ(font_) : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    const CheckListGrid grid(client.right, client.bottom, itemHeight_, columns_);
    // While the list has the focus, the focus rectangle marks the item the keyboard is at: the
    // selected one, or the first while none is (the arrow keys start there), so that the focus
    // never goes unseen. The user may have hidden the cue (WM_UPDATEUISTATE).
    const bool focusCue = GetFocus() == handle_ && !(SendMessageW(handle_, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS);
    const int focusItem = selected_ >= 0 ? selected_ : 0;
    for (int i = 0; i < Count(); ++i) {
        const Rect cell = grid.ItemRect(i);
        RECT box = ToRECT(CheckBoxRect(cell, dpi_));
        DrawFrameControl(dc, &box, DFC_BUTTON,
                         DFCS_BUTTONCHECK | DFCS_FLAT | (Checked(i) ? DFCS_CHECKED : 0));
        const Rect area = CheckArea(cell, dpi_);
        // The text takes what the check area leaves of the cell, less a one-pixel gap. In a cell
        // 100 wide with a check area of 15 at its left edge, it starts at 16, is 84 wide and ends
        // at 100.
        RECT text = ToRECT({area.Left + area.Width + 1, cell.Top, cell.Width - area.Width - 1, cell.Height});
        if (i == selected_) {
            FillRect(dc, &text, GetSysColorBrush(COLOR_HIGHLIGHT));
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        } else {
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        }
        RECT label = text;
        label.left += 2;
        // DT_NOPREFIX draws an ampersand in a name as it is, and a name too long for its cell ends
        // in an ellipsis.
        DrawTextW(dc, Item(i).c_str(), int(Item(i).size()), &label,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        // DrawFocusRect inverts pixels, so it comes after the fill and the text, and once per
        // paint; a second call would erase it.
        if (focusCue && i == focusItem)
            DrawFocusRect(dc, &text);
    }
    // The borrowed font must be out of the device context before EndPaint releases it.
    SelectObject(dc, oldFont);
    EndPaint(handle_, &ps);
}

} // namespace lexorin::win32
