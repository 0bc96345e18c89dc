// While the program runs it holds a named mutex. Its installer and uninstaller look for the name
// (packaging/windows/NSIS.template.in spells it too) to see that the program's files are in use,
// and ask for the program to be closed before they change anything. Nothing waits on the mutex:
// only its existence counts, and it goes with the last process that holds it, however that ends.
#pragma once

#include <windows.h>

namespace lexorin::win32 {

inline constexpr wchar_t RunningMutexName[] = L"Lexorin.dicttest.running";

class RunningMark {
public:
    RunningMark() noexcept : mutex_(::CreateMutexW(nullptr, FALSE, RunningMutexName)) {}
    ~RunningMark()
    {
        if (mutex_ != nullptr)
            ::CloseHandle(mutex_);
    }
    RunningMark(const RunningMark&) = delete;
    RunningMark& operator=(const RunningMark&) = delete;

private:
    HANDLE mutex_;
};

} // namespace lexorin::win32
