// Win32 file access for the loader: the system's calls and its own error codes, unchanged.
#include "PlatformFile.h"

#include <windows.h>

#include <string>
#include <system_error>

namespace lexorin::platform {

namespace {

HANDLE AsHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

std::int32_t LastError() { return std::int32_t(::GetLastError()); }

} // namespace

std::int32_t ExecutableDirectory(std::filesystem::path& directory)
{
    // GetModuleFileNameW cuts a path that does not fit and then returns the buffer's full size, so
    // only a length below that size proves the path whole. A path of 300 characters fills the
    // first 260, the buffer doubles to 520, and the second call returns 300.
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
        if (length == 0) {
            const std::int32_t code = LastError();
            // A last error of 0 would read as success to the caller, so a general failure code
            // stands in for it.
            return code != 0 ? code : std::int32_t(ERROR_GEN_FAILURE);
        }
        if (length < buffer.size()) {
            buffer.resize(length);
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    // Up to and including the last path delimiter, a backslash or a colon.
    const auto cut = buffer.find_last_of(L"\\:");
    buffer.resize(cut == std::wstring::npos ? 0 : cut + 1);
    directory = std::filesystem::path(buffer);
    return 0;
}

ReadOnlyFile::~ReadOnlyFile()
{
    if (IsOpen())
        ::CloseHandle(AsHandle(handle_));
}

void ReadOnlyFile::NoteSize(const std::filesystem::path& path)
{
    std::error_code unknown;
    const std::uintmax_t size = std::filesystem::file_size(path, unknown);
    size_ = unknown ? std::nullopt : std::optional<std::uintmax_t>(size);
}

// CreateFileW reports failure as INVALID_HANDLE_VALUE, which is -1 as an integer, so the field's
// initial value and "no file" are the same.
bool ReadOnlyFile::IsOpen() const noexcept { return handle_ != -1; }

std::int32_t ReadOnlyFile::Open(const std::filesystem::path& path)
{
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return LastError();
    handle_ = reinterpret_cast<std::intptr_t>(file);
    // The size is only a hint: when it cannot be learnt, size_ stays empty and the open still
    // succeeds.
    NoteSize(path);
    return 0;
}

std::int32_t ReadOnlyFile::Read(void* buffer, std::size_t size, std::size_t& got)
{
    got = 0;
    DWORD n = 0;
    // ReadFile counts in 32 bits, so one call asks for 1 GiB at most. A larger request comes back
    // short, and the caller must read on until got is 0.
    const DWORD ask = size > 0x40000000 ? 0x40000000 : DWORD(size);
    if (!::ReadFile(AsHandle(handle_), buffer, ask, &n, nullptr))
        return LastError();
    got = n;
    return 0;
}

std::int32_t ReadOnlyFile::Close()
{
    const HANDLE file = AsHandle(handle_);
    // Forgotten before the call, so that the destructor does not close the handle a second time
    // when CloseHandle fails.
    handle_ = -1;
    if (!::CloseHandle(file))
        return LastError();
    return 0;
}

} // namespace lexorin::platform
