// The end of the session on Windows: the console's requests and the system's end of the
// session (SessionEnd.h).
#include "SessionEnd.h"

#include <windows.h>

#include <cstdlib>

namespace lexorin {

namespace {

HANDLE requested = nullptr; // the console's handler has no other way to it
HWND sessionWindow = nullptr;

// Runs on a thread the system starts for it.
BOOL WINAPI OnConsoleEvent(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        SetEvent(requested); // the main thread closes the program the normal way
        return TRUE;
    default:
        // The console is closing, or the session ending: Windows ends the process as soon as
        // this returns, with an exit code of its own. Nothing is saved, so the program ends
        // here itself, with exit code 0.
        std::_Exit(0);
    }
}

// Windows asks every top-level window whether the session may end, then tells each that it
// ends, and ends the process once its windows have answered, whatever the program is doing.
// Nothing is saved, so the program agrees and then ends itself, with exit code 0, without its
// shut-down: the load's thread may be stuck for good in a read that never returns, and the table
// it fills must not be released under it.
LRESULT CALLBACK SessionWindowProcedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_QUERYENDSESSION)
        return TRUE;
    if (msg == WM_ENDSESSION && wParam)
        std::_Exit(0);
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

constexpr wchar_t SessionWindowClass[] = L"LexorinSession";

} // namespace

SessionEnd::SessionEnd()
{
    requested = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (requested)
        SetConsoleCtrlHandler(&OnConsoleEvent, TRUE);
    // A hidden top-level window: message-only windows are never asked, and the main window may
    // not exist yet when the session ends.
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &SessionWindowProcedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = SessionWindowClass;
    if (RegisterClassExW(&windowClass))
        sessionWindow = CreateWindowExW(WS_EX_TOOLWINDOW, SessionWindowClass, L"", WS_POPUP, 0, 0, 0, 0,
                                        nullptr, nullptr, instance, nullptr);
}

SessionEnd::~SessionEnd()
{
    if (sessionWindow) {
        DestroyWindow(sessionWindow);
        sessionWindow = nullptr;
    }
    UnregisterClassW(SessionWindowClass, GetModuleHandleW(nullptr));
    if (requested) {
        SetConsoleCtrlHandler(&OnConsoleEvent, FALSE);
        CloseHandle(requested);
        requested = nullptr;
    }
}

platform::Waitable SessionEnd::Handle() const { return requested; }

bool SessionEnd::TakeRequests()
{
    if (!requested || WaitForSingleObject(requested, 0) != WAIT_OBJECT_0)
        return false;
    ResetEvent(requested);
    return true;
}

bool SessionEnd::WaitFor(platform::Waitable finished)
{
    HANDLE watched[2];
    DWORD count = 0;
    if (finished != platform::NoWaitable)
        watched[count++] = finished;
    if (requested)
        watched[count++] = requested;
    if (finished != platform::NoWaitable) {
        for (;;) {
            const DWORD woken = MsgWaitForMultipleObjects(count, watched, FALSE, INFINITE, QS_SENDMESSAGE);
            if (woken != WAIT_OBJECT_0 + count)
                break; // the work has ended, a request has come, or the wait failed
            // Only the messages sent to the program's windows: the posted ones stay queued for
            // the message loop.
            MSG msg;
            PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        }
    }
    return !TakeRequests();
}

} // namespace lexorin
