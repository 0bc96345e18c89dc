#include "Application.h"

#include "Dictionary.h"
#include "DictionaryLoad.h"
#include "win32/ErrorReport.h"
#include "SessionEnd.h"
#include "win32/mainFrm.h"

#include <cstdlib>

namespace lexorin::win32 {

int LauncherShowCommand()
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    if (startup.dwFlags & STARTF_USESHOWWINDOW) {
        switch (startup.wShowWindow) {
        case SW_SHOWMAXIMIZED:
            return SW_SHOWMAXIMIZED;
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

TApplication::TApplication(SessionEnd& session) : session_(session) {}

void TApplication::SetTitle(const std::wstring& title) { SetErrorBoxCaption(title); }

void TApplication::CreateForm()
{
    mainFrm = new TmainFrm();
    RunFormCreate();
}

void TApplication::CreateForm(DictionaryLoad& load)
{
    mainFrm = new TmainFrm(&load);
    // Ctrl+C came while the program waited for the load, before anything was shown: the process
    // ends here, with exit code 0, without its shut-down. The load's thread may be stuck for good
    // in a read that never returns, so it cannot be waited for, and the table it fills must not
    // be released under it. _Exit runs no exit handlers and ends every thread with the process.
    if (!session_.WaitFor(load.Finished()))
        std::_Exit(0);
    RunFormCreate(); // FormCreate's LoadDictionary finds the table ready
}

void TApplication::RunFormCreate()
{
    Guarded([] { mainFrm->FormCreate(mainFrm->Handle); });
}

void TApplication::Run()
{
    if (session_.TakeRequests()) // came while the window was being created
        return;
    ShowWindow(mainFrm->Handle, LauncherShowCommand());
    UpdateWindow(mainFrm->Handle);
    const auto loop = [this] {
        HANDLE requested = session_.Handle();
        const DWORD watched = requested ? 1 : 0;
        for (;;) {
            const DWORD woken =
                MsgWaitForMultipleObjectsEx(watched, &requested, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
            // Ctrl+C from a console closes the main window the normal way.
            if (watched && woken == WAIT_OBJECT_0 && session_.TakeRequests() && mainFrm)
                PostMessageW(mainFrm->Handle, WM_CLOSE, 0, 0);
            MSG msg;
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
    };
    while (const std::exception_ptr error = CaughtException(loop))
        ReportException(error);
}

void TApplication::ShutDown()
{
    delete mainFrm;
    mainFrm = nullptr;
    Dictionary.Release();
}

} // namespace lexorin::win32
