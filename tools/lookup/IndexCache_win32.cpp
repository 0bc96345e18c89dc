/*
 * Answers the cache's questions to the system with Win32 calls. A key is put together from up to
 * three queries on one open handle, with both times turned into nanoseconds since 1970. A cached
 * image is a view of a mapping object, and MappedFile holds both until its destructor. A new image
 * is written to a temporary file in the target folder, closed, and then moved over the final name.
 */
#include "IndexCache.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <cstring>
#include <string>

namespace lexorin::cache {

namespace {

HANDLE AsHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// FILETIME's 100-nanosecond units since 1601, as nanoseconds since 1970.
std::int64_t Nanoseconds(std::int64_t ticks) { return (ticks - 116444736000000000LL) * 100; }

// The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined:
// halves 1 and 5 give 4294967301.
std::int64_t Ticks(const FILETIME& time)
{
    return std::int64_t((std::uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

} // namespace

std::optional<FileKey> KeyOfOpenFile(std::intptr_t handle)
{
    BY_HANDLE_FILE_INFORMATION info {};
    FILE_BASIC_INFO basic {};
    // Both queries are needed: the first has no change time, the second neither size nor file
    // number.
    if (!::GetFileInformationByHandle(AsHandle(handle), &info) ||
        !::GetFileInformationByHandleEx(AsHandle(handle), FileBasicInfo, &basic, sizeof basic))
        return std::nullopt;
    FileKey key;
    key.size = (std::uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    key.device = info.dwVolumeSerialNumber;
    key.idLow = (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    // ReFS numbers files in 128 bits, of which the 64 above are only a part.
    FILE_ID_INFO id {};
    // Where this query succeeds, its wider volume number and both halves of the ID replace the
    // values above; where it fails, those stay and idHigh remains 0.
    if (::GetFileInformationByHandleEx(AsHandle(handle), FileIdInfo, &id, sizeof id)) {
        key.device = id.VolumeSerialNumber;
        std::uint64_t half;
        std::memcpy(&half, id.FileId.Identifier, 8);
        key.idLow = half;
        std::memcpy(&half, id.FileId.Identifier + 8, 8);
        key.idHigh = half;
    }
    // Both times pass through the same conversion, so 116444736000000001 ticks become 100.
    key.modified = Nanoseconds(Ticks(info.ftLastWriteTime));
    key.changed = Nanoseconds(basic.ChangeTime.QuadPart);
    return key;
}

std::int64_t Now()
{
    FILETIME now {};
    ::GetSystemTimeAsFileTime(&now);
    return Nanoseconds(Ticks(now));
}

bool ReadAt(std::intptr_t handle, std::uint64_t offset, void* buffer, std::size_t size)
{
    auto* at = static_cast<char*>(buffer);
    while (size > 0) {
        // Made anew each round, because offset has moved on. It is split into two halves:
        // 0x100000010 gives OffsetHigh 1 and Offset 0x10.
        OVERLAPPED where {};
        where.Offset = DWORD(offset);
        where.OffsetHigh = DWORD(offset >> 32);
        // ReadFile counts in a DWORD, so a larger size is read in pieces of at most 1 GiB: 2.5 GiB
        // takes three calls when each is filled.
        const DWORD ask = size > 0x40000000 ? 0x40000000 : DWORD(size);
        DWORD got = 0;
        if (!::ReadFile(AsHandle(handle), at, ask, &got, &where) || got == 0)
            return false;
        at += got;
        offset += got;
        size -= got;
    }
    return true;
}

std::optional<std::filesystem::path> UserCacheFolder()
{
    // The system allocates this string, and it is freed below whether or not the call succeeded;
    // CoTaskMemFree accepts null.
    PWSTR folder = nullptr;
    std::optional<std::filesystem::path> cache;
    if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DONT_VERIFY, nullptr, &folder)))
        cache = std::filesystem::path(folder) / L"Lexorin" / L"cache";
    ::CoTaskMemFree(folder);
    return cache;
}

MappedFile::MappedFile(const std::filesystem::path& path)
{
    // Sharing for deletion lets others rename or delete the file while this handle is open.
    // Without write sharing, the open fails while someone holds the file open for writing.
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    LARGE_INTEGER size {};
    // An empty file cannot be mapped, and in a 32-bit build a size beyond SIZE_MAX would be cut
    // short in size_.
    if (::GetFileSizeEx(file, &size) && size.QuadPart > 0 && std::uint64_t(size.QuadPart) <= SIZE_MAX) {
        const HANDLE mapping = ::CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
        if (mapping != nullptr) {
            if (void* data = ::MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0)) {
                // The three members are set together, so a non-null data_ means that mapping_
                // holds a handle to close. The file handle can go at once, as the mapping object
                // keeps the file open.
                data_ = data;
                size_ = std::size_t(size.QuadPart);
                mapping_ = reinterpret_cast<std::intptr_t>(mapping);
            } else {
                ::CloseHandle(mapping);
            }
        }
    }
    ::CloseHandle(file);
}

MappedFile::~MappedFile()
{
    if (data_ != nullptr) {
        ::UnmapViewOfFile(data_);
        ::CloseHandle(AsHandle(mapping_));
    }
}

bool WriteFileAtomically(const std::filesystem::path& folder, const std::filesystem::path& name, const void* bytes,
                         std::size_t size)
{
    std::error_code error;
    // The result is false for a folder that already exists too, so error is what tells a failure.
    std::filesystem::create_directories(folder, error);
    if (error)
        return false;
    // A name no other writer uses: this process's ID and a tick count.
    const std::filesystem::path temporary =
        folder / (name.wstring() + L"." + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                  std::to_wstring(::GetTickCount64()) + L".tmp");
    // CREATE_NEW fails if the name is taken, so no existing file is overwritten. Share mode 0
    // keeps others from opening the file while it is being filled.
    const HANDLE file = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const auto* at = static_cast<const char*>(bytes);
    std::size_t left = size;
    bool written = true;
    while (left > 0 && written) {
        const DWORD ask = left > 0x40000000 ? 0x40000000 : DWORD(left);
        DWORD put = 0;
        // put is 0 at the start of each round, and a round that puts nothing ends the loop as a
        // failure.
        written = ::WriteFile(file, at, ask, &put, nullptr) && put > 0;
        at += put;
        left -= put;
    }
    // The handle is closed even after a failed write, and before the move or delete below, which
    // its share mode 0 would block.
    written = ::CloseHandle(file) && written;
    // The index in use by another process cannot be replaced; that one stays, and this one goes.
    if (!written || !::MoveFileExW(temporary.c_str(), (folder / name).c_str(), MOVEFILE_REPLACE_EXISTING)) {
        ::DeleteFileW(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace lexorin::cache
