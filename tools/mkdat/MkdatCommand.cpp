#include "MkdatCommand.h"

#include "DatWriter.h"
#include "Dictionary.h"
#include "GcideReader.h"
#include "LookUpCore.h"
#include "WordNetReader.h"

#include <map>
#include <ostream>

namespace lexorin::mkdat {

namespace {

constexpr const char* Usage =
    "usage: lexorin-mkdat [--wordnet DIR] [--gcide DIR] -o FILE\n"
    "Writes a Lexorin data file (en.dat) from WordNet 3.0 and GCIDE.\n"
    "  --wordnet DIR  index.* and data.* of WordNet (default /usr/share/wordnet)\n"
    "  --gcide DIR    gcide.index and gcide.dict.dz (default /usr/share/dictd)\n"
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

} // namespace

int BuildDataFile(const MkdatOptions& options, std::ostream& out, std::ostream& err)
{
    try {
        std::vector<DictLine> wordNet = ReadWordNet(options.WordNetDir);
        std::vector<DictLine> gcide = ReadGcide(options.GcideDir);
        const std::size_t maxLines = options.MaxLines != 0 ? options.MaxLines : std::size_t(DictionaryCapacity);
        const Arranged arranged = ArrangeLines(std::move(wordNet), std::move(gcide), maxLines);
        if (arranged.DroppedWordNet + arranged.DroppedGcide != 0)
            err << "lexorin-mkdat: the table holds " << maxLines << " lines; dropped " << arranged.DroppedWordNet
                << " WordNet and " << arranged.DroppedGcide << " GCIDE lines\n";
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
        const bool takesValue = argument == "--wordnet" || argument == "--gcide" || argument == "-o";
        if (!takesValue || i + 1 == arguments.size() || arguments[i + 1].empty()) {
            err << Usage;
            return 2;
        }
        const std::string& value = arguments[++i];
        if (argument == "--wordnet") {
            options.WordNetDir = value;
        } else if (argument == "--gcide") {
            options.GcideDir = value;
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
