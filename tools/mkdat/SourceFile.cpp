#include "SourceFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace lexorin::mkdat {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};

SourceError ReadFailure(const std::filesystem::path& path, int error)
{
    return SourceError("cannot read " + path.string() + ": " + std::strerror(error));
}

} // namespace

std::string ReadWholeFile(const std::filesystem::path& path)
{
    // fopen would happily "open" a directory and fail only on reading with a less telling
    // reason, so directories are named as such up front.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        throw SourceError("cannot read " + path.string() + ": it is a directory");
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.string().c_str(), "rb"));
    if (!file)
        throw ReadFailure(path, errno);
    std::string bytes;
    char buffer[1 << 16];
    for (;;) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, file.get());
        bytes.append(buffer, got);
        if (got < sizeof buffer) {
            if (std::ferror(file.get()))
                throw ReadFailure(path, errno != 0 ? errno : EIO);
            break;
        }
    }
    return bytes;
}

std::string AtLine(const std::filesystem::path& path, std::size_t lineNumber, const std::string& what)
{
    return path.string() + ":" + std::to_string(lineNumber) + ": " + what;
}

} // namespace lexorin::mkdat
