// Benchmarks of the core on a full-size data file:
//   BM_LoadDictionary   the loader, as at every start, into a fresh table
//   BM_ReadWidenFloor   the floor it is measured against: read the file and write its bytes
//                       widened to UTF-16 into fresh memory, nothing else
//   BM_ReadWidenFloorLargePages
//                       the same into a block of whole large pages, as the table's pools are
//   BM_LookUp/...       one full scan for a common word, an absent word and the empty query
//
// The data file is the first argument left after Google Benchmark's own flags, else
// $LEXORIN_BENCH_DATA, else the file that the build's `bench_data` target writes.
#include "DataFileReader.h"
#include "Dictionary.h"
#include "LargePages.h"
#include "LookUpCore.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#ifndef LEXORIN_BENCH_DEFAULT_DATA
#define LEXORIN_BENCH_DEFAULT_DATA "en-full.dat"
#endif

namespace {

std::filesystem::path DataPath;
std::uintmax_t DataBytes = 0;

constexpr std::size_t FloorBufferSize = lexorin::DataFileReader::BufferSize;

void Fail(const std::string& what)
{
    std::fprintf(stderr, "bench_core: %s\n", what.c_str());
    std::exit(1);
}

// The thread's user and system CPU time, to tell the loader's own work from the kernel's
// (page faults on fresh memory, copying the file out of the page cache), which the floor
// pays in the same measure.
class CpuSplit {
public:
    void Start() { start_ = Now(); }
    void Stop()
    {
        const Times now = Now();
        user_ += now.user - start_.user;
        system_ += now.system - start_.system;
    }
    void Report(benchmark::State& state) const
    {
        const double iterations = double(state.iterations());
        state.counters["user_ms"] = user_ * 1e3 / iterations;
        state.counters["sys_ms"] = system_ * 1e3 / iterations;
    }

private:
    struct Times {
        double user;
        double system;
    };
    static Times Now()
    {
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
        return {seconds(usage.ru_utime), seconds(usage.ru_stime)};
    }
    Times start_{};
    double user_ = 0;
    double system_ = 0;
};

void BM_LoadDictionary(benchmark::State& state)
{
    std::int64_t lines = 0;
    CpuSplit cpu;
    for (auto _ : state) {
        cpu.Start();
        auto table = std::make_unique<lexorin::DictionaryTable>();
        lexorin::LoadDictionaryFile(DataPath, *table);
        benchmark::DoNotOptimize(table->Words.TextUnits());
        cpu.Stop();
        state.PauseTiming(); // releasing is shut-down's cost, not the start's
        lines = table->Words.Length();
        table.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(DataBytes));
    state.counters["lines"] = double(lines);
    state.counters["lines_per_s"] = benchmark::Counter(double(lines), benchmark::Counter::kIsIterationInvariantRate);
    cpu.Report(state);
}

// The least any loader must do: every byte read once through a buffer of the loader's size and
// written once as a UTF-16 unit into memory that has never been touched: plain heap memory in
// small pages (the budget's floor), or, like the table's pools, a block of whole large pages.
void ReadWiden(benchmark::State& state, bool largePages)
{
    CpuSplit cpu;
    tolvexa::FillAllocator<char16_t> largePageBlocks;
    for (auto _ : state) {
        cpu.Start();
        const int fd = ::open(DataPath.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            Fail("cannot open " + DataPath.string());
        auto* buffer = static_cast<unsigned char*>(std::malloc(FloorBufferSize));
        auto* units = largePages ? largePageBlocks.allocate(DataBytes)
                                 : static_cast<char16_t*>(std::malloc(DataBytes * sizeof(char16_t)));
        if (buffer == nullptr || units == nullptr)
            Fail("out of memory");
        std::size_t filled = 0;
        for (;;) {
            const ssize_t got = ::read(fd, buffer, FloorBufferSize);
            if (got < 0)
                Fail("read failed");
            if (got == 0)
                break;
            const auto count = std::size_t(got);
            if (filled + count > DataBytes)
                Fail("the data file grew while it was read");
            char16_t* out = units + filled;
            for (std::size_t i = 0; i < count; ++i)
                out[i] = buffer[i];
            filled += count;
        }
        ::close(fd);
        benchmark::DoNotOptimize(units);
        benchmark::ClobberMemory();
        cpu.Stop();
        state.PauseTiming();
        if (largePages)
            largePageBlocks.deallocate(units, DataBytes);
        else
            std::free(units);
        std::free(buffer);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(DataBytes));
    cpu.Report(state);
}

void BM_ReadWidenFloor(benchmark::State& state) { ReadWiden(state, false); }
void BM_ReadWidenFloorLargePages(benchmark::State& state) { ReadWiden(state, true); }

const lexorin::DictionaryTable& LoadedTable()
{
    static const auto table = [] {
        auto loaded = std::make_unique<lexorin::DictionaryTable>();
        lexorin::LoadDictionaryFile(DataPath, *loaded);
        return loaded;
    }();
    return *table;
}

void BM_LookUp(benchmark::State& state, std::u16string_view query, bool caseSensitive)
{
    const lexorin::DictionaryTable& table = LoadedTable();
    const lexorin::WordClassList classes = lexorin::StandardWordClasses(true);
    std::size_t results = 0;
    for (auto _ : state) {
        auto lines = lexorin::LookUpLines(query, caseSensitive, classes, table);
        results = lines.size();
        benchmark::DoNotOptimize(lines.data());
    }
    const double slots = double(table.Words.Length());
    state.counters["results"] = double(results);
    state.counters["slots"] = slots;
    state.counters["slots_per_s"] = benchmark::Counter(slots, benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

BENCHMARK(BM_LoadDictionary)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadWidenFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadWidenFloorLargePages)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_LookUp, common_word_case_sensitive, u"run", true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LookUp, common_word_ignore_case, u"run", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LookUp, absent_word, u"zzzzqx", true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LookUp, empty_query, u"", true)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // glibc raises its mmap threshold after the first large free, after which the next load's
    // columns would come from pages that an earlier iteration already touched. Pinning the
    // threshold keeps every iteration on fresh pages, as the single load at start is.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);

    benchmark::Initialize(&argc, argv);
    if (argc > 2)
        Fail("usage: lexorin-bench [benchmark flags] [DATA_FILE]");
    if (argc == 2)
        DataPath = argv[1];
    else if (const char* fromEnvironment = std::getenv("LEXORIN_BENCH_DATA"); fromEnvironment && *fromEnvironment)
        DataPath = fromEnvironment;
    else
        DataPath = LEXORIN_BENCH_DEFAULT_DATA;

    std::error_code error;
    DataBytes = std::filesystem::file_size(DataPath, error);
    if (error)
        Fail(DataPath.string() + ": " + error.message() + " (build the bench_data target first)");

    benchmark::AddCustomContext("data_file", DataPath.string());
    benchmark::AddCustomContext("data_bytes", std::to_string(DataBytes));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
