// lexorin-lookup: answers queries from a data file the way the window does, for scripts and
// tests. For each WORD it prints the window's result lines, one per line, then an empty line.
#include "Dictionary.h"
#include "ErrorBoxText.h"
#include "LookUpCore.h"
#include "Utf8.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* Usage =
    "usage: lexorin-lookup [--data FILE] [--ignore-case] [--class NAME]... [--] WORD...\n"
    "Prints, for each WORD, the result lines the window would show, then an empty line.\n"
    "FILE defaults to en.dat beside this program; without --class all eleven classes count.\n";

struct Options {
    std::optional<std::filesystem::path> data;
    bool caseSensitive = true;
    std::vector<std::string> classes;
    std::vector<std::string> words;
};

// Returns nullopt after printing the usage when the arguments are off.
std::optional<Options> ParseArguments(int argc, char** argv)
{
    Options options;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (optionsEnded || argument.empty() || argument[0] != '-') {
            options.words.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--ignore-case") {
            options.caseSensitive = false;
        } else if ((argument == "--data" || argument == "--class") && i + 1 < argc) {
            if (argument == "--data")
                options.data = std::filesystem::path(argv[++i]);
            else
                options.classes.push_back(argv[++i]);
        } else {
            std::fputs(Usage, stderr);
            return std::nullopt;
        }
    }
    if (options.words.empty()) {
        std::fputs(Usage, stderr);
        return std::nullopt;
    }
    return options;
}

lexorin::WordClassList ClassList(const std::vector<std::string>& names)
{
    if (names.empty())
        return lexorin::StandardWordClasses(true);
    lexorin::WordClassList list;
    for (const std::string& name : names)
        list.push_back({lexorin::DecodeUtf8(name), true});
    return list;
}

} // namespace

int main(int argc, char** argv)
{
    const std::optional<Options> options = ParseArguments(argc, argv);
    if (!options)
        return 2;
    lexorin::DictionaryTable table;
    try {
        lexorin::LoadDictionaryFile(options->data ? *options->data : lexorin::DictionaryPath(), table);
    } catch (...) {
        std::fprintf(stderr, "%s\n", lexorin::EncodeUtf8(lexorin::ErrorBoxText(std::current_exception())).c_str());
        return 1;
    }
    const lexorin::WordClassList classes = ClassList(options->classes);
    std::string out;
    for (const std::string& word : options->words) {
        for (const std::u16string& line :
             lexorin::LookUpLines(lexorin::DecodeUtf8(word), options->caseSensitive, classes, table))
            out.append(lexorin::EncodeUtf8(line)).push_back('\n');
        out.push_back('\n');
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
