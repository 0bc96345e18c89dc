// lexorin-lookup: answers queries from a data file the way the window does, for scripts and
// tests. For each WORD it prints the window's result lines, one per line, then an empty line.
#include "Dictionary.h"
#include "ErrorBoxText.h"
#include "LookUpCore.h"
#include "Utf8.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <shellapi.h>
#endif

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

// The command line as UTF-8, program name first. Windows hands a program its command line in
// UTF-16; argv there is in the ANSI code page, which cannot hold every word.
std::vector<std::string> Arguments(int argc, char** argv)
{
#ifdef _WIN32
    (void)argc;
    (void)argv;
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 0; wide != nullptr && i < count; ++i)
        arguments.push_back(lexorin::EncodeUtf8(reinterpret_cast<const char16_t*>(wide[i])));
    ::LocalFree(wide);
    return arguments;
#else
    return {argv, argv + argc};
#endif
}

// A file name from the command line: UTF-8 on Windows, the system's bytes as they are elsewhere.
std::filesystem::path PathOf(const std::string& argument)
{
#ifdef _WIN32
    return std::filesystem::path(lexorin::DecodeUtf8(argument));
#else
    return std::filesystem::path(argument);
#endif
}

// Returns nullopt after printing the usage when the arguments are off.
std::optional<Options> ParseArguments(const std::vector<std::string>& arguments)
{
    Options options;
    bool optionsEnded = false;
    const auto argc = arguments.size();
    for (std::size_t i = 1; i < argc; ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnded || argument.empty() || argument[0] != '-') {
            options.words.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--ignore-case") {
            options.caseSensitive = false;
        } else if ((argument == "--data" || argument == "--class") && i + 1 < argc) {
            if (argument == "--data")
                options.data = PathOf(arguments[++i]);
            else
                options.classes.push_back(arguments[++i]);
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
#ifdef _WIN32
    // The lines are UTF-8 with LF ends on every system.
    ::_setmode(::_fileno(stdout), _O_BINARY);
#endif
    const std::optional<Options> options = ParseArguments(Arguments(argc, argv));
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
