// What every system's standard streams share: files and pipes take the bytes as they are.
#include "ConsoleText.h"

#include <cerrno>
#include <cstdio>

namespace lexorin::console::detail {

int WriteBytes(Stream stream, std::string_view text)
{
    std::FILE* file = stream == Stream::Output ? stdout : stderr;
    errno = 0;
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), file) != text.size())
        return errno != 0 ? errno : EIO;
    if (std::fflush(file) != 0)
        return errno != 0 ? errno : EIO;
    return 0;
}

} // namespace lexorin::console::detail
