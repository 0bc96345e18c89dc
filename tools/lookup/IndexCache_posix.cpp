/*
 * Answers the cache's questions to the system with POSIX calls on plain descriptors. A key comes
 * from a single fstat of the open file, and its bytes from pread, so neither moves the
 * descriptor's position. A cached image is mapped read-only for as long as its MappedFile lives. A
 * new image goes to a temporary file in the same folder and takes its final name by rename, once
 * all of it is written.
 */
#include "IndexCache.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lexorin::cache {

namespace {

// Seconds are widened before the multiplication, so a 32-bit time_t cannot overflow in it: 2 s and
// 5 ns give 2000000005.
std::int64_t Nanoseconds(const timespec& time) { return std::int64_t(time.tv_sec) * 1000000000 + time.tv_nsec; }

// An environment variable that names an absolute path, else nullopt.
std::optional<std::filesystem::path> AbsoluteFromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    // An empty value has its terminator at value[0], so this one test turns it away along with
    // relative paths.
    if (value == nullptr || value[0] != '/')
        return std::nullopt;
    return std::filesystem::path(value);
}

} // namespace

std::optional<FileKey> KeyOfOpenFile(std::intptr_t handle)
{
    struct stat info {};
    // Pipes, devices and folders get no key. idHigh keeps its 0 below, as the inode number goes
    // into idLow alone.
    if (::fstat(int(handle), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    FileKey key;
    key.size = std::uint64_t(info.st_size);
    key.device = std::uint64_t(info.st_dev);
    key.idLow = std::uint64_t(info.st_ino);
    key.modified = Nanoseconds(info.st_mtim);
    key.changed = Nanoseconds(info.st_ctim);
    return key;
}

std::int64_t Now()
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return Nanoseconds(now);
}

bool ReadAt(std::intptr_t handle, std::uint64_t offset, void* buffer, std::size_t size)
{
    auto* at = static_cast<char*>(buffer);
    while (size > 0) {
        const ssize_t got = ::pread(int(handle), at, size, off_t(offset));
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means the file ends before the range does, which counts as a failure like an error.
        if (got <= 0)
            return false;
        at += got;
        offset += std::uint64_t(got);
        size -= std::size_t(got);
    }
    return true;
}

std::optional<std::filesystem::path> UserCacheFolder()
{
    if (auto cache = AbsoluteFromEnvironment("XDG_CACHE_HOME"))
        return *cache / "lexorin";
    if (auto home = AbsoluteFromEnvironment("HOME"))
        return *home / ".cache" / "lexorin";
    return std::nullopt;
}

MappedFile::MappedFile(const std::filesystem::path& path)
{
    // O_NOFOLLOW refuses a symbolic link as the last part of the path. O_NONBLOCK keeps the open
    // from waiting when the name is a FIFO, which S_ISREG then rejects.
    int fd;
    do
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        void* data = ::mmap(nullptr, std::size_t(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (data != MAP_FAILED) {
            // The mapping outlasts the descriptor, which is closed below on either outcome.
            data_ = data;
            size_ = std::size_t(info.st_size);
        }
    }
    ::close(fd);
}

MappedFile::~MappedFile()
{
    if (data_ != nullptr)
        ::munmap(data_, size_);
}

bool WriteFileAtomically(const std::filesystem::path& folder, const std::filesystem::path& name, const void* bytes,
                         std::size_t size)
{
    // The folders missing on the way, ~/.cache included, are made 0700 as the base directory
    // rules ask for the folders they create.
    std::filesystem::path made;
    for (const std::filesystem::path& part : folder) {
        made /= part;
        // EEXIST is the usual answer for the upper folders; if the name is a plain file instead, a
        // later step fails.
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    std::string temporary = (folder / name).string() + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC); // mode 0600
    if (fd < 0)
        return false;
    const auto* at = static_cast<const char*>(bytes);
    std::size_t left = size;
    bool written = true;
    while (left > 0 && written) {
        const ssize_t put = ::write(fd, at, left);
        if (put < 0 && errno == EINTR)
            continue;
        // A write that puts nothing counts as failed; otherwise the loop could go on for ever.
        written = put > 0;
        if (written) {
            at += put;
            left -= std::size_t(put);
        }
    }
    // close stands first so that it runs even after a failed write, and its own error still
    // counts.
    written = ::close(fd) == 0 && written;
    if (!written || ::rename(temporary.c_str(), (folder / name).c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace lexorin::cache
