// Drives the Lexorin installer and a running Lexorin from outside, through window messages, for
// tests/windows_installer_test.sh. Runs under wine or on Windows unchanged.
//   windows_installer_driver hold PATH\dicttest.exe   starts Lexorin, prints "running" when its
//                                                     window is up, keeps it running until
//                                                     "release", then closes it: exit code 0
//   windows_installer_driver release                  ends a "hold"
//   windows_installer_driver pages PATH\Setup.exe VERSION
//                                                     the footer names Lexorin and VERSION, Next
//                                                     shows the licence page with the programs'
//                                                     and the dictionary's terms; then Cancel
//   windows_installer_driver retry PATH\Setup.exe PATH\dicttest.exe [ARGUMENT]
//                                                     with Lexorin running, the setup (given
//                                                     ARGUMENT) asks for it to be closed: Retry
//                                                     while it runs asks again, Retry after it
//                                                     closed goes on to the first page; then
//                                                     Cancel
// Prints what failed; exit code 1 then.
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr const wchar_t* ReleaseEvent = L"Lexorin.test.release";

std::vector<HANDLE> started;

[[noreturn]] void Fail(const std::wstring& what)
{
    std::fwprintf(stderr, L"windows_installer_driver: FAIL: %ls\n", what.c_str());
    for (const HANDLE process : started)
        TerminateProcess(process, 1);
    std::exit(1);
}

void Expect(bool condition, const std::wstring& what)
{
    if (!condition)
        Fail(what);
}

std::wstring Text(HWND window)
{
    const auto length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(std::size_t(length) + 1, L'\0');
    text.resize(std::size_t(SendMessageW(window, WM_GETTEXT, WPARAM(text.size()), LPARAM(text.data()))));
    return text;
}

std::wstring ClassOf(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

HANDLE Start(const std::wstring& program, const std::wstring& argument = L"")
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    std::wstring commandLine = L"\"" + program + L"\"" + (argument.empty() ? L"" : L" " + argument);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        Fail(L"cannot start " + program);
    CloseHandle(process.hThread);
    started.push_back(process.hProcess);
    return process.hProcess;
}

// The visible top-level windows of a process, of a class.
std::vector<HWND> Windows(HANDLE process, const wchar_t* className)
{
    struct Search {
        DWORD id;
        const wchar_t* className;
        std::vector<HWND> found;
    } search{GetProcessId(process), className, {}};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == s->id && IsWindowVisible(window) && ClassOf(window) == s->className)
                s->found.push_back(window);
            return TRUE;
        },
        LPARAM(&search));
    return search.found;
}

// The texts of a window's controls, all levels down.
std::wstring AllTexts(HWND window)
{
    std::wstring texts;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        texts += Text(child) + L"\n" + AllTexts(child);
    return texts;
}

// Waits up to 60 s for a visible window of the class whose text, or a control's in it, holds text.
HWND WaitForWindow(HANDLE process, const wchar_t* className, const std::wstring& text, const std::wstring& what)
{
    for (int i = 0; i < 1200; ++i) {
        for (const HWND window : Windows(process, className))
            if ((Text(window) + L"\n" + AllTexts(window)).find(text) != std::wstring::npos)
                return window;
        if (WaitForSingleObject(process, 50) == WAIT_OBJECT_0)
            Fail(L"the process ended while waiting for " + what);
    }
    Fail(L"no " + what);
}

DWORD ExitCode(HANDLE process)
{
    Expect(WaitForSingleObject(process, 30000) == WAIT_OBJECT_0, L"the process ends");
    DWORD code = ~DWORD(0);
    GetExitCodeProcess(process, &code);
    return code;
}

void Close(HANDLE program)
{
    const std::vector<HWND> windows = Windows(program, L"TmainFrm");
    Expect(windows.size() == 1, L"one Lexorin window");
    PostMessageW(windows.front(), WM_CLOSE, 0, 0);
    Expect(ExitCode(program) == 0, L"Lexorin ends with exit code 0");
}

void Click(HWND dialog, int id) { PostMessageW(dialog, WM_COMMAND, WPARAM(id), LPARAM(GetDlgItem(dialog, id))); }

// Cancel on a setup page: the setup ends without a question.
void CancelSetup(HANDLE setup, HWND window)
{
    Click(window, IDCANCEL);
    ExitCode(setup);
}

void Hold(const std::wstring& programPath)
{
    const HANDLE release = CreateEventW(nullptr, TRUE, FALSE, ReleaseEvent);
    const HANDLE program = Start(programPath);
    WaitForWindow(program, L"TmainFrm", L"Lexorin", L"Lexorin's window");
    std::wprintf(L"running\n");
    std::fflush(stdout);
    Expect(WaitForSingleObject(release, 600000) == WAIT_OBJECT_0, L"released within ten minutes");
    Expect(WaitForSingleObject(program, 0) == WAIT_TIMEOUT, L"Lexorin still runs when released");
    Close(program);
}

void Release()
{
    const HANDLE release = OpenEventW(EVENT_MODIFY_STATE, FALSE, ReleaseEvent);
    Expect(release != nullptr, L"a held Lexorin to release");
    SetEvent(release);
}

void Pages(const std::wstring& setupPath, const std::wstring& version)
{
    const HANDLE setup = Start(setupPath);
    const HWND window = WaitForWindow(setup, L"#32770", L"Welcome", L"the welcome page");
    const std::wstring branding = L"Lexorin " + version;
    Expect(AllTexts(window).find(branding) != std::wstring::npos, L"the footer \"" + branding + L"\"");
    Expect(AllTexts(window).find(L"Nullsoft") == std::wstring::npos, L"no Nullsoft in the footer");
    Click(window, IDOK); // Next
    WaitForWindow(setup, L"#32770", L"License Agreement", L"the licence page");
    const std::wstring licence = AllTexts(window);
    for (const wchar_t* term : {L"Permission is hereby granted", L"GNU GENERAL PUBLIC LICENSE",
                                L"END OF TERMS AND CONDITIONS", L"WordNet 3.0 Copyright 2006 by Princeton University",
                                L"the licences you agree to"})
        Expect(licence.find(term) != std::wstring::npos, std::wstring(L"the licence page shows \"") + term + L"\"");
    Expect(licence.find(L"/usr/share/") == std::wstring::npos, L"no Debian path on the licence page");
    CancelSetup(setup, window);
}

void Retry(const std::wstring& setupPath, const std::wstring& programPath, const std::wstring& argument)
{
    const HANDLE program = Start(programPath);
    WaitForWindow(program, L"TmainFrm", L"Lexorin", L"Lexorin's window");
    const HANDLE setup = Start(setupPath, argument);
    HWND box = WaitForWindow(setup, L"#32770", L"Lexorin is running", L"the request to close Lexorin");
    Expect(GetDlgItem(box, IDRETRY) && GetDlgItem(box, IDCANCEL), L"Retry and Cancel");
    Click(box, IDRETRY);
    for (int i = 0; i < 40 && IsWindow(box); ++i)
        Sleep(50);
    box = WaitForWindow(setup, L"#32770", L"Lexorin is running", L"the request again after Retry while it runs");
    Close(program);
    Click(box, IDRETRY);
    const wchar_t* page = argument.empty() ? L"Welcome" : L"Uninstall";
    CancelSetup(setup, WaitForWindow(setup, L"#32770", page, L"the first page after Retry"));
}

} // namespace

int main()
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    const std::wstring mode = argc > 1 ? argv[1] : L"";
    if (mode == L"hold" && argc == 3)
        Hold(argv[2]);
    else if (mode == L"release" && argc == 2)
        Release();
    else if (mode == L"pages" && argc == 4)
        Pages(argv[2], argv[3]);
    else if (mode == L"retry" && (argc == 4 || argc == 5))
        Retry(argv[2], argv[3], argc == 5 ? argv[4] : L"");
    else {
        std::fwprintf(stderr, L"usage: windows_installer_driver hold|release|pages|retry ... (see its source)\n");
        return 2;
    }
    std::fwprintf(stderr, L"windows_installer_driver: %ls: ok\n", mode.c_str());
    return 0;
}
