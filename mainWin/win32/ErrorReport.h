// Reporting an exception that escaped the program's own code: the system's modal message box.
#pragma once

#include "rules/CaughtException.h"

#include <windows.h>

#include <exception>
#include <string>
#include <utility>

namespace lexorin::win32 {

// The application's title, the caption of every error box; set once at start-up.
void SetErrorBoxCaption(std::wstring caption);

// Shows the error box for the exception (its ErrorBoxText, the application's title as the
// caption, the error icon and one OK button) and returns once the user has dismissed it.
// EAbort and the classes derived from it show nothing.
void ReportException(const std::exception_ptr& error);

// Runs a handler at the border where Windows called into the program: an exception never
// crosses back into the system's frames; it is reported instead, and the message counts as
// handled.
template <typename Handler>
void Guarded(Handler&& handler)
{
    if (const std::exception_ptr error = CaughtException(std::forward<Handler>(handler)))
        ReportException(error);
}

// A window procedure's guard: the handler's result, or 0 for a message whose handling failed,
// which then counts as handled.
template <typename Handler>
LRESULT GuardedMessage(Handler&& handler)
{
    LRESULT result = 0;
    Guarded([&] { result = std::forward<Handler>(handler)(); });
    return result;
}

} // namespace lexorin::win32
