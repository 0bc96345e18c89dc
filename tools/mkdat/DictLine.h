// One line of the generated data file, with what the writer needs to place it among the
// others. Text is UTF-8: the sources are byte-oriented text, and so is the file they become.
#pragma once

#include <cstdint>
#include <string>

namespace lexorin::mkdat {

// Where a line came from. Inside one headword, GCIDE's lines (the closed classes: pronouns,
// prepositions, ...) come first, because those words are used far more often in that role
// than in any role WordNet knows for the same spelling ("he", "in", "but").
enum class Source : std::uint8_t { Gcide = 0, WordNet = 1 };

struct DictLine {
    std::string Headword;   // as a reader types it
    std::string WordClass;  // one of the window's class names
    std::string Definition; // one line of plain text
    Source From = Source::WordNet;
    // Order of this line's class among the classes of its headword within one source
    // (WordNet: the more often used class first); 0 when the source has no such order.
    std::uint8_t ClassRank = 0;
};

} // namespace lexorin::mkdat
