// The system's side of the look-up tool's index cache: what identifies the open data file, the
// user's cache folder, reading a cached index by mapping it and writing one in a single step.
// POSIX and Win32 each implement it in a file of their own.
#pragma once

#include "HeadwordIndex.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace lexorin::cache {

// The key of the file open on the handle (ReadOnlyFile::NativeHandle), asked of that very file;
// nullopt when the system cannot tell.
//   POSIX: device, inode, size, st_mtim and st_ctim to the nanosecond. The status change time is
//   set by the system on every write, rename into place or time change, and no call lets a user
//   set it, so an edit that restores the size and the modification time still shows.
//   Windows: volume serial number, file ID, size, last write time and change time (NTFS keeps
//   it; it can be set through SetFileInformationByHandle, so an edit whose writer deliberately
//   puts back both times goes unseen there).
std::optional<FileKey> KeyOfOpenFile(std::intptr_t handle);

// The system time now, in the key's unit: nanoseconds since 1970.
std::int64_t Now();

// Reads exactly size bytes at offset from the file open on the handle, without moving its
// position; false on a failure or a short read.
bool ReadAt(std::intptr_t handle, std::uint64_t offset, void* buffer, std::size_t size);

// The folder for Lexorin's cache files: "lexorin" in $XDG_CACHE_HOME, else in $HOME/.cache
// (an unset, empty or relative value counts as none, as the base directory rules say); on
// Windows "Lexorin\cache" in the user's local application data folder. nullopt when there is
// none. The folder need not exist.
std::optional<std::filesystem::path> UserCacheFolder();

// A whole file mapped for reading; empty when it cannot be opened or mapped.
class MappedFile {
public:
    explicit MappedFile(const std::filesystem::path& path);
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();

    const void* Data() const noexcept { return data_; }
    std::size_t Size() const noexcept { return size_; }

private:
    void* data_ = nullptr;
    std::size_t size_ = 0;
#ifdef _WIN32
    std::intptr_t mapping_ = 0; // the mapping object
#endif
};

// Writes bytes as folder/name in one step: a new file in the folder (created, with the folders
// above it, when missing), then renamed over the name, so that a reader sees the old file or
// the new one whole, and two writers leave one of their files. False on any failure, with
// nothing left behind.
bool WriteFileAtomically(const std::filesystem::path& folder, const std::filesystem::path& name, const void* bytes,
                         std::size_t size);

} // namespace lexorin::cache
