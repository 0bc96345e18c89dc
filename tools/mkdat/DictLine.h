// One line of the generated data file, with what the writer needs to place it among the
// others. Text is UTF-8: the sources are byte-oriented text, and so is the file they become.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lexorin::mkdat {

// Where a line came from. The hand-written tables (function words, contractions, numerals)
// stand first in their headword; among the other lines the source only breaks ties of use
// (see ArrangeLines), in this order: GCIDE's closed classes, WordNet, the inflected forms,
// then the computing dictionaries.
enum class Source : std::uint8_t { HandWritten = 0, Gcide = 1, WordNet = 2, Inflection = 3, Foldoc = 4, Vera = 5 };
inline constexpr std::size_t SourceCount = 6;

// The window's word classes, as the readers of the sources tell them apart.
enum class WordClass : std::uint8_t {
    Noun,
    Verb,
    Adjective,
    Adverb,
    Pronoun,
    Preposition,
    Conjunction,
    Interjection,
    Abbreviation,
    Numeral,
    Initialism,
};

// The class's name in the data file and the window.
constexpr std::string_view ClassName(WordClass wordClass)
{
    switch (wordClass) {
    case WordClass::Noun: return "Noun";
    case WordClass::Verb: return "Verb";
    case WordClass::Adjective: return "Adjective";
    case WordClass::Adverb: return "Adverb";
    case WordClass::Pronoun: return "Pronoun";
    case WordClass::Preposition: return "Preposition";
    case WordClass::Conjunction: return "Conjunction";
    case WordClass::Interjection: return "Interjection";
    case WordClass::Abbreviation: return "Abbreviation";
    case WordClass::Numeral: return "Numeral";
    case WordClass::Initialism: return "Initialism";
    }
    return "Noun";
}

struct DictLine {
    std::string Headword;   // as a reader types it
    std::string WordClass;  // one of the window's class names
    std::string Definition; // one line of plain text
    Source From = Source::WordNet;
    // How often the sense was met in WordNet's sense-tagged texts (cntlist.rev); an inflected
    // form carries the count of the base's sense it quotes; 0 where no count is known.
    std::uint32_t Use = 0;
    // A sense the source labels obsolete, archaic, rare or dialectal: listed after every
    // sense in current use of the same headword.
    bool Dated = false;
};

} // namespace lexorin::mkdat
