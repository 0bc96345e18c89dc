// The end of the session, as the signals that announce it: SIGTERM (log-out, kill), SIGHUP (the
// terminal closed) and SIGINT (Ctrl+C in it). The program entry makes this first thing, before
// any other thread and before the window toolkit, so that from then on none of these signals
// ends the program with the signal's own exit status: each handler only writes one byte into a
// socket pair, which the program watches and answers where anything may be done.
#pragma once

#include "BackgroundWork.h"

namespace lexorin::qt {

class SessionEnd {
public:
    // Installs the handlers. A signal that was ignored when the program started (under nohup,
    // or a background job's SIGINT) stays ignored. One per process.
    SessionEnd();
    // Gives the signals back their earlier handling, then closes the sockets.
    ~SessionEnd();
    SessionEnd(const SessionEnd&) = delete;
    SessionEnd& operator=(const SessionEnd&) = delete;

    // Readable when a signal has come; -1 when no socket could be had and the signals keep
    // their earlier handling.
    int Handle() const;

    // Reads what the handlers wrote: true when a signal has come since the last call.
    bool TakeSignals();

    // Waits until finished is ready or a signal comes, whichever is first: true when finished
    // is ready and no signal has come. NoWaitable counts as ready.
    bool WaitFor(platform::Waitable finished);
};

} // namespace lexorin::qt
