// WordNet 3.0 in its own database files: index.<pos> gives every lemma its synsets in sense
// order (the most frequent first), data.<pos> gives each synset its words and its gloss.
#pragma once

#include "DictLine.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace lexorin::mkdat {

// One line per (lemma, synset) of index.{noun,verb,adj,adv} in dir: the lemma's spelling in
// that synset, the class (n Noun, v Verb, a and s Adjective, r Adverb) and the gloss.
// Short forms take their own class and name what they stand for first ("FBI", Initialism,
// "Federal Bureau of Investigation: ..."; see ShortFormOf), and adjectives written in digits
// are Numerals. Each
// lemma's senses keep the index's order (noun, verb, adjective, adverb); each line's Use is
// its sense's count in cntlist.rev when that file is there, and a gloss WordNet opens with
// "(archaic)", "(obsolete)" or "(rare)" is Dated.
// Throws SourceError for a missing file or one that breaks the format.
std::vector<DictLine> ReadWordNet(const std::filesystem::path& dir);

// An inflected form that WordNet's exception lists (noun.exc, verb.exc, adj.exc, adv.exc)
// give, with its base word: "ran" of "run", "mice" of "mouse", "better" of "good".
struct InflectionException {
    std::string Form;
    std::string Base;
    std::string WordClass;
};

// Every (form, base) pair of the four exception lists in dir, in the lists' order; a form
// with two bases ("better good well") gives two. Pairs whose form is its base are left out.
// Throws SourceError for a missing list or a line that is not "form base...".
std::vector<InflectionException> ReadWordNetExceptions(const std::filesystem::path& dir);

// A synset word as a reader writes it: the adjective position marker "(a)", "(p)" or "(ip)"
// dropped, underscores turned into blanks, the case left as it is.
std::string ReaderLemma(std::string_view word);

} // namespace lexorin::mkdat
