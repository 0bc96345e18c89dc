// The two free computing dictionaries Debian ships in dictd's format beside GCIDE: FOLDOC
// (dict-foldoc: the Free On-line Dictionary of Computing) and VERA (dict-vera: Virtual
// Entity of Relevant Acronyms). Both are optional sources.
#pragma once

#include "DictLine.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lexorin::mkdat {

// The lines of every entry of foldoc.index / foldoc.dict.dz in dir, in the dictionary's
// order; nullopt when either file is not there. Throws SourceError for a file that is there
// but broken.
std::optional<std::vector<DictLine>> ReadFoldoc(const std::filesystem::path& dir);

// The same for vera.index / vera.dict.dz.
std::optional<std::vector<DictLine>> ReadVera(const std::filesystem::path& dir);

// One FOLDOC entry: its names on the first lines ("API", "Application Programming
// Interface"), an empty line, then paragraphs indented by three blanks. Each name gets one
// line per numbered sense ("1. <computer> ..."), or for the first paragraph when the senses
// are not numbered, its markup cleaned (see FoldocText). A name in capitals that spells
// another name of the entry is a short form (Initialism or Abbreviation by ShortFormOf) and
// opens its definition with that name; any other name is a Noun.
std::vector<DictLine> FoldocEntryLines(std::string_view entry);

// One paragraph of FOLDOC as one line of plain text: the "<category>" tags, the references
// that are only a URL ("(http://...)"), the dates of the last change ("(2008-12-09)") and
// the braces of links removed; a parenthesis at the front that repeats one of the entry's
// names ("(TCP) The most common ...") removed too.
std::string FoldocText(std::string_view paragraph, const std::vector<std::string>& names);

// One VERA entry: the acronym on its first line, what it stands for on the lines after it
// ("Average Access Time", "Application Binary Interface (POE)"). An acronym that spells what
// it stands for is an Initialism, or an Abbreviation when it reads as a word (ShortFormOf);
// every other one is an Abbreviation.
std::vector<DictLine> VeraEntryLines(std::string_view entry);

} // namespace lexorin::mkdat
