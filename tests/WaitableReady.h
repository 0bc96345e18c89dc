// Whether a handle that a thread gives (lexorin::Notice, BackgroundWork::Finished) is ready
// within timeoutMs.
#pragma once

#include "BackgroundWork.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <poll.h>
#endif

namespace lexorin::testing {

inline bool Ready(platform::Waitable handle, int timeoutMs)
{
#ifdef _WIN32
    return WaitForSingleObject(handle, DWORD(timeoutMs)) == WAIT_OBJECT_0;
#else
    pollfd watched{handle, POLLIN, 0};
    return poll(&watched, 1, timeoutMs) == 1;
#endif
}

} // namespace lexorin::testing
