// Reading the dictionary sources, and the error every malformed or missing source raises.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace lexorin::mkdat {

// A source file that cannot be read or does not hold what its format promises. The message
// names the file (and the line where that helps) and says what is wrong with it.
class SourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The whole file as bytes. Throws SourceError naming the file and the system's reason.
std::string ReadWholeFile(const std::filesystem::path& path);

// "path:line: what" for messages about one line of a source.
std::string AtLine(const std::filesystem::path& path, std::size_t lineNumber, const std::string& what);

} // namespace lexorin::mkdat
