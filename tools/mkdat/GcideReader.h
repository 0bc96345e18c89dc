// The entries of GCIDE that fill the window's classes WordNet has no words for.
#pragma once

#include "DictLine.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace lexorin::mkdat {

struct GcideContent {
    std::vector<DictLine> Lines;
    std::vector<std::string> Headwords; // every headword of the index, lower-cased, sorted
};

// The lines of every entry of gcide.index / gcide.dict.dz in dir that has a part of speech
// mapping onto Pronoun, Preposition, Conjunction, Interjection, Abbreviation or Numeral, in
// the dictionary's own order, and the index's headwords. Throws SourceError for a missing
// or malformed file.
GcideContent ReadGcide(const std::filesystem::path& dir);

// The lines of one entry, as the index delimits it: one per numbered sense, or the first
// definition when the senses are not numbered, for each headword of the entry; none when
// none of its parts of speech maps onto a class taken from GCIDE:
//   "pron.", "indef. pron." ...            Pronoun      "interj."           Interjection
//   "prep."                                Preposition  "abbr.", "abbrev."  Abbreviation
//   "conj."                                Conjunction
// An entry of several parts of speech ("prep., adv. & conj.") files each sense under the one
// it names first ("As a conjunction ...", "-- as connective of sentences"), a sense that
// names none under the first of the classes above in its header ("adv. & conj.": a
// Conjunction). An entry without one is an Abbreviation when it carries the label "[abbr.]"
// or "[abbrev.]", and a Numeral when it is an adjective spelled in digits ("10", "10th");
// GCIDE has no part of speech for numerals, and its number words ("ten") are plain
// adjectives, which WordNet already gives.
// A sense labelled obsolete, archaic, rare or dialectal is marked Dated.
std::vector<DictLine> GcideEntryLines(std::string_view entry);

} // namespace lexorin::mkdat
