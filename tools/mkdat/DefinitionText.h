// Rules for definition text that hold whatever source a line comes from.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lexorin::mkdat {

// One way of quoting: WordNet's `word' and GCIDE's ``word'' become "word". An apostrophe
// inside a word ("one's") or after a plural ("users'") stays.
std::string NormaliseQuotes(std::string_view text);

// The text as the file carries it: quotes written one way, no author named after a quoted
// example (WordNet's "..."--Winston Churchill), runs of blanks made one, no blank at either
// end.
std::string TidyDefinition(std::string_view text);

// The word a definition only points to: "See Amongst." -> "Amongst", "See 1st Himself. [Obs.]"
// -> "Himself", "See Lest, conj." -> "Lest"; nullopt when the definition says something of
// its own.
std::optional<std::string> SeeReferenceTarget(std::string_view definition);

} // namespace lexorin::mkdat
