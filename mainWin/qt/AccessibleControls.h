// The check list and the check box as assistive technologies see them: the list's items are its
// children, each a list item with a two-state mark whose toggle action toggles the mark as the
// user does; the check box's toggle and press actions are clicks, so the look-up runs.
#pragma once

namespace lexorin::qt {

// Installs the accessible objects of TCheckListBox and TCheckBox; the controls call it as they
// are made, and calls after the first do nothing.
void InstallAccessibleControls();

} // namespace lexorin::qt
