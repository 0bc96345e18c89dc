// Drives dicttest.exe from outside as a user would, through window messages only, and checks
// what it shows. Runs under wine or on Windows unchanged.
//   win32_driver missing   PATH\dicttest.exe   no en.dat beside it: the box "File not found."
//                                              first, then the window; look-ups find nothing
//   win32_driver loaded    PATH\dicttest.exe   the small en.dat beside it: typing fills Memo1
//   win32_driver maximised PATH\dicttest.exe   started with the request to show maximised
//   win32_driver opens PATH\dicttest.exe WORD  any en.dat beside it (an installed copy): no box,
//                                              and typing WORD lists something
// Every mode closes the window and expects exit code 0. Prints what failed; exit code 1 then.
#include <windows.h>

#include <shellapi.h>

#include "Win32WindowFinder.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

PROCESS_INFORMATION process{};

[[noreturn]] void Fail(const std::wstring& what)
{
    std::fwprintf(stderr, L"win32_driver: FAIL: %ls\n", what.c_str());
    if (process.hProcess)
        TerminateProcess(process.hProcess, 1);
    std::exit(1);
}

std::wstring Text(HWND window)
{
    // WM_GETTEXT is copied across processes by the system.
    const auto length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(std::size_t(length) + 1, L'\0');
    text.resize(std::size_t(SendMessageW(window, WM_GETTEXT, WPARAM(text.size()), LPARAM(text.data()))));
    return text;
}

// The program's top-level windows of a class.
std::vector<HWND> TopLevelWindows(const wchar_t* className, bool visibleOnly)
{
    return lexorin::e2e::TopLevelWindows(process.dwProcessId, className, visibleOnly);
}

// Waits up to 20 s for exactly one such window.
HWND WaitForWindow(const wchar_t* className, bool visibleOnly, const wchar_t* what)
{
    for (int i = 0; i < 400; ++i) {
        const std::vector<HWND> found = TopLevelWindows(className, visibleOnly);
        if (found.size() == 1)
            return found.front();
        if (found.size() > 1)
            Fail(std::wstring(L"more than one ") + what);
        if (WaitForSingleObject(process.hProcess, 50) == WAIT_OBJECT_0)
            Fail(std::wstring(L"the program ended while waiting for ") + what);
    }
    Fail(std::wstring(L"no ") + what);
}

void Expect(bool condition, const std::wstring& what)
{
    if (!condition)
        Fail(what);
}

void Start(const std::wstring& program, WORD showWindow)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (showWindow != SW_SHOWDEFAULT) {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = showWindow;
    }
    std::wstring commandLine = L"\"" + program + L"\"";
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process))
        Fail(L"cannot start " + program);
    WaitForInputIdle(process.hProcess, 10000);
}

struct Controls {
    HWND window, edit1, memo1;
};

Controls FindControls(HWND window)
{
    Controls c{window, FindWindowExW(window, nullptr, L"Edit", nullptr), nullptr};
    const HWND body = FindWindowExW(window, nullptr, L"LexorinPanel", nullptr);
    c.memo1 = body ? FindWindowExW(body, nullptr, L"Edit", nullptr) : nullptr;
    Expect(c.edit1 && c.memo1, L"Edit1 and Memo1");
    return c;
}

void Type(const Controls& c, const std::wstring& text)
{
    for (wchar_t ch : text)
        SendMessageW(c.edit1, WM_CHAR, WPARAM(ch), 1);
}

void CloseAndExpectExitCodeZero(HWND window)
{
    PostMessageW(window, WM_CLOSE, 0, 0);
    Expect(WaitForSingleObject(process.hProcess, 20000) == WAIT_OBJECT_0, L"the program ends after WM_CLOSE");
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    Expect(code == 0, L"exit code 0, got " + std::to_wstring(code));
}

void Missing(const std::wstring& program)
{
    Start(program, SW_SHOWDEFAULT);
    const HWND box = WaitForWindow(L"#32770", true, L"error box");
    Expect(Text(box) == L"Lexorin", L"the box's caption \"Lexorin\", got \"" + Text(box) + L"\"");
    const std::wstring text = Text(GetDlgItem(box, 0xFFFF)); // a message box's text
    Expect(text == L"File not found.", L"the box's text \"File not found.\", got \"" + text + L"\"");
    Expect(GetDlgItem(box, IDOK) && !GetDlgItem(box, IDCANCEL), L"one button, OK");
    Expect(TopLevelWindows(L"TmainFrm", true).empty(), L"no main window on screen before OK");
    SendMessageW(box, WM_COMMAND, IDOK, 0);
    const Controls c = FindControls(WaitForWindow(L"TmainFrm", true, L"main window after OK"));
    Expect(Text(c.window) == L"Lexorin", L"the window's caption \"Lexorin\"");
    Type(c, L"cat");
    Expect(Text(c.edit1) == L"cat", L"Edit1 holds what was typed");
    Expect(Text(c.memo1).empty(), L"an empty table lists nothing");
    CloseAndExpectExitCodeZero(c.window);
}

void Loaded(const std::wstring& program)
{
    Start(program, SW_SHOWDEFAULT);
    const Controls c = FindControls(WaitForWindow(L"TmainFrm", true, L"main window"));
    Expect(TopLevelWindows(L"#32770", false).empty(), L"no error box");
    Expect(Text(c.memo1).empty(), L"Memo1 empty at start");
    Type(c, L"cat");
    const std::wstring lines = Text(c.memo1);
    Expect(lines == L"Noun: a small feline\r\nVerb: to hoist an anchor",
           L"Memo1 lists the entries of \"cat\", got \"" + lines + L"\"");
    SendMessageW(c.edit1, WM_CHAR, VK_BACK, 1);
    Expect(Text(c.memo1).empty(), L"\"ca\" lists nothing");
    CloseAndExpectExitCodeZero(c.window);
}

void Maximised(const std::wstring& program)
{
    Start(program, SW_SHOWMAXIMIZED);
    const HWND window = WaitForWindow(L"TmainFrm", true, L"main window");
    Expect(IsZoomed(window), L"the window opens maximised");
    CloseAndExpectExitCodeZero(window);
}

void Opens(const std::wstring& program, const std::wstring& word)
{
    Start(program, SW_SHOWDEFAULT);
    const Controls c = FindControls(WaitForWindow(L"TmainFrm", true, L"main window"));
    Expect(TopLevelWindows(L"#32770", false).empty(), L"no error box");
    Type(c, word);
    Expect(!Text(c.memo1).empty(), L"\"" + word + L"\" lists entries of the en.dat beside the program");
    CloseAndExpectExitCodeZero(c.window);
}

} // namespace

int main()
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    const std::wstring mode = argc > 1 ? argv[1] : L"";
    if (argc != (mode == L"opens" ? 4 : 3)) {
        std::fwprintf(stderr, L"usage: win32_driver missing|loaded|maximised PATH\\dicttest.exe\n"
                              L"       win32_driver opens PATH\\dicttest.exe WORD\n");
        return 2;
    }
    const std::wstring program = argv[2];
    if (mode == L"opens")
        Opens(program, argv[3]);
    else if (mode == L"missing")
        Missing(program);
    else if (mode == L"loaded")
        Loaded(program);
    else if (mode == L"maximised")
        Maximised(program);
    else
        Fail(L"unknown mode " + mode);
    std::fwprintf(stdout, L"win32_driver: %ls: ok\n", mode.c_str());
    return 0;
}
