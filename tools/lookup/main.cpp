// lexorin-lookup: answers queries from a data file the way the window does, for scripts and
// tests. For each WORD it prints the window's result lines, one per line, then an empty line.
// Exit status as grep's: 0 when some word found a line, 1 when none did, 2 on an error.
#include "ConsoleText.h"
#include "Dictionary.h"
#include "ErrorBoxText.h"
#include "IOErrorMessages.h"
#include "IndexedLookUp.h"
#include "LookUpCore.h"
#include "Utf8.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif

#ifndef LEXORIN_VERSION
#define LEXORIN_VERSION "unknown"
#endif

namespace {

constexpr const char* Usage =
    "usage: lexorin-lookup [--data FILE] [--ignore-case] [--class NAME]... [--] [WORD...]\n"
    "Prints, for each WORD, the result lines the window would show, then an empty line.\n"
    "Without WORD, reads the words from standard input, one per line.\n"
    "  --data FILE     the data file (default: en.dat beside this program)\n"
    "  --ignore-case   compare the letters a to z regardless of case\n"
    "  --class NAME    list only this word class (repeatable; default: all eleven)\n"
    "  --help          print this help\n"
    "  --version       print the version\n"
    "Exit status: 0 when a word found a line, 1 when none did, 2 on an error.\n";

constexpr const char* ProgramName = "lexorin-lookup";

struct Options {
    std::optional<std::filesystem::path> data;
    std::string dataName; // the file as messages name it
    bool caseSensitive = true;
    std::vector<std::string> classes;
    std::vector<std::string> words;
    bool help = false;
    bool version = false;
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

std::string NameOf(const std::filesystem::path& path)
{
#ifdef _WIN32
    return lexorin::EncodeUtf8(path.u16string());
#else
    return path.string();
#endif
}

void Complain(const std::string& message)
{
    lexorin::console::Write(lexorin::console::Stream::Error, std::string(ProgramName) + ": " + message + "\n");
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
        } else if (argument == "--help") {
            options.help = true;
        } else if (argument == "--version") {
            options.version = true;
        } else if ((argument == "--data" || argument == "--class") && i + 1 < argc) {
            if (argument == "--data") {
                options.data = PathOf(arguments[++i]);
                options.dataName = arguments[i];
            } else {
                options.classes.push_back(arguments[++i]);
            }
        } else {
            Complain(i + 1 == argc && (argument == "--data" || argument == "--class")
                         ? "option " + argument + " needs a value"
                         : "unknown option " + argument);
            lexorin::console::Write(lexorin::console::Stream::Error, Usage);
            return std::nullopt;
        }
    }
    return options;
}

// The eleven classes, those named checked; a name counts for the class it equals with a to z
// folded, as the class test compares. nullopt after a message for a name outside the list.
std::optional<lexorin::WordClassList> ClassList(const std::vector<std::string>& names)
{
    if (names.empty())
        return lexorin::StandardWordClasses(true);
    lexorin::WordClassList list = lexorin::StandardWordClasses(false);
    for (const std::string& name : names) {
        const std::u16string text = lexorin::DecodeUtf8(name);
        bool known = false;
        for (lexorin::WordClassItem& item : list) {
            if (lexorin::EqualFoldingAToZ(text, item.Name)) {
                item.Checked = true;
                known = true;
            }
        }
        if (!known) {
            std::string valid;
            for (const std::u16string_view className : lexorin::WordClassNames)
                valid.append(valid.empty() ? "" : ", ").append(lexorin::EncodeUtf8(className));
            Complain("unknown class \"" + name + "\"; the classes are " + valid);
            return std::nullopt;
        }
    }
    return list;
}

// Standard output through one buffer; a failed write is remembered and reported at the end.
class Output {
public:
    void Lines(const lexorin::ResultLines& lines)
    {
        for (const std::u16string& line : lines) {
            // Most lines are ASCII from end to end: those units are the bytes.
            const auto ascii = std::size_t(
                std::find_if(line.begin(), line.end(), [](char16_t unit) { return unit >= 0x80; }) - line.begin());
            const std::size_t at = buffer_.size();
            buffer_.resize(at + ascii);
            std::copy(line.begin(), line.begin() + std::ptrdiff_t(ascii), buffer_.begin() + std::ptrdiff_t(at));
            if (ascii < line.size())
                buffer_.append(lexorin::EncodeUtf8(std::u16string_view(line).substr(ascii)));
            buffer_.push_back('\n');
        }
        buffer_.push_back('\n');
        found_ = found_ || !lines.empty();
        if (buffer_.size() >= (1u << 16))
            Flush();
    }

    void Flush()
    {
        if (failed_ == 0)
            failed_ = lexorin::console::Write(lexorin::console::Stream::Output, buffer_);
        buffer_.clear();
    }

    bool Found() const noexcept { return found_; }
    int Failed() const noexcept { return failed_; }

private:
    std::string buffer_;
    bool found_ = false;
    int failed_ = 0;
};

// Words from standard input, one per line, LF or CR LF; a last line without LF counts. What has
// been answered is written out before each read that may wait, so that a caller that sends a
// word and waits for its answer gets it. Returns 0, or the errno of a failed read.
template <typename Answer>
int ForEachInputWord(Output& output, Answer&& answer)
{
    std::string pending;
    std::vector<char> chunk(1 << 16);
    for (;;) {
        output.Flush();
        const std::ptrdiff_t got = lexorin::console::ReadInput(chunk.data(), chunk.size());
        if (got < 0)
            return errno;
        if (got == 0)
            break;
        pending.append(chunk.data(), std::size_t(got));
        std::size_t start = 0;
        for (std::size_t lf; (lf = pending.find('\n', start)) != std::string::npos; start = lf + 1) {
            std::size_t end = lf;
            if (end > start && pending[end - 1] == '\r')
                --end;
            answer(std::string_view(pending).substr(start, end - start));
        }
        pending.erase(0, start);
    }
    if (!pending.empty()) {
        if (pending.back() == '\r')
            pending.pop_back();
        answer(std::string_view(pending));
    }
    return 0;
}

// Runs the look-ups; returns the exit status. Throws for a failure of the data file.
int Run(const Options& options, const lexorin::WordClassList& classes, const std::filesystem::path& path)
{
    lexorin::platform::ReadOnlyFile file;
    if (const std::int32_t code = file.Open(path); code != 0)
        throw lexorin::MakeIOError(code);
    Output output;
    const auto warnIfTooLong = [&](bool tooManyLines) {
        if (tooManyLines)
            Complain(options.dataName + ": " +
                     lexorin::EncodeUtf8(lexorin::ErrorBoxText(std::make_exception_ptr(lexorin::ETooManyLines()))));
    };

    lexorin::IndexedLookUp index(file, path, lexorin::DefaultCacheSettings());
    warnIfTooLong(index.TooManyLines());
    lexorin::ResultLines lines;
    const auto answer = [&](std::u16string_view query) {
        lines.clear();
        index.LookUp(query, options.caseSensitive, classes, lines);
        output.Lines(lines);
    };
    if (options.words.empty()) {
        const int error = ForEachInputWord(output, [&](std::string_view word) { answer(lexorin::DecodeUtf8(word)); });
        if (error != 0) {
            output.Flush();
            Complain("standard input: " + std::string(std::strerror(error)));
            return 2;
        }
    }
    for (const std::string& word : options.words)
        answer(lexorin::DecodeUtf8(word));
    index.Close();
    output.Flush();
    if (const int error = output.Failed(); error != 0) {
        Complain("standard output: " + std::string(std::strerror(error)));
        return 2;
    }
    return output.Found() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    lexorin::console::Prepare();
    const std::optional<Options> parsed = ParseArguments(Arguments(argc, argv));
    if (!parsed)
        return 2;
    Options options = *parsed;
    if (options.help || options.version) {
        const std::string text = options.help ? Usage : std::string(ProgramName) + " " + LEXORIN_VERSION + "\n";
        return lexorin::console::Write(lexorin::console::Stream::Output, text) == 0 ? 0 : 2;
    }
    const std::optional<lexorin::WordClassList> classes = ClassList(options.classes);
    if (!classes)
        return 2;
    std::filesystem::path path;
    try {
        path = options.data ? *options.data : lexorin::DictionaryPath();
        if (!options.data)
            options.dataName = NameOf(path);
        return Run(options, *classes, path);
    } catch (...) {
        const std::string message = lexorin::EncodeUtf8(lexorin::ErrorBoxText(std::current_exception()));
        // An empty --data is named as it was typed, so that the message still says which file.
        const std::string name = options.data && options.dataName.empty() ? "\"\"" : options.dataName;
        Complain(name.empty() ? message : name + ": " + message);
        return 2;
    }
}
