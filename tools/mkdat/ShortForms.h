// Which headwords are abbreviations and which are initialisms, and what they stand for.
// WordNet files short forms with the words they shorten: "FBI" is a noun in the synset of
// "Federal Bureau of Investigation", "U.S." in that of "United States".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lexorin::mkdat {

struct ShortForm {
    std::string_view WordClass; // "Abbreviation" or "Initialism"
    std::string Expansion;      // the words it stands for; empty when none was found
};

// The rules, in this order:
// - a single word of letters and dots with at least one dot ("U.S.", "e.g.", "Dr.") is an
//   Abbreviation;
// - a single word of capital letters, two or more, one of whose synonyms (a phrase of two
//   or more words) it spells: the phrase's words give its letters in order, each word of the
//   phrase its first letter and maybe more from inside it, small words such as "of" and
//   "and" counting or not ("FBI": Federal Bureau of Investigation, "DNA": deoxyribonucleic
//   acid). It is an Initialism when it is spoken letter by letter, an Abbreviation when it
//   reads as a word (see ReadsAsAWord: "NATO", "AIDS").
// Anything else is no short form: an all-capital word that spells none of its synonyms
// ("OH" for Ohio) keeps its class.
std::optional<ShortForm> ShortFormOf(std::string_view headword, const std::vector<std::string>& synonyms);

// Whether the phrase's words give the letters of the short form as above.
bool SpellsShortForm(std::string_view letters, std::string_view phrase);

// An acronym spoken as a word: four letters or more, a vowel in it, no run of three
// consonants, one consonant or a common pair ("ST", "PR") before the first vowel, and at
// most one consonant after the last (or a consonant and S: "AIDS").
bool ReadsAsAWord(std::string_view letters);

// "10", "10th", "1st": a number written in digits, with an ordinal ending at most. Both
// sources file these as adjectives; they are Numerals.
bool IsSpelledInDigits(std::string_view headword);

} // namespace lexorin::mkdat
