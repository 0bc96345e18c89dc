// The operating system's side of loading: where the executable lies, and a file opened for
// reading with read sharing only. POSIX and Win32 each implement this in a file of their own.
// Every operation returns 0 on success or the loader's I/O error code of the failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace lexorin {

// What the loader reads from: a sequence of bytes, then a close that can itself fail.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // got == 0 with a result of 0 is the end of the file.
    virtual std::int32_t Read(void* buffer, std::size_t size, std::size_t& got) = 0;
    virtual std::int32_t Close() = 0;
    // How many bytes the source expects to deliver, when it knows; readers size their buffers
    // by it. Only a hint: the reads may deliver more or fewer.
    virtual std::optional<std::uintmax_t> ExpectedSize() const { return std::nullopt; }
};

namespace platform {

// The directory of the running executable, ending in its path delimiter. Returns 0, or the
// code of the failure when the executable's path cannot be read.
std::int32_t ExecutableDirectory(std::filesystem::path& directory);

// An existing file, opened for reading while others may only read it too. On Windows that is
// the system's own sharing rule. On POSIX it is an open-file-description read lock: another
// process's write lock on the file is the sharing violation, code 32, and our read lock keeps
// cooperating writers out while we read.
class ReadOnlyFile final : public ByteSource {
public:
    ReadOnlyFile() = default;
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    ~ReadOnlyFile() override; // closes a file still open, ignoring the result

    std::int32_t Open(const std::filesystem::path& path);
    std::int32_t Read(void* buffer, std::size_t size, std::size_t& got) override;
    std::int32_t Close() override;
    bool IsOpen() const noexcept;
    // The file's size when it was opened.
    std::optional<std::uintmax_t> ExpectedSize() const override { return size_; }
    // The system's handle of the open file (a descriptor on POSIX, a HANDLE on Windows), for
    // callers that ask the system about the very file read; -1 when none is open.
    std::intptr_t NativeHandle() const noexcept { return handle_; }

private:
    void NoteSize(const std::filesystem::path& path);

    std::intptr_t handle_ = -1;
    std::optional<std::uintmax_t> size_;
};

} // namespace platform
} // namespace lexorin
