// Standard streams on Windows: a console takes and gives UTF-16 through the console API, files
// and pipes take and give UTF-8 bytes through the C run-time in binary mode.
#include "ConsoleText.h"

#include "Utf8.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace lexorin::console {

namespace {

// A console's handle, or nullptr when the standard handle leads to a file, a pipe or nothing.
HANDLE ConsoleOf(DWORD standardHandle) noexcept
{
    const HANDLE handle = ::GetStdHandle(standardHandle);
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && handle != nullptr && ::GetConsoleMode(handle, &mode) ? handle : nullptr;
}

// Writes the units whole. A call takes a bounded piece: older consoles refuse large writes.
bool WriteToConsole(HANDLE console, std::u16string_view text) noexcept
{
    constexpr std::size_t MostUnits = 8192;
    while (!text.empty()) {
        std::size_t count = std::min(text.size(), MostUnits);
        if (count < text.size() && text[count - 1] >= 0xD800 && text[count - 1] < 0xDC00)
            --count; // a surrogate pair stays in one piece
        DWORD written = 0;
        if (!::WriteConsoleW(console, text.data(), DWORD(count), &written, nullptr) || written == 0)
            return false;
        text.remove_prefix(std::min<std::size_t>(written, count));
    }
    return true;
}

// Standard input from a console: lines of UTF-16 as ReadConsoleW gives them, handed on as UTF-8.
class ConsoleInput {
public:
    explicit ConsoleInput(HANDLE console) noexcept : console_(console) {}

    std::ptrdiff_t Read(char* buffer, std::size_t size)
    {
        while (pending_.empty() && !ended_) {
            if (!Fill()) {
                errno = EIO;
                return -1;
            }
        }
        const std::size_t count = std::min(size, pending_.size());
        std::memcpy(buffer, pending_.data(), count);
        pending_.erase(0, count);
        return std::ptrdiff_t(count);
    }

private:
    bool Fill()
    {
        wchar_t units[4096];
        DWORD got = 0;
        if (!::ReadConsoleW(console_, units, DWORD(std::size(units)), &got, nullptr))
            return false;
        if (got == 0) {
            // Ctrl+C cuts a read short; the console's handler is ending the program meanwhile
            // (or, when Ctrl+C is ignored, the input goes on).
            if (::GetLastError() != ERROR_OPERATION_ABORTED)
                ended_ = true;
            return true;
        }
        std::u16string text = carried_;
        carried_.clear();
        text.append(reinterpret_cast<const char16_t*>(units), got);
        if (const std::size_t end = text.find(u'\x1A'); end != std::u16string::npos) {
            text.resize(end);
            ended_ = true;
        } else if (text.back() >= 0xD800 && text.back() < 0xDC00) {
            carried_ = text.back(); // its partner comes with the next read
            text.pop_back();
        }
        pending_ += EncodeUtf8(text);
        return true;
    }

    HANDLE console_;
    std::string pending_;   // read, not yet handed out
    std::u16string carried_; // a high surrogate that ended a read
    bool ended_ = false;
};

} // namespace

void Prepare() noexcept
{
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
    ::_setmode(::_fileno(stdin), _O_BINARY);
}

int Write(Stream stream, std::string_view text)
{
    const bool output = stream == Stream::Output;
    if (const HANDLE console = ConsoleOf(output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE)) {
        std::fflush(output ? stdout : stderr); // nothing of the C run-time's may come after this text
        return WriteToConsole(console, DecodeUtf8(text)) ? 0 : EIO;
    }
    return detail::WriteBytes(stream, text);
}

std::ptrdiff_t ReadInput(char* buffer, std::size_t size)
{
    if (const HANDLE console = ConsoleOf(STD_INPUT_HANDLE)) {
        static ConsoleInput input(console);
        return input.Read(buffer, size);
    }
    return ::_read(0, buffer, unsigned(std::min<std::size_t>(size, 1u << 30)));
}

} // namespace lexorin::console
