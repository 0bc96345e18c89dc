#include "MkdatCommand.h"

#include "DatWriter.h"
#include "Dictionary.h"
#include "FunctionWords.h"
#include "GcideReader.h"
#include "Inflections.h"
#include "LookUpCore.h"
#include "WordList.h"
#include "WordNetReader.h"

#include <algorithm>

#include <map>
#include <ostream>

namespace lexorin::mkdat {

namespace {

constexpr const char* Usage =
    "usage: lexorin-mkdat [--wordnet DIR] [--gcide DIR] [--words FILE] -o FILE\n"
    "Writes a Lexorin data file (en.dat) from WordNet 3.0 and GCIDE.\n"
    "  --wordnet DIR  index.*, data.* and *.exc of WordNet (default /usr/share/wordnet)\n"
    "  --gcide DIR    gcide.index and gcide.dict.dz (default /usr/share/dictd)\n"
    "  --words FILE   a word list that confirms inflected forms\n"
    "                 (default /usr/share/dict/american-english, package wamerican)\n"
    "  -o FILE        the file to write; replaced only when the new one is complete\n"
    "  --help         this text\n"
    "  --version      the version\n";

void ReportCounts(const std::filesystem::path& output, const std::vector<DictLine>& lines, std::ostream& out)
{
    std::map<std::string, std::size_t> perClass;
    for (const DictLine& line : lines)
        ++perClass[line.WordClass];
    out << "lexorin-mkdat: wrote " << output.string() << ": " << lines.size() << " lines\n";
    for (const std::u16string_view name : WordClassNames) {
        const std::string className(name.begin(), name.end());
        if (const auto found = perClass.find(className); found != perClass.end())
            out << "  " << className << ' ' << found->second << '\n';
    }
}

void ReportDropped(const Arranged& arranged, std::size_t maxLines, std::ostream& err)
{
    const auto& dropped = arranged.Dropped;
    if (std::all_of(dropped.begin(), dropped.end(), [](std::size_t n) { return n == 0; }))
        return;
    err << "lexorin-mkdat: the table holds " << maxLines << " lines; dropped "
        << dropped[std::size_t(Source::FunctionWords)] << " function-word, " << dropped[std::size_t(Source::WordNet)]
        << " WordNet, " << dropped[std::size_t(Source::Gcide)] << " GCIDE and "
        << dropped[std::size_t(Source::Inflection)] << " inflected-form lines\n";
}

} // namespace

int BuildDataFile(const MkdatOptions& options, std::ostream& out, std::ostream& err)
{
    try {
        std::vector<DictLine> lines = ReadWordNet(options.WordNetDir);
        const std::vector<InflectionException> exceptions = ReadWordNetExceptions(options.WordNetDir);
        GcideContent gcide = ReadGcide(options.GcideDir);
        std::vector<std::string> confirming = ReadWordList(options.WordList);
        confirming.insert(confirming.end(), gcide.Headwords.begin(), gcide.Headwords.end());
        std::vector<DictLine> functionWords = FunctionWordLines();
        std::vector<DictLine> inflected =
            InflectedFormLines(lines, exceptions, WordSet(std::move(confirming)), functionWords);
        for (std::vector<DictLine>* more : {&gcide.Lines, &inflected, &functionWords})
            std::move(more->begin(), more->end(), std::back_inserter(lines));

        const std::size_t maxLines = options.MaxLines != 0 ? options.MaxLines : std::size_t(DictionaryCapacity);
        const Arranged arranged = ArrangeLines(std::move(lines), maxLines);
        ReportDropped(arranged, maxLines, err);
        ReplaceFile(options.Output, FormatDataFile(arranged.Lines));
        ReportCounts(options.Output, arranged.Lines, out);
        return 0;
    } catch (const std::exception& error) {
        // SourceError and OutputError name the file and the fault; anything else (memory
        // exhausted) is reported the same way. ReplaceFile has removed its temporary by now.
        err << "lexorin-mkdat: " << error.what() << '\n';
    }
    return 1;
}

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
        const bool takesValue =
            argument == "--wordnet" || argument == "--gcide" || argument == "--words" || argument == "-o";
        if (!takesValue || i + 1 == arguments.size() || arguments[i + 1].empty()) {
            err << Usage;
            return 2;
        }
        const std::string& value = arguments[++i];
        if (argument == "--wordnet") {
            options.WordNetDir = value;
        } else if (argument == "--gcide") {
            options.GcideDir = value;
        } else if (argument == "--words") {
            options.WordList = value;
        } else {
            options.Output = value;
            haveOutput = true;
        }
    }
    if (!haveOutput) {
        err << Usage;
        return 2;
    }
    return BuildDataFile(options, out, err);
}

} // namespace lexorin::mkdat
