// The end of the session on POSIX: the signals that announce it (SessionEnd.h).
#include "SessionEnd.h"

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <iterator>
#include <utility>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace lexorin {

namespace {

constexpr int SessionSignals[] = {SIGTERM, SIGHUP, SIGINT};

// A handler has no other way to its socket than a variable of the process.
int signalSocket[2] = {-1, -1};
// An entry is put back only where the same index in replaced is true, so a signal left ignored is
// never touched.
struct sigaction earlier[std::size(SessionSignals)];
bool replaced[std::size(SessionSignals)];

extern "C" void OnSessionSignal(int)
{
    // write may change errno, and the interrupted code may be about to read its own.
    const int saved = errno;
    const char byte = 1;
    // When the buffer is full the byte is lost without harm: those still unread already report a
    // request.
    [[maybe_unused]] const ssize_t written = ::write(signalSocket[1], &byte, 1);
    errno = saved;
}

} // namespace

SessionEnd::SessionEnd()
{
    // Made before any handler is installed. Non-blocking, so that a handler never stalls and
    // TakeRequests can read until nothing is left.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, signalSocket) != 0) {
        signalSocket[0] = signalSocket[1] = -1;
        return;
    }
    for (std::size_t i = 0; i < std::size(SessionSignals); ++i) {
        if (::sigaction(SessionSignals[i], nullptr, &earlier[i]) != 0 || earlier[i].sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = &OnSessionSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        replaced[i] = ::sigaction(SessionSignals[i], &action, nullptr) == 0;
    }
}

SessionEnd::~SessionEnd()
{
    // The handlers go first, so that none writes to a closed descriptor.
    for (std::size_t i = 0; i < std::size(SessionSignals); ++i)
        if (std::exchange(replaced[i], false))
            ::sigaction(SessionSignals[i], &earlier[i], nullptr);
    if (signalSocket[0] >= 0) {
        ::close(signalSocket[0]);
        ::close(signalSocket[1]);
        signalSocket[0] = signalSocket[1] = -1;
    }
}

platform::Waitable SessionEnd::Handle() const { return signalSocket[0]; }

bool SessionEnd::TakeRequests()
{
    if (signalSocket[0] < 0)
        return false;
    bool any = false;
    char buffer[16];
    // Empties the socket: three signals leave three bytes, yet count as one request.
    while (::read(signalSocket[0], buffer, sizeof buffer) > 0)
        any = true;
    return any;
}

bool SessionEnd::WaitFor(platform::Waitable finished)
{
    if (finished == platform::NoWaitable)
        return !TakeRequests();
    pollfd watched[] = {{finished, POLLIN, 0}, {signalSocket[0], POLLIN, 0}}; // poll skips a -1
    // SA_RESTART does not resume poll. After a session signal the second call finds the byte and
    // returns at once.
    while (::poll(watched, std::size(watched), -1) < 0 && errno == EINTR) {
    }
    // A request wins even when finished is ready too, and is used up here.
    return !TakeRequests();
}

} // namespace lexorin
