// GCIDE's plain-text markup as dictd serves it, and its clean-up into one line of text.
// The text is ASCII: accented letters and symbols are written as codes in brackets ("['e]"
// for e acute, "[deg]" for the degree sign), cross-references stand in braces ("{Ante-}"),
// every paragraph ends with a citation of its sources ("[1913 Webster]"), and lines are
// wrapped at about 65 columns.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lexorin::mkdat {

// The character that a bracket code stands for, in UTF-8, as in "['e]" -> "é"; nullopt for a
// bracket that is not a known code (a usage label like "[Obs.]", an editor's insertion).
std::optional<std::string_view> CharacterOfCode(std::string_view code);

// Whether the content of a bracket names only sources: "1913 Webster", "WordNet 1.5 +PJC".
bool IsCitation(std::string_view bracketContent);

// Plain one-line text: citations removed, character codes decoded, cross-reference braces
// dropped, line breaks and runs of white space made one blank, no blank at either end.
std::string CleanGcideText(std::string_view text);

// A sense's text, cleaned as above, as the file carries it: the authors cited after
// quotations ("--Shak.", "--Heb. xi. 21.") and the labels that repeat the class
// ("[abbr.]") removed.
std::string CleanGcideSense(std::string_view cleanText);

// Whether the text carries a label for a sense out of common use: "[Obs.]", "[Archaic]",
// "[R.]" (rare), "[Prov. Eng.]", "[Scot.]", "[Dial.]", "[Local, U.S.]" ...
bool HasDatedLabel(std::string_view text);

// The text with the accented letters GCIDE writes as codes made plain: "café" -> "cafe",
// "naïve" -> "naive", "encyclopædia" -> "encyclopaedia".
std::string WithoutAccents(std::string_view text);

// A headword as the entry spells it between backslashes ("Ab*bre`vi*a\"tion", "Ab\"b['e]`"):
// syllable and stress marks removed, character codes decoded.
std::string CleanGcideSpelling(std::string_view spelling);

} // namespace lexorin::mkdat
