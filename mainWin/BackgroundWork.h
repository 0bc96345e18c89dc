// Work begun at program entry on a thread of its own, beside the rest of the start-up, and
// waited for later. It tells that it has ended through a handle of the platform, so that the
// wait for it can watch other things beside it, such as the end of the session, and leave the
// work behind: a thread that is stuck for good, in a read from a hung network mount say, never
// holds up the end of the program.
#pragma once

#include <functional>
#include <thread>

namespace lexorin {

namespace platform {

// A handle to wait on: a file descriptor that becomes readable (POSIX), an event that becomes
// signalled (Windows). NoWaitable stands for none.
#ifdef _WIN32
using Waitable = void*;
inline constexpr Waitable NoWaitable = nullptr;
#else
using Waitable = int;
inline constexpr Waitable NoWaitable = -1;
#endif

} // namespace platform

// A handle that becomes ready once, when it is given, and stays so: what a thread tells the
// waits that watch its handle beside other things.
class Notice {
public:
    Notice(); // holds no handle when the platform has none to give
    ~Notice();
    Notice(const Notice&) = delete;
    Notice& operator=(const Notice&) = delete;
    bool Valid() const { return handle_ != platform::NoWaitable; }
    platform::Waitable Handle() const { return handle_; }
    void Give() noexcept;

private:
    platform::Waitable handle_ = platform::NoWaitable;
#ifndef _WIN32
    int writeEnd_ = -1;
#endif
};

class BackgroundWork {
public:
    // Starts work on a thread; work catches its own exceptions. When no thread can be had,
    // nothing runs: Started() is false, and the owner does the work itself.
    explicit BackgroundWork(std::function<void()> work);
    // Waits for the thread when it still runs.
    ~BackgroundWork();
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    bool Started() const { return thread_.joinable() || waited_; }

    // Ready once the work has returned, and from then on; NoWaitable when nothing was started.
    platform::Waitable Finished() const { return Started() ? finished_.Handle() : platform::NoWaitable; }

    // Waits until the work has returned. Everything it wrote is then visible to the caller.
    void Wait();

private:
    // Given by the thread as its last step.
    Notice finished_;
    std::thread thread_;
    bool waited_ = false;
};

} // namespace lexorin
