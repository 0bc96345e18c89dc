// A process's top-level windows found from outside by their window class: what the end-to-end
// driver (tests/e2e/win32_driver.cpp) and the start-up benchmark (bench/win32/first_window.cpp)
// look for in dicttest.exe. Header only, for programs built apart from the project's libraries.
#pragma once

#include <windows.h>

#include <string_view>
#include <vector>

namespace lexorin::e2e {

// The top-level windows of the process whose class is className, in the system's z-order; with
// visibleOnly, only those shown.
inline std::vector<HWND> TopLevelWindows(DWORD processId, std::wstring_view className, bool visibleOnly)
{
    struct Search {
        DWORD processId;
        std::wstring_view className;
        bool visibleOnly;
        std::vector<HWND> found;
    } search{processId, className, visibleOnly, {}};
    EnumWindows(
        [](HWND hwnd, LPARAM data) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(hwnd, &owner);
            wchar_t name[256] = {}; // the longest name a window class may have
            const int length = GetClassNameW(hwnd, name, 256);
            if (owner == s.processId && std::wstring_view(name, std::size_t(length > 0 ? length : 0)) == s.className &&
                (!s.visibleOnly || IsWindowVisible(hwnd)))
                s.found.push_back(hwnd);
            return TRUE;
        },
        LPARAM(&search));
    return search.found;
}

} // namespace lexorin::e2e
