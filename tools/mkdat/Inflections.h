// The inflected forms of WordNet's words, as lines of their own: "ran" is looked up as often
// as "run", and WordNet lists only base forms.
#pragma once

#include "DictLine.h"
#include "GcideReader.h"
#include "WordList.h"
#include "WordNetReader.h"

#include <string>
#include <string_view>
#include <vector>

namespace lexorin::mkdat {

enum class Inflection : std::uint8_t {
    Plural,            // noun -s
    ThirdPerson,       // verb -s
    Past,              // verb -ed: past tense and past participle alike
    PastTense,         // an irregular past tense ("went")
    PastParticiple,    // an irregular past participle ("gone")
    PastForm,          // an irregular past no source calls tense or participle
    PresentParticiple, // verb -ing
    Comparative,       // adjective -er
    Superlative,       // adjective -est
    Spelling,          // another spelling of the base ("co-ordinate")
};

// The spellings the usual rules give for one inflection of base ("stop" -> "stopped";
// "visit" -> "visited" and "visitted", one of which a word list will confirm).
// A one-syllable base ending in a single vowel and consonant doubles it ("hop" -> "hopped",
// never "hoped", which is "hope"'s); a noun in -man also takes -men ("chairman").
std::vector<std::string> RegularForms(std::string_view base, Inflection inflection);

// "past tense and past participle of", ...: what the form is of its base.
std::string_view InflectionName(Inflection inflection);

// What confirms a form made by rule.
struct FormEvidence {
    const WordSet* Confirmed = nullptr; // the word list and GCIDE's headwords
    const WordSet* WordList = nullptr;  // the word list alone
    const GcideForms* Gcide = nullptr;  // the forms GCIDE's headers name
};

// One line per inflected form, class and base, beside the WordNet lines of the same headword:
// - every form of WordNet's exception lists whose base WordNet has in that class, a form of
//   two bases once for each ("leaves": "leaf" and "leave"); a past is a past tense, a past
//   participle or both as GCIDE's header of the base says ("imp. Went; p. p. Gone"), and a
//   verb whose past is its base says so ("put": past tense and past participle of "put");
// - every regular form (noun plural; verb -s, -ed, -ing; adjective -er, -est) of a WordNet
//   word written in lower-case letters, when evidence.Confirmed holds it. Where the exception
//   lists give the base an irregular form of the same kind ("learnt", "brethren"), the regular
//   one is written too when the word list holds it and either GCIDE's header of the base
//   names it ("learned", "worked", "brothers"), or it is no WordNet word of its own and, where
//   that header names other forms of the kind, no form of the base's other class ("buses"
//   beside "busses", "stadiums" beside "stadia"); never "seed" for "see", "foots" beside
//   "feet" (the verb's -s) or "runned".
// Headword: the form; class: the base's; Use: the use of the base's sense it quotes, the most
// used one (WordNet's first on a tie), without its examples:
// `past tense of "run": move fast by using one's feet, ...`.
// A form that handWritten has in the same class is left to it: "is", "has", "been".
std::vector<DictLine> InflectedFormLines(const std::vector<DictLine>& wordNet,
                                         const std::vector<InflectionException>& exceptions,
                                         const FormEvidence& evidence, const std::vector<DictLine>& handWritten);

} // namespace lexorin::mkdat
