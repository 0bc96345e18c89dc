// The end of the session as the program hears it, from its entry on. The program entry makes this
// first thing, before any other thread and before the window toolkit, so that from then on the end
// of the session ends the program with exit code 0. POSIX and Win32 each implement it in a file of
// their own:
//   POSIX  SIGTERM (log-out, kill), SIGHUP (the terminal closed) and SIGINT (Ctrl+C in it); each
//          handler only writes one byte into a socket pair, which the program watches and answers
//          where anything may be done. A signal that was ignored when the program started (under
//          nohup, or a background job's SIGINT) stays ignored.
//   Win32  Ctrl+C and Ctrl+Break from an attached console set an event; the closing of the
//          console, WM_QUERYENDSESSION and WM_ENDSESSION (to a hidden top-level window made here)
//          end the process at once, since Windows ends it anyway as soon as they are answered.
#pragma once

#include "BackgroundWork.h"

namespace lexorin {

class SessionEnd {
public:
    // Starts listening. One per process.
    SessionEnd();
    // Gives the requests back their earlier handling.
    ~SessionEnd();
    SessionEnd(const SessionEnd&) = delete;
    SessionEnd& operator=(const SessionEnd&) = delete;

    // Ready when a request to end has come; NoWaitable when none can be heard this way.
    platform::Waitable Handle() const;

    // Whether a request to end has come since the last call; takes it.
    bool TakeRequests();

    // Waits until finished is ready or a request to end comes, whichever is first: true when
    // finished is ready and no request has come. NoWaitable counts as ready. On Win32 the
    // messages sent to the program's windows are handed to them meanwhile, so that the end of the
    // session reaches the hidden window.
    bool WaitFor(platform::Waitable finished);
};

} // namespace lexorin
