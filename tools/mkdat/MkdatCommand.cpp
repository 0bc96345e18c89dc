/*
 * Parses the command line, then runs the build of the data file as one sequence and turns its
 * outcome into an exit status. RunMkdat fills an MkdatOptions from the arguments and hands it to
 * BuildDataFile, which gathers the lines of the sources into one vector, has ArrangeLines fit them
 * to the table, and writes the result. The steps that derive lines from WordNet's run before the
 * other sources are appended, because they take the vector to be WordNet's alone. Failures arrive
 * as exceptions and end in one message on err.
 */
#include "MkdatCommand.h"

#include "ComputingDictionaries.h"
#include "DatWriter.h"
#include "Dictionary.h"
#include "FunctionWords.h"
#include "GcideMarkup.h"
#include "GcideReader.h"
#include "Inflections.h"
#include "LookUpCore.h"
#include "Numerals.h"
#include "WordList.h"
#include "WordNetReader.h"

#include <algorithm>

#include <map>
#include <optional>
#include <ostream>
#include <set>

namespace lexorin::mkdat {

namespace {

// Goes to out for --help and to err for arguments that are refused. The default paths repeat those
// of MkdatOptions, so a change there has to be made here too.
constexpr const char* Usage =
    "usage: lexorin-mkdat [--wordnet DIR] [--gcide DIR] [--foldoc DIR] [--vera DIR] [--words FILE] -o FILE\n"
    "Writes a Lexorin data file (en.dat) from WordNet 3.0 and GCIDE, with FOLDOC and VERA where\n"
    "they are installed.\n"
    "  --wordnet DIR  index.*, data.* and *.exc of WordNet (default /usr/share/wordnet)\n"
    "  --gcide DIR    gcide.index and gcide.dict.dz (default /usr/share/dictd)\n"
    "  --foldoc DIR   foldoc.index and foldoc.dict.dz (default: the GCIDE directory)\n"
    "  --vera DIR     vera.index and vera.dict.dz (default: the GCIDE directory)\n"
    "  --words FILE   a word list that confirms inflected forms\n"
    "                 (default /usr/share/dict/american-english, package wamerican)\n"
    "  -o FILE        the file to write; replaced only when the new one is complete\n"
    "  --help         this text\n"
    "  --version      the version\n";

// Counts the arranged lines, so dropped ones are not in the numbers. The classes come out in the
// order of WordClassNames, not in the map's alphabetical order, and a class without lines is not
// printed.
void ReportCounts(const std::filesystem::path& output, const std::vector<DictLine>& lines, std::ostream& out)
{
    std::map<std::string, std::size_t> perClass;
    for (const DictLine& line : lines)
        ++perClass[line.WordClass];
    out << "lexorin-mkdat: wrote " << output.string() << ": " << lines.size() << " lines\n";
    for (const std::u16string_view name : WordClassNames) {
        // The names are UTF-16 and the map's keys are bytes; copying unit by unit gives the same
        // text as long as the names are ASCII.
        const std::string className(name.begin(), name.end());
        if (const auto found = perClass.find(className); found != perClass.end())
            out << "  " << className << ' ' << found->second << '\n';
    }
}

// Prints nothing when no line was dropped. The counters are indexed by the value of Source, and
// accented copies count as WordNet lines because they keep the source of the line they were made
// from.
void ReportDropped(const Arranged& arranged, std::size_t maxLines, std::ostream& err)
{
    const auto& dropped = arranged.Dropped;
    if (std::all_of(dropped.begin(), dropped.end(), [](std::size_t n) { return n == 0; }))
        return;
    const auto of = [&](Source source) { return dropped[std::size_t(source)]; };
    err << "lexorin-mkdat: the table holds " << maxLines << " lines; dropped " << of(Source::HandWritten)
        << " hand-written, " << of(Source::WordNet) << " WordNet, " << of(Source::Gcide) << " GCIDE, "
        << of(Source::Inflection) << " inflected-form, " << of(Source::Foldoc) << " FOLDOC and "
        << of(Source::Vera) << " VERA lines\n";
}

// WordNet's lines of a word again under the accented spelling GCIDE gives it, in the classes
// of GCIDE's entry: "café" as "cafe", "naïve" as "naive".
std::vector<DictLine> AccentedLines(const std::vector<DictLine>& wordNet, const std::vector<AccentedSpelling>& accented)
{
    std::map<std::string, std::set<std::string>> wanted; // plain spelling -> accented spellings
    std::map<std::string, std::set<std::string>> classes; // accented spelling -> classes
    for (const AccentedSpelling& spelling : accented) {
        const std::string plain = WithoutAccents(spelling.Spelling);
        if (plain == spelling.Spelling)
            continue;
        wanted[plain].insert(spelling.Spelling);
        classes[spelling.Spelling].insert(spelling.Classes.begin(), spelling.Classes.end());
    }
    // A spelling that WordNet already has as a headword gets no copies, since its own lines are
    // there.
    std::set<std::string> known;
    for (const DictLine& line : wordNet)
        known.insert(line.Headword);
    std::vector<DictLine> lines;
    for (const DictLine& line : wordNet) {
        const auto found = wanted.find(line.Headword);
        if (found == wanted.end())
            continue;
        for (const std::string& spelling : found->second) {
            // GCIDE's classes limit what is copied: if it gives "résumé" as a noun, the noun lines
            // of "resume" are copied and its verb lines are not. Both maps are filled together, so
            // classes has an entry for each spelling found in wanted and the look-up by [] adds
            // none.
            if (!known.contains(spelling) && classes[spelling].contains(line.WordClass)) {
                DictLine copy = line;
                copy.Headword = spelling;
                lines.push_back(std::move(copy));
            }
        }
    }
    return lines;
}

// An optional dictionary's lines, or one message and none when it is not installed.
std::vector<DictLine> OptionalSource(const std::optional<std::vector<DictLine>>& lines, std::string_view name,
                                     std::string_view package, const std::filesystem::path& dir, std::ostream& err)
{
    if (lines)
        return *lines;
    err << "lexorin-mkdat: no " << name << " in " << dir.string() << " (package " << package
        << "): its part is left out\n";
    return {};
}

} // namespace

int BuildDataFile(const MkdatOptions& options, std::ostream& out, std::ostream& err)
{
    try {
        std::vector<DictLine> lines = ReadWordNet(options.WordNetDir);
        const std::vector<InflectionException> exceptions = ReadWordNetExceptions(options.WordNetDir);
        GcideContent gcide = ReadGcide(options.GcideDir);
        // The directory is settled here so that the message about a missing dictionary names the
        // place that was searched.
        const std::filesystem::path foldocDir = options.FoldocDir.empty() ? options.GcideDir : options.FoldocDir;
        const std::filesystem::path veraDir = options.VeraDir.empty() ? options.GcideDir : options.VeraDir;
        std::vector<DictLine> foldoc = OptionalSource(ReadFoldoc(foldocDir), "FOLDOC", "dict-foldoc", foldocDir, err);
        std::vector<DictLine> vera = OptionalSource(ReadVera(veraDir), "VERA", "dict-vera", veraDir, err);
        std::vector<std::string> words = ReadWordList(options.WordList);
        // Two sets are needed as evidence: the word list joined with GCIDE's headwords, and the
        // word list alone. words is therefore copied here and moved only into the second set.
        std::vector<std::string> confirming = words;
        confirming.insert(confirming.end(), gcide.Headwords.begin(), gcide.Headwords.end());
        const WordSet confirmed(std::move(confirming));
        const WordSet wordList(std::move(words));
        std::vector<DictLine> handWritten = FunctionWordLines();
        std::vector<DictLine> numerals = NumeralLines();
        std::move(numerals.begin(), numerals.end(), std::back_inserter(handWritten));
        // FormEvidence holds pointers to the two sets and to gcide.Forms, so these must outlive
        // the call. At this point lines holds just WordNet's lines, and handWritten must still
        // have its own.
        std::vector<DictLine> inflected =
            InflectedFormLines(lines, exceptions, FormEvidence{&confirmed, &wordList, &gcide.Forms}, handWritten);
        std::vector<DictLine> accented = AccentedLines(lines, gcide.AccentedSpellings);
        // Moves the strings out of the other vectors, so nothing may read their lines after this
        // loop.
        for (std::vector<DictLine>* more : {&gcide.Lines, &inflected, &accented, &handWritten, &foldoc, &vera})
            std::move(more->begin(), more->end(), std::back_inserter(lines));

        const std::size_t maxLines = options.MaxLines != 0 ? options.MaxLines : std::size_t(DictionaryCapacity);
        const Arranged arranged = ArrangeLines(std::move(lines), maxLines);
        // Comes before the write, so the drop counts appear even when writing fails.
        ReportDropped(arranged, maxLines, err);
        ReplaceFile(options.Output, FormatDataFile(arranged.Lines));
        // Runs after ReplaceFile has returned, so "wrote" is not printed for a failed write.
        ReportCounts(options.Output, arranged.Lines, out);
        return 0;
    } catch (const std::exception& error) {
        // SourceError and OutputError name the file and the fault; anything else (memory
        // exhausted) is reported the same way. ReplaceFile has removed its temporary by now.
        err << "lexorin-mkdat: " << error.what() << '\n';
    }
    return 1;
}

// Reads the arguments from left to right. --help and --version end the run as soon as they are
// reached, even without -o, and a repeated option keeps its last value.
int RunMkdat(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    MkdatOptions options;
    bool haveOutput = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            out << Usage;
            return 0;
        }
        if (argument == "--version") {
            out << "lexorin-mkdat " << LEXORIN_MKDAT_VERSION << '\n';
            return 0;
        }
        const bool takesValue = argument == "--wordnet" || argument == "--gcide" || argument == "--foldoc" ||
                                argument == "--vera" || argument == "--words" || argument == "-o";
        // An unknown argument, an option at the end without its value and an empty value are
        // refused alike. The end is tested before arguments[i + 1] is read.
        if (!takesValue || i + 1 == arguments.size() || arguments[i + 1].empty()) {
            err << Usage;
            return 2;
        }
        // Steps over the value so that it is not read as an option itself: in "-o --help" the
        // output file is named "--help".
        const std::string& value = arguments[++i];
        if (argument == "--wordnet") {
            options.WordNetDir = value;
        } else if (argument == "--gcide") {
            options.GcideDir = value;
        } else if (argument == "--foldoc") {
            options.FoldocDir = value;
        } else if (argument == "--vera") {
            options.VeraDir = value;
        } else if (argument == "--words") {
            options.WordList = value;
        } else {
            options.Output = value;
            haveOutput = true;
        }
    }
    // The output has no default, unlike the sources, so a run without -o is refused before any
    // source is read.
    if (!haveOutput) {
        err << Usage;
        return 2;
    }
    return BuildDataFile(options, out, err);
}

} // namespace lexorin::mkdat
