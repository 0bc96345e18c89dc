// The inflected forms of WordNet's words, as lines of their own: "ran" is looked up as often
// as "run", and WordNet lists only base forms.
#pragma once

#include "DictLine.h"
#include "WordNetReader.h"
#include "WordList.h"

#include <string>
#include <string_view>
#include <vector>

namespace lexorin::mkdat {

enum class Inflection : std::uint8_t {
    Plural,            // noun -s
    ThirdPerson,       // verb -s
    Past,              // verb -ed, past tense and past participle alike
    PastForm,          // an irregular past, which the exception lists do not call tense or participle
    PresentParticiple, // verb -ing
    Comparative,       // adjective -er
    Superlative,       // adjective -est
};

// The spellings the usual rules give for one inflection of base ("stop" -> "stopped";
// "visit" -> "visited" and "visitted", one of which a word list will confirm).
// A one-syllable base ending in a single vowel and consonant doubles it ("hop" -> "hopped",
// never "hoped", which is "hope"'s).
std::vector<std::string> RegularForms(std::string_view base, Inflection inflection);

// "past tense and past participle of", ...: what the form is of its base.
std::string_view InflectionName(Inflection inflection);

// One line per inflected form and class, after the WordNet lines of the same headword:
// - every form of WordNet's exception lists whose base WordNet has in that class;
// - every regular form (noun plural; verb -s, -ed, -ing; adjective -er, -est) of a WordNet
//   word written in lower-case letters, when confirmed holds it; an inflection the
//   exception lists give for a base ("ran" for "run") is not also made by rule.
// Headword: the form; class and ClassRank: the base's; definition: what it is of the base and the base's
// first (most frequent) sense without its examples: `past tense or past participle of
// "run": move fast by using one's feet, ...`.
// A form that functionWords has in the same class is left to it: "is", "has", "been".
std::vector<DictLine> InflectedFormLines(const std::vector<DictLine>& wordNet,
                                         const std::vector<InflectionException>& exceptions, const WordSet& confirmed,
                                         const std::vector<DictLine>& functionWords);

} // namespace lexorin::mkdat
