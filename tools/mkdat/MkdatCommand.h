// lexorin-mkdat's command line, apart from main() so that tests run it as a user would.
#pragma once

#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace lexorin::mkdat {

struct MkdatOptions {
    std::filesystem::path WordNetDir = "/usr/share/wordnet";
    std::filesystem::path GcideDir = "/usr/share/dictd";
    std::filesystem::path WordList = "/usr/share/dict/american-english"; // Debian's wamerican
    std::filesystem::path FoldocDir; // empty: GcideDir, where dict-foldoc installs it too
    std::filesystem::path VeraDir;   // empty: GcideDir
    std::filesystem::path Output;
    std::size_t MaxLines = 0; // 0: the table's capacity
};

// Builds the data file: reads the sources, adds the hand-written lines, the inflected forms
// and the accented spellings, arranges the lines, writes the file. FOLDOC and VERA are
// optional: one that is not installed is left out with one message on err. Reports
// what it wrote on out, and what went wrong on err. Returns the exit status: 0 done,
// 1 a source is missing or malformed or the output cannot be written (nothing is left
// under the output's name then).
int BuildDataFile(const MkdatOptions& options, std::ostream& out, std::ostream& err);

// lexorin-mkdat [--wordnet DIR] [--gcide DIR] [--foldoc DIR] [--vera DIR] [--words FILE] -o FILE;
// 2 for arguments it does not take.
int RunMkdat(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

} // namespace lexorin::mkdat
