// Putting the lines of both sources into one data file: their order, the table's capacity,
// the field rules of the loader, and a file that appears whole or not at all.
#pragma once

#include "DictLine.h"

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lexorin::mkdat {

// The output could not be written; nothing was left under its name.
class OutputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Arranged {
    std::vector<DictLine> Lines;
    std::size_t DroppedWordNet = 0;
    std::size_t DroppedGcide = 0;
};

// The lines in file order. The window lists matches in file order, so what matters is the
// order inside one headword: the lines of a headword, its spellings in any case together,
// stand one after another: GCIDE's first, then WordNet's by ClassRank, each source's in its
// own order (for WordNet, sense order). Headwords follow each other by their a..z-folded
// UTF-8 bytes.
// When there are more than maxLines, WordNet is kept whole first and GCIDE fills the room
// left, both from their front; the rest is dropped and counted.
Arranged ArrangeLines(std::vector<DictLine> wordNet, std::vector<DictLine> gcide, std::size_t maxLines);

// One field as the loader takes it: TAB, CR, LF, 0x1A and the other control characters
// become blanks, and what is not well-formed UTF-8 becomes U+FFFD.
std::string LoaderField(std::string_view text);

// "headword TAB class TAB definition LF" for every line.
std::string FormatDataFile(const std::vector<DictLine>& lines);

// Writes content to a new file beside target and renames it over target only when all of
// it is on disk, so target is either untouched or complete. Throws OutputError.
void ReplaceFile(const std::filesystem::path& target, std::string_view content);

} // namespace lexorin::mkdat
