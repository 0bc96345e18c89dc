// The Win32 control kinds the main window needs beyond Windows' own EDIT and BUTTON: a panel
// that paints its own background and passes its children's notifications on to the window,
// and a check list with flat check boxes, laid out in columns by the shared window rules.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace lexorin::win32 {

// WM_COMMAND notification code of the check list: a mark toggled by the user.
inline constexpr WORD CheckListToggled = 0x0100;
// The window class of the check list.
inline constexpr wchar_t CheckListClassName[] = L"LexorinCheckList";

// Registers the window classes below for the module; safe to call more than once.
void RegisterControlClasses(HINSTANCE instance);

// A panel. Its background is white (`White`) or, under visual styles, its parent's background
// and the button-face colour without them (`ParentOrButtonFace`). Notifications and colour
// requests of its children go on to its parent; clicks end here.
enum class PanelBackground { White, ParentOrButtonFace };
HWND CreatePanel(HWND parent, int id, PanelBackground background, DWORD style);

// The check list: fixed items with a two-state mark each, in columns filled from top to bottom.
// A press on an item's check box toggles its mark, the space bar toggles the selected item's,
// and each such toggle sends WM_COMMAND with CheckListToggled to the parent after the mark has
// changed. Marks set through SetChecked send nothing. Assistive technologies see it through
// CheckListAccessible.h, with its window text as its name.
class TCheckListBox {
public:
    static HWND Create(HWND parent, int id, const std::vector<std::wstring>& items, int columns,
                       int itemHeight);
    // The list behind a handle made by Create.
    static TCheckListBox* From(HWND handle);

    int Count() const { return int(items_.size()); }
    const std::wstring& Item(int index) const { return items_[std::size_t(index)]; }
    bool Checked(int index) const { return marks_[std::size_t(index)]; }
    void SetChecked(int index, bool checked);
    // The selected item, -1 for none.
    int Selected() const { return selected_; }
    void SetItemHeight(int height);
    // The resolution the check boxes are drawn for.
    void SetDpi(int dpi);
    // Selects an item (-1: none), as a press on its name does.
    void Select(int index);
    // An item's cell in client coordinates, and the item at a client point (-1 for none).
    RECT ItemBounds(int index) const;
    int ItemAt(POINT p) const;

private:
    TCheckListBox(HWND handle, std::vector<std::wstring> items, int columns, int itemHeight);
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    friend void RegisterControlClasses(HINSTANCE instance);
    LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);
    void Paint();
    void ToggleByUser(int index);
    void Press(int x, int y);
    void Key(WPARAM key);

    HWND handle_;
    std::vector<std::wstring> items_;
    std::vector<bool> marks_;
    int columns_;
    int itemHeight_;
    int dpi_ = 96;
    int selected_ = -1;
    HFONT font_ = nullptr;
};

} // namespace lexorin::win32
