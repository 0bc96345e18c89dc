#include "BackgroundWork.h"

#include <system_error>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace lexorin {

#ifdef _WIN32

Notice::Notice()
{
    handle_ = CreateEventW(nullptr, TRUE, FALSE, nullptr); // manual reset: stays signalled
}

Notice::~Notice()
{
    if (Valid())
        CloseHandle(handle_);
}

void Notice::Give() noexcept { SetEvent(handle_); }

#else

// A pipe whose read end becomes readable with the one byte the thread writes, and stays so.
Notice::Notice()
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    handle_ = ends[0];
    writeEnd_ = ends[1];
}

Notice::~Notice()
{
    if (Valid()) {
        ::close(handle_);
        ::close(writeEnd_);
    }
}

void Notice::Give() noexcept
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(writeEnd_, &byte, 1);
}

#endif

BackgroundWork::BackgroundWork(std::function<void()> work)
{
    if (!finished_.Valid())
        return; // its end could not be told: the owner does the work itself
    try {
        thread_ = std::thread([this, work = std::move(work)] {
            work();
            finished_.Give();
        });
    } catch (const std::system_error&) {
    }
}

BackgroundWork::~BackgroundWork()
{
    if (thread_.joinable())
        thread_.join(); // the program ended before it waited for the work
}

void BackgroundWork::Wait()
{
    if (thread_.joinable()) {
        thread_.join();
        waited_ = true;
    }
}

} // namespace lexorin
