// POSIX file access for the loader.
//
// errno values are carried onto the loader's codes, which are those of Windows, so that the
// message table means the same on every system and no number is shown under a message that
// misstates it (Linux's EIO is 5, which must not read "File access denied"):
//
//   ENOENT                       2  File not found (3 when the directory itself is missing)
//   ENOTDIR                      3  Path not found
//   EMFILE, ENFILE               4  Too many open files
//   EACCES, EPERM, EISDIR,       5  File access denied; also a data file that is not a
//   not a regular file              regular file (directory, FIFO, device, socket)
//   ENOMEM                       8  I/O error 8       (not enough memory)
//   ENXIO, ENODEV               21  I/O error 21      (device not ready)
//   write lock held elsewhere   32  I/O error 32      (sharing violation)
//   ENAMETOOLONG               206  I/O error 206     (file name too long)
//   EOVERFLOW, EFBIG           223  I/O error 223     (file too large)
//   EIO                       1117  I/O error 1117    (device I/O error)
//   ELOOP                     1921  I/O error 1921    (name cannot be resolved)
//   any other errno e      10000+e  I/O error 10000+e (kept apart from every code above)
//
// The executable's own path comes from /proc/self/exe; when it cannot be read (no /proc
// mounted: ENOENT), its errno goes through the same table, so the load reports code 2.
#include "PlatformFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

namespace lexorin::platform {

namespace {

constexpr std::int32_t SharingViolation = 32;
constexpr std::int32_t AccessDenied = 5;

std::int32_t CodeForErrno(int error)
{
    switch (error) {
    case ENOENT: return 2;
    case ENOTDIR: return 3;
    case EMFILE:
    case ENFILE: return 4;
    case EACCES:
    case EPERM:
    case EISDIR: return AccessDenied;
    case ENOMEM: return 8;
    case ENXIO:
    case ENODEV: return 21;
    case ENAMETOOLONG: return 206;
    case EOVERFLOW:
    case EFBIG: return 223;
    case EIO: return 1117;
    case ELOOP: return 1921;
    default: return 10000 + error;
    }
}

// open() says ENOENT both for a missing file and for a missing directory on its path.
std::int32_t CodeForMissing(const std::filesystem::path& path)
{
    std::error_code ignored;
    const auto parent = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    return std::filesystem::is_directory(parent, ignored) ? 2 : 3;
}

// 0 for a regular file, AccessDenied for any other kind, and the code of fstat's own errno
// when the kind cannot be learnt: the mode is then unknown and says nothing.
std::int32_t CodeForFileKind(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return CodeForErrno(errno);
    return S_ISREG(info.st_mode) ? 0 : AccessDenied;
}

} // namespace

std::int32_t ExecutableDirectory(std::filesystem::path& directory)
{
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return CodeForErrno(error.value()); // the file system library reports errno values here
    directory = exe.parent_path();
    directory += '/';
    return 0;
}

ReadOnlyFile::~ReadOnlyFile()
{
    if (IsOpen())
        ::close(int(handle_));
}

void ReadOnlyFile::NoteSize(const std::filesystem::path& path)
{
    std::error_code unknown;
    const std::uintmax_t size = std::filesystem::file_size(path, unknown);
    size_ = unknown ? std::nullopt : std::optional<std::uintmax_t>(size);
}

bool ReadOnlyFile::IsOpen() const noexcept { return handle_ >= 0; }

std::int32_t ReadOnlyFile::Open(const std::filesystem::path& path)
{
    // O_NONBLOCK: opening a FIFO for reading must not wait for a writer.
    int fd;
    do
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT)
            return CodeForMissing(path);
        // A socket, or a device node without a driver, cannot even be opened; it is still a
        // data file that is not a regular file, and refused like the ones that open.
        struct stat info {};
        if ((error == ENXIO || error == ENODEV) && ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
            return AccessDenied;
        return CodeForErrno(error);
    }

    if (const std::int32_t code = CodeForFileKind(fd); code != 0) {
        ::close(fd);
        return code;
    }

    struct flock lock {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    int locked;
    do
        locked = ::fcntl(fd, F_OFD_SETLK, &lock);
    while (locked != 0 && errno == EINTR);
    if (locked != 0 && (errno == EAGAIN || errno == EACCES)) {
        ::close(fd);
        return SharingViolation;
    }
    // Any other locking failure means the file system keeps no such locks (ENOLCK on some
    // network mounts): there is then nobody to share with, and the file is read unlocked.
    handle_ = fd;
    NoteSize(path);
    return 0;
}

std::int32_t ReadOnlyFile::Read(void* buffer, std::size_t size, std::size_t& got)
{
    got = 0;
    ssize_t n;
    do
        n = ::read(int(handle_), buffer, size);
    while (n < 0 && errno == EINTR);
    if (n < 0)
        return CodeForErrno(errno);
    got = std::size_t(n);
    return 0;
}

std::int32_t ReadOnlyFile::Close()
{
    const int fd = int(handle_);
    handle_ = -1;
    // Linux releases the descriptor even when close() reports EINTR, and nothing was written
    // through it, so that case is no failure and must not be retried.
    if (::close(fd) != 0 && errno != EINTR)
        return CodeForErrno(errno);
    return 0;
}

} // namespace lexorin::platform
