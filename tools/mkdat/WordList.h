// A plain word list, one word a line, as Debian's wamerican installs it
// (/usr/share/dict/american-english). It lists the inflected forms of English words
// ("files", "called", "including"), which is what lexorin-mkdat asks of it: whether a form
// made by the spelling rules is a word people write.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace lexorin::mkdat {

// A set of words, held sorted for look-ups in a fixed order.
class WordSet {
public:
    WordSet() = default;
    explicit WordSet(std::vector<std::string> words);
    bool Contains(std::string_view word) const;
    std::size_t Size() const { return words_.size(); }

private:
    std::vector<std::string> words_;
};

// The words of the list at path. Throws SourceError when it cannot be read, holds no word,
// or has a line with a control character (not a word list).
std::vector<std::string> ReadWordList(const std::filesystem::path& path);

} // namespace lexorin::mkdat
