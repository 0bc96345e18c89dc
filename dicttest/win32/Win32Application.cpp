/*
 * Carries the main window from creation to deletion through one shared pointer, mainFrm.
 * MakeMainForm sets it, and FormCreate and ShowMainForm use it unchecked, so they must come later.
 * The message loop turns a console request into an ordinary WM_CLOSE and returns on WM_QUIT.
 */
#include "win32/Win32Application.h"

#include "SessionEnd.h"
#include "win32/ErrorReport.h"
#include "win32/mainFrm.h"

#include <windows.h>

#include <string>

namespace lexorin::win32 {

int LauncherShowCommand()
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    // Without this flag wShowWindow carries no meaning, and the window opens normally.
    if (startup.dwFlags & STARTF_USESHOWWINDOW) {
        switch (startup.wShowWindow) {
        case SW_SHOWMAXIMIZED:
            return SW_SHOWMAXIMIZED;
        // Returned unchanged because they differ in which window becomes active; SW_HIDE falls to
        // the default and becomes SW_SHOWNORMAL.
        case SW_SHOWMINIMIZED:
        case SW_SHOWMINNOACTIVE:
        case SW_MINIMIZE:
            return startup.wShowWindow;
        default:
            break;
        }
    }
    return SW_SHOWNORMAL;
}

void TApplication::SetTitle(std::u16string_view title)
{
    SetErrorBoxCaption(std::wstring(title.begin(), title.end())); // wchar_t holds UTF-16 here
}

void TApplication::MakeMainForm(DictionaryLoad* load) { mainFrm = new TmainFrm(load); }

void TApplication::FormCreate() { mainFrm->FormCreate(mainFrm->Handle); }

void TApplication::ShowMainForm()
{
    ShowWindow(mainFrm->Handle, LauncherShowCommand());
    UpdateWindow(mainFrm->Handle);
}

void TApplication::RunMessageLoop()
{
    HANDLE requested = Session().Handle();
    const DWORD watched = requested ? 1 : 0;
    for (;;) {
        const DWORD woken =
            MsgWaitForMultipleObjectsEx(watched, &requested, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        // With a null handle, watched is 0 and WAIT_OBJECT_0 means a message arrived, hence the
        // first test.
        if (watched && woken == WAIT_OBJECT_0 && Session().TakeRequests() && mainFrm)
            PostMessageW(mainFrm->Handle, WM_CLOSE, 0, 0);
        MSG msg;
        // Empties the queue before waiting again, including a WM_CLOSE just posted.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                return;
            // The dialog manager moves the focus with Tab and the arrow keys.
            if (!mainFrm || !IsDialogMessageW(mainFrm->Handle, &msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
    }
}

void TApplication::DestroyMainForm()
{
    delete mainFrm;
    mainFrm = nullptr;
}

void TApplication::Report(const std::exception_ptr& error) { ReportException(error); }

} // namespace lexorin::win32
