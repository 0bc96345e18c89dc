// lexorin-lookupcount: loads a data file, then runs each benchmark query N times, each batch
// between callgrind client requests, so that `valgrind --tool=callgrind --instr-atstart=no`
// counts the instructions of the look-ups alone, one dump per query ("lookup:NAME").
// Outside valgrind the requests do nothing and the program just runs the look-ups.
#include "Dictionary.h"
#include "ErrorBoxText.h"
#include "LookUpCore.h"
#include "Utf8.h"

#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

namespace {

struct Query {
    const char* name;
    std::u16string_view text;
    bool caseSensitive;
};

constexpr Query Queries[] = {
    {"common_word_case_sensitive", u"run", true},
    {"common_word_ignore_case", u"run", false},
    {"absent_word", u"zzzzqx", true},
    {"empty_query", u"", true},
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fputs("usage: lexorin-lookupcount DATA_FILE [LOOKUPS_PER_QUERY]\n", stderr);
        return 2;
    }
    const int repeats = argc == 3 ? std::atoi(argv[2]) : 10;
    if (repeats <= 0) {
        std::fputs("lexorin-lookupcount: LOOKUPS_PER_QUERY must be positive\n", stderr);
        return 2;
    }
    lexorin::DictionaryTable table;
    try {
        lexorin::LoadDictionaryFile(argv[1], table);
    } catch (...) {
        std::fprintf(stderr, "lexorin-lookupcount: %s\n",
                     lexorin::EncodeUtf8(lexorin::ErrorBoxText(std::current_exception())).c_str());
        return 2;
    }
    const lexorin::WordClassList classes = lexorin::StandardWordClasses(true);

    CALLGRIND_START_INSTRUMENTATION;
    for (const Query& query : Queries) {
        std::size_t results = 0;
        CALLGRIND_ZERO_STATS;
        for (int i = 0; i < repeats; ++i)
            results += lexorin::LookUpLines(query.text, query.caseSensitive, classes, table).size();
        // A named string: the request macro reads its argument after the statement that
        // evaluates it, which would already have destroyed a temporary.
        const std::string dumpName = std::string("lookup:") + query.name;
        CALLGRIND_DUMP_STATS_AT(dumpName.c_str());
        std::printf("%s results %zu\n", query.name, results / std::size_t(repeats));
    }
    CALLGRIND_STOP_INSTRUMENTATION;
    std::printf("slots %d\nlookups_per_query %d\n", table.Words.Length(), repeats);
    return 0;
}
