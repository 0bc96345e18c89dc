// The look-up tool's standard streams. Scripts read and write UTF-8 bytes with LF line ends
// through files and pipes, on every system. A Windows console is another kind of stream: it shows
// UTF-16 given through its own API (bytes would be read in its code page and come out garbled),
// and what is typed into it is read as UTF-16 too. Each function here picks the way that suits
// the stream at hand; on other systems every stream takes and gives bytes.
#pragma once

#include <cstddef>
#include <string_view>

namespace lexorin::console {

enum class Stream { Output, Error };

// Once at the start, before any other call: on Windows, files and pipes get the bytes as they
// are, with no CR put before each LF and no byte taken for the end of the text.
void Prepare() noexcept;

// Writes UTF-8 text whole to standard output or standard error, and flushes it. Returns 0, or the
// errno of the failed write.
int Write(Stream stream, std::string_view text);

// Reads what standard input has next, as UTF-8, into buffer: returns the number of bytes put
// there (at most size, at least 1 before the end), 0 at the end of the input, or -1 with errno
// set. A Windows console's input ends as Windows' own command-line tools end it: at Ctrl+Z,
// typed at the start of a line and then Enter (what comes before a Ctrl+Z in its line is the last
// text read). Ctrl+C ends the program there, by the console's own handler, as it does elsewhere.
std::ptrdiff_t ReadInput(char* buffer, std::size_t size);

namespace detail {
// Write's way for files and pipes, on every system: the bytes through the C run-time's stream.
int WriteBytes(Stream stream, std::string_view text);
} // namespace detail

} // namespace lexorin::console
