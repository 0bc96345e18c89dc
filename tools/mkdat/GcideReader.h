// The entries of GCIDE that fill the window's classes WordNet has no words for.
#pragma once

#include "DictLine.h"

#include <filesystem>
#include <string_view>
#include <vector>

namespace lexorin::mkdat {

// The lines of every entry of gcide.index / gcide.dict.dz in dir whose part of speech maps
// onto Pronoun, Preposition, Conjunction, Interjection, Abbreviation or Numeral, in the
// dictionary's own order. Throws SourceError for a missing or malformed file.
std::vector<DictLine> ReadGcide(const std::filesystem::path& dir);

// The lines of one entry, as the index delimits it: one per numbered sense, or the first
// definition when the senses are not numbered, for each headword of the entry; none when
// its part of speech maps onto no class taken from GCIDE.
//   "pron.", "indef. pron." ...            Pronoun      "interj."           Interjection
//   "prep."                                Preposition  "abbr.", "abbrev."  Abbreviation
//   "conj."                                Conjunction
// The first of these in the entry's part of speech decides ("adv. & conj." is a
// conjunction). An entry without one is an Abbreviation when it carries the label
// "[abbr.]" or "[abbrev.]", and a Numeral when it is an adjective spelled in digits ("10",
// "10th"); GCIDE has no part of speech for numerals, and its number words ("ten") are plain
// adjectives, which WordNet already gives.
std::vector<DictLine> GcideEntryLines(std::string_view entry);

} // namespace lexorin::mkdat
