#include "DatWriter.h"

#include "Utf8.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <random>

#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace lexorin::mkdat {

namespace {

std::string FoldedAToZ(std::string_view text)
{
    std::string folded(text);
    for (char& c : folded) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
    return folded;
}

bool IsAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

OutputError WriteFailure(const std::filesystem::path& path, int error)
{
    return OutputError("cannot write " + path.string() + ": " + std::strerror(error));
}

std::string RandomSuffix()
{
    std::random_device device;
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(device()));
    return digits;
}

} // namespace

Arranged ArrangeLines(std::vector<DictLine> wordNet, std::vector<DictLine> gcide, std::size_t maxLines)
{
    Arranged result;
    if (wordNet.size() > maxLines) {
        result.DroppedWordNet = wordNet.size() - maxLines;
        wordNet.resize(maxLines);
    }
    const std::size_t room = maxLines - wordNet.size();
    if (gcide.size() > room) {
        result.DroppedGcide = gcide.size() - room;
        gcide.resize(room);
    }
    std::vector<DictLine> lines = std::move(wordNet);
    std::move(gcide.begin(), gcide.end(), std::back_inserter(lines));

    std::vector<std::string> keys;
    keys.reserve(lines.size());
    for (const DictLine& line : lines)
        keys.push_back(FoldedAToZ(line.Headword));
    std::vector<std::size_t> order(lines.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (const int byKey = keys[a].compare(keys[b]); byKey != 0)
            return byKey < 0;
        if (lines[a].From != lines[b].From)
            return lines[a].From < lines[b].From;
        if (lines[a].ClassRank != lines[b].ClassRank)
            return lines[a].ClassRank < lines[b].ClassRank;
        return a < b;
    });
    result.Lines.reserve(lines.size());
    for (const std::size_t i : order)
        result.Lines.push_back(std::move(lines[i]));
    return result;
}

std::string LoaderField(std::string_view text)
{
    std::string field(text);
    for (char& c : field) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            c = ' ';
    }
    if (!IsAscii(field))
        field = EncodeUtf8(DecodeUtf8(field));
    return field;
}

std::string FormatDataFile(const std::vector<DictLine>& lines)
{
    std::string content;
    for (const DictLine& line : lines) {
        content.append(LoaderField(line.Headword)).push_back('\t');
        content.append(LoaderField(line.WordClass)).push_back('\t');
        content.append(LoaderField(line.Definition)).push_back('\n');
    }
    return content;
}

void ReplaceFile(const std::filesystem::path& target, std::string_view content)
{
    // Beside the target, so that the rename stays within one file system.
    std::filesystem::path temporary;
    std::FILE* file = nullptr;
    for (int attempt = 0; file == nullptr; ++attempt) {
        // Appended piece by piece: "." + RandomSuffix() makes GCC 12 at -O3 report a false
        // -Wrestrict overlap inside the string's insert.
        std::string suffix = ".";
        suffix += RandomSuffix();
        suffix += ".tmp";
        temporary = target;
        temporary += suffix;
        file = std::fopen(temporary.string().c_str(), "wbx"); // x: never reuse an existing file
        if (file == nullptr && (errno != EEXIST || attempt == 10))
            throw WriteFailure(target, errno);
    }
    const auto fail = [&](int error) {
        std::remove(temporary.string().c_str());
        return WriteFailure(target, error);
    };
    bool written = std::fwrite(content.data(), 1, content.size(), file) == content.size() && std::fflush(file) == 0;
    int error = written ? 0 : errno;
#if !defined(_WIN32)
    // On disk before the rename: after a crash the name holds the old file or the new one.
    if (written && ::fsync(::fileno(file)) != 0) {
        written = false;
        error = errno;
    }
#endif
    if (std::fclose(file) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written)
        throw fail(error != 0 ? error : EIO);
    std::error_code renameError;
    std::filesystem::rename(temporary, target, renameError);
    if (renameError) {
        std::remove(temporary.string().c_str());
        throw OutputError("cannot write " + target.string() + ": " + renameError.message());
    }
}

} // namespace lexorin::mkdat
