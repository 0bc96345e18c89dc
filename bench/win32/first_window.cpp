// Process start to the main window shown, for the Windows program: starts each given
// dicttest.exe RUNS times, interleaved, and measures from CreateProcess to the moment its main
// window (class TmainFrm) is visible, then closes the window and waits for the process to end.
// Prints every time and, per program, the median with the range. Runs under wine or on Windows.
//   first_window RUNS PATH\dicttest.exe [PATH\other\dicttest.exe ...]
#include <windows.h>

#include <shellapi.h>

#include "Win32WindowFinder.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

HWND VisibleMainWindow(DWORD processId)
{
    const std::vector<HWND> found = lexorin::e2e::TopLevelWindows(processId, L"TmainFrm", true);
    return found.empty() ? nullptr : found.front();
}

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return double(to.QuadPart - from.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

// One start: milliseconds to the visible main window, or a negative number when it never came.
double TimeToWindow(const std::wstring& program)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::wstring commandLine = L"\"" + program + L"\"";
    LARGE_INTEGER start, shown;
    QueryPerformanceCounter(&start);
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return -1;
    HWND window = nullptr;
    for (int i = 0; i < 60000 && !window; ++i) {
        window = VisibleMainWindow(process.dwProcessId);
        if (!window && WaitForSingleObject(process.hProcess, 1) == WAIT_OBJECT_0)
            break;
    }
    QueryPerformanceCounter(&shown);
    if (window)
        PostMessageW(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.hProcess, 20000) != WAIT_OBJECT_0)
        TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return window ? Milliseconds(start, shown) : -1;
}

} // namespace

int main()
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argc < 3) {
        std::fwprintf(stderr, L"usage: first_window RUNS PATH\\dicttest.exe...\n");
        return 2;
    }
    const int runs = _wtoi(argv[1]);
    std::vector<std::vector<double>> times(std::size_t(argc - 2));
    for (int run = 0; run < runs; ++run)
        for (int p = 2; p < argc; ++p) {
            const double ms = TimeToWindow(argv[p]);
            if (ms < 0) {
                std::fwprintf(stderr, L"first_window: %ls showed no main window\n", argv[p]);
                return 1;
            }
            times[std::size_t(p - 2)].push_back(ms);
        }
    for (int p = 2; p < argc; ++p) {
        std::vector<double>& t = times[std::size_t(p - 2)];
        std::wprintf(L"%ls:", argv[p]);
        for (double ms : t)
            std::wprintf(L" %.0f", ms);
        std::sort(t.begin(), t.end());
        const double median = t.size() % 2 ? t[t.size() / 2] : (t[t.size() / 2 - 1] + t[t.size() / 2]) / 2;
        std::wprintf(L"\n  median %.0f ms (%.0f-%.0f)\n", median, t.front(), t.back());
    }
    return 0;
}
