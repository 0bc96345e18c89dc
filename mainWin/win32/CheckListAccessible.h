// The check list as assistive technologies see it through Microsoft Active Accessibility (and
// UI Automation, which reads it through its MSAA proxy): a list named by the list's window text
// whose children, child ids 1 to the item count, are its items. Each item is a check box with
// its name, its mark as the checked state, its selection and focus, and a default action that
// toggles the mark as a press on its box does.
#pragma once

#include <windows.h>

namespace lexorin::win32 {

// Posted to the list by an item's default action: toggle item wParam (from 0) as the user
// does. Posted rather than done at once, so that a screen reader's call returns before the
// look-up runs and before any error box that it may show.
inline constexpr UINT CheckListToggleItem = WM_USER + 1;

// The answer to WM_GETOBJECT for the check list `list` (a window made by TCheckListBox::Create):
// the accessibility object for OBJID_CLIENT, DefWindowProc's answer for every other object.
LRESULT CheckListGetObject(HWND list, WPARAM wParam, LPARAM lParam);

// Announce what changed to assistive technologies (index from 0):
// a mark toggled by the user,
void AnnounceMarkToggled(HWND list, int index);
// the selection moved to an item (and, while the list has the focus, the focus with it),
void AnnounceSelection(HWND list, int index);
// the list took the focus with an item selected.
void AnnounceFocus(HWND list, int index);

} // namespace lexorin::win32
