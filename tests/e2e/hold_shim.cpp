// Preloaded into the program by the end-of-session test (LD_PRELOAD) to hold it, on purpose, at
// two points of its start-up from which a slow system can keep it:
//   LEXORIN_HOLD_DISPLAY=PATH  the connection to the X server, as a display that does not answer
//   LEXORIN_HOLD_READ=PATH     the first read from a file named en.dat, as a hung network mount
// At the point the shim creates PATH, then waits while PATH exists (forever, unless the test
// removes it), then goes on as usual. Every other call passes straight through.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string_view>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

template <typename Function>
Function Next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// Creates path, then waits until it is gone. A signal handler may run meanwhile.
void HoldWhileExists(const char* path)
{
    const int saved = errno;
    const int fd = ::open(path, O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    if (fd >= 0)
        ::close(fd);
    const timespec pause{0, 5'000'000};
    while (::access(path, F_OK) == 0)
        ::nanosleep(&pause, nullptr);
    errno = saved;
}

// Holds once per process at the point named by the variable.
void HoldOnce(const char* variable, bool& held)
{
    const char* path = ::getenv(variable);
    if (!path || __atomic_exchange_n(&held, true, __ATOMIC_SEQ_CST))
        return;
    HoldWhileExists(path);
}

bool IsDataFile(int fd)
{
    char link[64];
    char target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    if (n <= 0)
        return false;
    const std::string_view path(target, std::size_t(n));
    return path.size() >= 7 && path.substr(path.size() - 7) == "/en.dat";
}

bool IsDisplay(const sockaddr* address, socklen_t size)
{
    if (!address || address->sa_family != AF_UNIX || size <= sizeof(sa_family_t))
        return false;
    const auto* unixAddress = reinterpret_cast<const sockaddr_un*>(address);
    const std::string_view path(unixAddress->sun_path, size - sizeof(sa_family_t)); // abstract ones too
    return path.find("X11-unix") != std::string_view::npos;
}

bool displayHeld = false;
bool readHeld = false;

} // namespace

extern "C" ssize_t read(int fd, void* buffer, size_t size)
{
    static const auto next = Next<ssize_t (*)(int, void*, size_t)>("read");
    if (::getenv("LEXORIN_HOLD_READ") && !__atomic_load_n(&readHeld, __ATOMIC_SEQ_CST) && IsDataFile(fd))
        HoldOnce("LEXORIN_HOLD_READ", readHeld);
    return next(fd, buffer, size);
}

extern "C" int connect(int fd, const sockaddr* address, socklen_t size)
{
    static const auto next = Next<int (*)(int, const sockaddr*, socklen_t)>("connect");
    if (::getenv("LEXORIN_HOLD_DISPLAY") && !__atomic_load_n(&displayHeld, __ATOMIC_SEQ_CST) && IsDisplay(address, size))
        HoldOnce("LEXORIN_HOLD_DISPLAY", displayHeld);
    return next(fd, address, size);
}
