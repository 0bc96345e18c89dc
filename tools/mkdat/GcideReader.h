// The entries of GCIDE that fill the window's classes WordNet has no words for.
#pragma once

#include "DictLine.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace lexorin::mkdat {

// The past forms of a verb as its header gives them: "[imp. {Saw}; p. p. {Seen}; ...]".
// Forms the header marks obsolete, archaic or obsolescent, or puts in parentheses, are left out.
struct VerbForms {
    std::vector<std::string> Past;       // past tense ("imp.")
    std::vector<std::string> Participle; // past participle ("p. p.")
};

// What GCIDE's headers say of inflected forms, by lower-cased headword.
struct GcideForms {
    std::map<std::string, VerbForms, std::less<>> Verbs;
    std::map<std::string, std::vector<std::string>, std::less<>> Plurals; // "n.; pl. {Men}"
};

// A headword spelled with accents and the classes of its entry ("café": Noun).
struct AccentedSpelling {
    std::string Spelling;
    std::vector<std::string> Classes;
};

struct GcideContent {
    std::vector<DictLine> Lines;
    std::vector<std::string> Headwords; // every headword of the index, lower-cased, sorted
    GcideForms Forms;
    // Headwords of any entry spelled with accented letters ("caf['e]": "café"), in text order.
    std::vector<AccentedSpelling> AccentedSpellings;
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
// A sense labelled obsolete, archaic, rare or dialectal, or every sense of an entry whose
// header carries such a label ("Hir \Hir\, pron. [Obs.]"), is marked Dated.
std::vector<DictLine> GcideEntryLines(std::string_view entry);

// Adds what the entry's header says of its headwords' past forms and plurals to forms, and
// its accented spellings to accented.
void ReadEntryForms(std::string_view entry, GcideForms& forms, std::vector<AccentedSpelling>& accented);

} // namespace lexorin::mkdat
