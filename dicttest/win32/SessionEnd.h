// The end of the session for the Windows program: the system's WM_QUERYENDSESSION and
// WM_ENDSESSION, and, when a console is attached, Ctrl+C, Ctrl+Break and the closing of the
// console. The program entry makes this first thing, before the load begins.
#pragma once

#include "BackgroundWork.h"

#include <windows.h>

namespace lexorin::win32 {

class SessionEnd {
public:
    // Installs the console's handler and makes the hidden window that the system asks when the
    // session ends. One per process.
    SessionEnd();
    ~SessionEnd();
    SessionEnd(const SessionEnd&) = delete;
    SessionEnd& operator=(const SessionEnd&) = delete;

    // Signalled when Ctrl+C or Ctrl+Break has come from the console.
    HANDLE Handle() const;

    // Whether Ctrl+C or Ctrl+Break has come since the last call.
    bool TakeRequests();

    // Waits until finished is signalled or Ctrl+C or Ctrl+Break comes, whichever is first,
    // handing the messages sent to the program's windows to them meanwhile (so that the end of
    // the session reaches the hidden window): true when finished is signalled and no request
    // has come. NoWaitable counts as signalled.
    bool WaitFor(platform::Waitable finished);
};

} // namespace lexorin::win32
