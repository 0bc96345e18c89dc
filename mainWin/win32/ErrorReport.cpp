// ReportException on Windows: the system's own message box.
#include "win32/ErrorReport.h"

#include "ErrorBoxText.h"
#include "Exceptions.h"
#include "win32/mainFrm.h"

#include <windows.h>

namespace lexorin::win32 {

namespace {

std::wstring& Caption()
{
    static std::wstring caption;
    return caption;
}

// The box's owner, which it disables while it is open and activates again when dismissed: the
// active window, else the main window once it is on screen; at start-up there is none.
HWND BoxOwner()
{
    if (HWND active = GetActiveWindow())
        return active;
    if (mainFrm && mainFrm->Handle && IsWindowVisible(mainFrm->Handle))
        return mainFrm->Handle;
    return nullptr;
}

} // namespace

void SetErrorBoxCaption(std::wstring caption) { Caption() = std::move(caption); }

void ReportException(const std::exception_ptr& error)
{
    if (!error || IsSilent(error))
        return;
    const std::u16string text = ErrorBoxText(error);
    const std::wstring wide(text.begin(), text.end());
    MessageBoxW(BoxOwner(), wide.c_str(), Caption().c_str(), MB_ICONERROR | MB_OK);
}

} // namespace lexorin::win32
