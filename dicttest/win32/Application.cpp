#include "Application.h"

#include "Dictionary.h"
#include "ErrorReport.h"
#include "mainFrm.h"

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

TApplication::TApplication() = default;

void TApplication::SetTitle(const std::wstring& title) { SetErrorBoxCaption(title); }

void TApplication::CreateForm()
{
    mainFrm = new TmainFrm();
    Guarded([] { mainFrm->FormCreate(mainFrm->Handle); });
}

void TApplication::Run()
{
    ShowWindow(mainFrm->Handle, LauncherShowCommand());
    UpdateWindow(mainFrm->Handle);
    const auto loop = [] {
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
            // The dialog manager moves the focus with Tab and the arrow keys.
            if (!mainFrm || !IsDialogMessageW(mainFrm->Handle, &msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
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
