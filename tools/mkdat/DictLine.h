// One line of the generated data file, with what the writer needs to place it among the
// others. Text is UTF-8: the sources are byte-oriented text, and so is the file they become.
#pragma once

#include <cstdint>
#include <string>

namespace lexorin::mkdat {

// Where a line came from, in the order the lines of one headword are listed:
// - the hand-written table of function words first: "the", "is", "a" are looked up for
//   their grammatical role, which neither source describes in modern terms;
// - GCIDE's closed classes (pronouns, prepositions ...), far more used in that role than in
//   any role WordNet knows for the same spelling ("he", "in", "but");
// - WordNet's own senses;
// - inflected forms last, so that a form that is also a word of its own ("better",
//   "lines") keeps its own senses first.
enum class Source : std::uint8_t { FunctionWords = 0, Gcide = 1, WordNet = 2, Inflection = 3 };

struct DictLine {
    std::string Headword;   // as a reader types it
    std::string WordClass;  // one of the window's class names
    std::string Definition; // one line of plain text
    Source From = Source::WordNet;
    // Order of this line's class among the classes of its headword within one source
    // (WordNet: the more often used class first); 0 when the source has no such order.
    std::uint8_t ClassRank = 0;
    // A sense the source labels obsolete, archaic, rare or dialectal: listed after every
    // sense in current use of the same headword.
    bool Dated = false;
};

} // namespace lexorin::mkdat
