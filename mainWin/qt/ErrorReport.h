// Reporting an exception that escaped the program's own code: the modal error box.
#pragma once

#include "rules/CaughtException.h"

#include <exception>
#include <utility>

namespace lexorin::qt {

// Shows the error box for the exception (its ErrorBoxText, the application's title as the
// caption, the error icon and one OK button) and returns once the user has dismissed it.
// EAbort and the classes derived from it show nothing.
void ReportException(const std::exception_ptr& error);

// Runs a handler at the border where Qt called into the program: an exception never crosses
// back into Qt's frames, which are not built to be unwound through; it is reported instead,
// and the event counts as handled.
template <typename Handler>
void Guarded(Handler&& handler)
{
    if (const std::exception_ptr error = CaughtException(std::forward<Handler>(handler)))
        ReportException(error);
}

} // namespace lexorin::qt
