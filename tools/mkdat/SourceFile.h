// Reading the dictionary sources, and the error every malformed or missing source raises.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace lexorin::mkdat {

// A source file that cannot be read or does not hold what its format promises. The message
// names the file (and the line where that helps) and says what is wrong with it.
class SourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The whole file as bytes. Throws SourceError naming the file and the system's reason.
std::string ReadWholeFile(const std::filesystem::path& path);

// Calls onLine(line, lineNumber) for every LF-ended line of text, numbered from 1, the last
// line also when no LF ends it.
template <typename OnLine>
void ForEachLine(std::string_view text, OnLine onLine)
{
    std::size_t lineNumber = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        onLine(text.substr(start, end - start), ++lineNumber);
        start = end + 1;
    }
}

// "path:line: what" for messages about one line of a source.
std::string AtLine(const std::filesystem::path& path, std::size_t lineNumber, const std::string& what);

} // namespace lexorin::mkdat
