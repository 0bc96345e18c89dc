// Putting the lines of both sources into one data file: their order, the table's capacity,
// the field rules of the loader, and a file that appears whole or not at all.
#pragma once

#include "DictLine.h"

#include <array>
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
    // Lines left out for the table's capacity, by source (index: Source's value).
    std::array<std::size_t, SourceCount> Dropped{};
};

// The lines in file order. The window lists matches in file order, so what matters is the
// order inside one headword: the lines of a headword, its spellings in any case together,
// stand one after another:
// 1. the hand-written lines, in their table's order;
// 2. the senses in use, the most used first (Use), a tie by source (see Source) and then
//    in the source's own order;
// 3. the senses marked Dated, in the same order among themselves.
// Headwords follow each other by their a..z-folded UTF-8 bytes.
// On the way:
// - a GCIDE or FOLDOC sense that is only "See X." or "Same as X." takes X's first sense (of its own
//   class if X has one): `same as "x": ...`; when the file has no X, or a hand-written line
//   already gives the headword in that class, it goes;
// - of lines with the same class and text whose headwords differ at most in case, only the
//   first stays, under the spelling with the fewest capitals ("earth" before "Earth"), which
//   a reader types.
// When more than maxLines remain, they are kept by source, the hand-written lines first, then
// WordNet, GCIDE, the inflected forms, FOLDOC and VERA, each from the front of its own
// order; the rest is dropped and counted.
Arranged ArrangeLines(std::vector<DictLine> lines, std::size_t maxLines);

// One field as the loader takes it: TAB, CR, LF, 0x1A and the other control characters
// become blanks, and what is not well-formed UTF-8 becomes U+FFFD.
std::string LoaderField(std::string_view text);

// "headword TAB class TAB definition LF" for every line.
std::string FormatDataFile(const std::vector<DictLine>& lines);

// Writes content to a new file beside target and renames it over target only when all of
// it is on disk, so target is either untouched or complete. Throws OutputError.
void ReplaceFile(const std::filesystem::path& target, std::string_view content);

} // namespace lexorin::mkdat
