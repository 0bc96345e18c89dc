// lexorin-loadmem: loads a data file once, the way the program does at start, and reports the
// process's peak resident memory against the budget of 2.2 x the file's bytes + 16 MiB.
// Exits with 1 when the peak is over the budget, 2 on bad usage or a failed load.
#include "Dictionary.h"
#include "ErrorBoxText.h"
#include "Utf8.h"

#include <sys/resource.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: lexorin-loadmem DATA_FILE\n", stderr);
        return 2;
    }
    const std::filesystem::path path = argv[1];
    std::error_code error;
    const std::uintmax_t fileBytes = std::filesystem::file_size(path, error);
    if (error) {
        std::fprintf(stderr, "lexorin-loadmem: %s: %s\n", argv[1], error.message().c_str());
        return 2;
    }

    lexorin::DictionaryTable table;
    try {
        lexorin::LoadDictionaryFile(path, table);
    } catch (...) {
        std::fprintf(stderr, "lexorin-loadmem: %s\n",
                     lexorin::EncodeUtf8(lexorin::ErrorBoxText(std::current_exception())).c_str());
        return 2;
    }

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const std::uintmax_t peak = std::uintmax_t(usage.ru_maxrss) * 1024; // Linux counts KiB
    const std::uintmax_t budget = fileBytes * 22 / 10 + 16 * 1024 * 1024;
    const std::size_t textUnits =
        table.Words.TextUnits() + table.WordClasses.TextUnits() + table.Definitions.TextUnits();
    std::printf("file_bytes %ju\ntext_units %zu\npeak_rss_bytes %ju\nbudget_bytes %ju\npeak_over_file %.3f\n"
                "within_budget %s\n",
                fileBytes, textUnits, peak, budget, double(peak) / double(fileBytes), peak <= budget ? "yes" : "no");
    return peak <= budget ? 0 : 1;
}
