/*
 * Reads a word list into memory and answers whether a word is in it. ReadWordList checks and
 * collects the lines; WordSet sorts them once so that Contains can search by halves.
 */
#include "WordList.h"

#include "SourceFile.h"

#include <algorithm>

namespace lexorin::mkdat {

WordSet::WordSet(std::vector<std::string> words) : words_(std::move(words))
{
    // std::unique removes neighbours only, and lower_bound needs the order, so sorting comes
    // first.
    std::sort(words_.begin(), words_.end());
    words_.erase(std::unique(words_.begin(), words_.end()), words_.end());
}

bool WordSet::Contains(std::string_view word) const
{
    const auto found = std::lower_bound(words_.begin(), words_.end(), word);
    return found != words_.end() && *found == word;
}

std::vector<std::string> ReadWordList(const std::filesystem::path& path)
{
    const std::string text = ReadWholeFile(path);
    std::vector<std::string> words;
    ForEachLine(text, [&](std::string_view line, std::size_t lineNumber) {
        // Has to precede the control character test, which would otherwise refuse a list with CR
        // LF line ends.
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        // Without the cast, bytes of UTF-8 letters could be negative and count as below 0x20.
        if (std::any_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
            throw SourceError(AtLine(path, lineNumber, "not a word list: a control character in a word"));
        if (!line.empty())
            words.emplace_back(line);
    });
    if (words.empty())
        throw SourceError(path.string() + ": holds no words");
    return words;
}

} // namespace lexorin::mkdat
