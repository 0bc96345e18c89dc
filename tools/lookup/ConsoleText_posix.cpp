// Standard streams where every stream takes and gives bytes: the terminal decodes the UTF-8.
#include "ConsoleText.h"

#include <cerrno>

#include <unistd.h>

namespace lexorin::console {

void Prepare() noexcept {}

int Write(Stream stream, std::string_view text) { return detail::WriteBytes(stream, text); }

std::ptrdiff_t ReadInput(char* buffer, std::size_t size)
{
    ssize_t got;
    do
        got = ::read(0, buffer, size);
    while (got < 0 && errno == EINTR);
    return got;
}

} // namespace lexorin::console
