// Data files that a careful editor would never save: too many lines, one enormous line, nothing
// but control bytes, every kind of broken UTF-8, files that change while they are read, and
// names that are not regular files. The loader must take each without a crash, a hang or a
// wrong table, and close what it opened.
#include "DataFileReader.h"
#include "Dictionary.h"
#include "ErrorBoxText.h"
#include "Exceptions.h"
#include "PlatformFile.h"
#include "TempDir.h"
#include "Utf8.h"

#include <gtest/gtest.h>

#include <iterator>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;
using lexorin::DictionaryCapacity;
using lexorin::DictionaryTable;
using lexorin::testing::TempDir;

// ---- helpers -------------------------------------------------------------------------------

void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

struct Entry {
    std::int32_t slot;
    std::u16string word, wordClass, definition;
};

// The table has all its slots, the listed entries stand in their slots, every other slot is
// empty in all three columns.
void ExpectTable(const DictionaryTable& table, const std::vector<Entry>& entries)
{
    ASSERT_EQ(table.Words.Length(), DictionaryCapacity);
    ASSERT_EQ(table.WordClasses.Length(), DictionaryCapacity);
    ASSERT_EQ(table.Definitions.Length(), DictionaryCapacity);
    std::vector<bool> listed(std::size_t(DictionaryCapacity), false);
    for (const Entry& entry : entries) {
        listed[std::size_t(entry.slot)] = true;
        EXPECT_EQ(table.Words[entry.slot], entry.word) << "slot " << entry.slot;
        EXPECT_EQ(table.WordClasses[entry.slot], entry.wordClass) << "slot " << entry.slot;
        EXPECT_EQ(table.Definitions[entry.slot], entry.definition) << "slot " << entry.slot;
    }
    int unexpected = 0;
    for (std::int32_t slot = 0; slot < DictionaryCapacity && unexpected < 5; ++slot) {
        if (listed[std::size_t(slot)])
            continue;
        const bool empty = table.Words.ElementLength(slot) == 0 && table.WordClasses.ElementLength(slot) == 0 &&
                           table.Definitions.ElementLength(slot) == 0;
        if (!empty) {
            ++unexpected;
            ADD_FAILURE() << "slot " << slot << " should be empty";
        }
    }
}

// Open descriptors of this process, to see that every load closes what it opened.
std::optional<std::size_t> OpenDescriptors()
{
#ifdef __linux__
    std::error_code error;
    fs::directory_iterator entries("/proc/self/fd", error);
    if (error)
        return std::nullopt;
    return std::size_t(std::distance(entries, fs::directory_iterator()));
#else
    return std::nullopt;
#endif
}

struct LoadResult {
    std::exception_ptr error;
    std::int32_t Code() const
    {
        try {
            if (error)
                std::rethrow_exception(error);
        } catch (const lexorin::EInOutError& io) {
            return io.ErrorCode;
        } catch (...) {
        }
        return -1;
    }
    bool TooManyLines() const
    {
        try {
            if (error)
                std::rethrow_exception(error);
        } catch (const lexorin::ETooManyLines&) {
            return true;
        } catch (...) {
        }
        return false;
    }
};

// Runs the load of one file; a load that leaves a descriptor open fails the test.
LoadResult Load(const fs::path& path, DictionaryTable& table)
{
    const auto before = OpenDescriptors();
    LoadResult result;
    try {
        lexorin::LoadDictionaryFile(path, table);
    } catch (...) {
        result.error = std::current_exception();
    }
    EXPECT_EQ(OpenDescriptors(), before) << "the load left a file open";
    return result;
}

#ifndef _WIN32
// Ends the whole test program when `action` has not returned in time: a hang must show as a
// failure, not as a CI job that never ends.
void WithinSeconds(int seconds, const std::string& what, const std::function<void()>& action)
{
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (!finished.wait_for(lock, std::chrono::seconds(seconds), [&] { return done; })) {
            std::fprintf(stderr, "FAILED: %s did not return within %d s\n", what.c_str(), seconds);
            std::fflush(stderr);
            std::_Exit(1);
        }
    });
    action();
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    finished.notify_one();
    watchdog.join();
}
#endif

std::string Repeat(const std::string& piece, std::size_t times)
{
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

std::u16string Ascii16(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// ---- more lines than slots -----------------------------------------------------------------

std::string NumberedLines(std::int32_t count)
{
    std::string text;
    text.reserve(std::size_t(count) * 24);
    for (std::int32_t k = 0; k < count; ++k) {
        const std::string n = std::to_string(k);
        text.append("w").append(n).append("\tNoun\td").append(n).append("\n");
    }
    return text;
}

std::vector<Entry> NumberedEntries(std::int32_t count)
{
    std::vector<Entry> entries;
    entries.reserve(std::size_t(count));
    for (std::int32_t k = 0; k < count; ++k) {
        const std::string n = std::to_string(k);
        entries.push_back({k, Ascii16("w" + n), u"Noun", Ascii16("d" + n)});
    }
    return entries;
}

struct CapacityCase {
    const char* name;
    std::string tail; // what follows DictionaryCapacity complete lines
    bool tooMany;
};
std::ostream& operator<<(std::ostream& out, const CapacityCase& row) { return out << row.name; }

class CapacityTest : public testing::TestWithParam<CapacityCase> {};

TEST_P(CapacityTest, KeepsTheFirstCapacityLinesAndReportsMore)
{
    static const std::string full = NumberedLines(DictionaryCapacity);
    static const std::vector<Entry> entries = NumberedEntries(DictionaryCapacity);
    TempDir dir;
    WriteBytes(dir.DataFile(), full + GetParam().tail);
    DictionaryTable table;
    const LoadResult result = Load(dir.DataFile(), table);
    EXPECT_EQ(result.TooManyLines(), GetParam().tooMany);
    if (!GetParam().tooMany) {
        EXPECT_FALSE(result.error);
    }
    ExpectTable(table, entries);
}

INSTANTIATE_TEST_SUITE_P(HostileFiles, CapacityTest,
                         testing::Values(CapacityCase{"Exactly", "", false},
                                         CapacityCase{"EndMarkThenMore", "\x1A" "more\tNoun\tx\n", false},
                                         CapacityCase{"OneMoreLineOfOnlyCR", "\r", true},
                                         CapacityCase{"OneMoreEntry", "over\tNoun\td\n", true},
                                         CapacityCase{"OneMoreLineWithoutLF", "x", true},
                                         CapacityCase{"OneMoreEmptyLine", "\n", true},
                                         CapacityCase{"ThousandMoreEntries", NumberedLines(1000), true}),
                         [](const auto& row) { return std::string(row.param.name); });

// ---- one enormous line ---------------------------------------------------------------------

// 100 MB in one definition, of a pattern whose period (997 bytes) is prime to the reader's
// buffer size, so that characters of two, three and four bytes straddle every buffer boundary
// at every offset.
TEST(HostileFiles, HundredMegabyteLine)
{
    std::string period;
    std::u16string periodUnits;
    while (period.size() < 997 - 10) {
        period += "ab\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80 ";
        periodUnits += u"ab\u00E9\u20AC\U0001F600 ";
    }
    while (period.size() < 997) {
        period += "z";
        periodUnits += u"z";
    }
    ASSERT_EQ(period.size(), 997u);
    const std::size_t periods = 100'000'000 / period.size() + 1;

    TempDir dir;
    {
        std::ofstream out(dir.DataFile(), std::ios::binary);
        out << "big\tNoun\t";
        for (std::size_t i = 0; i < periods; ++i)
            out.write(period.data(), std::streamsize(period.size()));
        out << "\r\nafter\tVerb\tx";
        ASSERT_TRUE(out.good());
    }
    ASSERT_GT(fs::file_size(dir.DataFile()), 100'000'000u);

    DictionaryTable table;
    const LoadResult result = Load(dir.DataFile(), table);
    ASSERT_FALSE(result.error);
    EXPECT_EQ(table.Words[0], u"big");
    EXPECT_EQ(table.WordClasses[0], u"Noun");
    // The period holds units past U+00FF, so the definition is stored as UTF-16.
    ASSERT_FALSE(table.Definitions[0].IsOneByte());
    const std::u16string_view definition(table.Definitions[0].Utf16Units(), table.Definitions[0].size());
    ASSERT_EQ(definition.size(), periods * periodUnits.size());
    std::size_t wrongPeriods = 0;
    for (std::size_t i = 0; i < periods; ++i)
        wrongPeriods += definition.substr(i * periodUnits.size(), periodUnits.size()) != periodUnits;
    EXPECT_EQ(wrongPeriods, 0u);
    EXPECT_EQ(table.Words[1], u"after");
    EXPECT_EQ(table.Definitions[1], u"x");
    EXPECT_EQ(table.Words.ElementLength(2), 0);
}

// ---- files of control bytes ----------------------------------------------------------------

struct BytesCase {
    const char* name;
    std::string bytes;
    std::vector<Entry> entries;
};
std::ostream& operator<<(std::ostream& out, const BytesCase& row) { return out << row.name; }

class ControlBytesTest : public testing::TestWithParam<BytesCase> {};

TEST_P(ControlBytesTest, LoadsByTheLineRules)
{
    TempDir dir;
    WriteBytes(dir.DataFile(), GetParam().bytes);
    DictionaryTable table;
    const LoadResult result = Load(dir.DataFile(), table);
    EXPECT_FALSE(result.error);
    ExpectTable(table, GetParam().entries);
}

constexpr std::size_t PastOneBuffer = lexorin::DataFileReader::BufferSize + 1000;

INSTANTIATE_TEST_SUITE_P(
    HostileFiles, ControlBytesTest,
    testing::Values(
        BytesCase{"OnlyCR", std::string(PastOneBuffer, '\r'), {}},
        BytesCase{"ManyCRThenEntry", std::string(PastOneBuffer, '\r') + "\na\tb\tc", {{1, u"a", u"b", u"c"}}},
        BytesCase{"CRBetweenEveryByte", "\ra\r\t\rb\r\t\rc\r\n\r\rd\r\te\r\tf\r", {{0, u"a", u"b", u"c"}, {1, u"d", u"e", u"f"}}},
        BytesCase{"OnlyEndMarks", std::string(PastOneBuffer, '\x1A'), {}},
        BytesCase{"EndMarkFirst", "\x1A" "a\tb\tc\n", {}},
        BytesCase{"OnlyTabs", std::string(PastOneBuffer, '\t'), {}},
        BytesCase{"ManyTabsThenEntry", std::string(PastOneBuffer, '\t') + "\na\tb\tc\n", {{1, u"a", u"b", u"c"}}},
        // A line of exactly two TABs is an entry of three empty fields: it looks like no entry.
        BytesCase{"TwoTabLines", Repeat("\t\t\n", 1000) + "a\tb\tc", {{1000, u"a", u"b", u"c"}}},
        BytesCase{"OnlyLF", std::string(PastOneBuffer, '\n') + "a\tb\tc", {{std::int32_t(PastOneBuffer), u"a", u"b", u"c"}}},
        BytesCase{"OnlyNUL", std::string(PastOneBuffer, '\0'), {}},
        BytesCase{"NULInEveryField", std::string("\0a\0\t\0b\t\0\n", 9), {{0, std::u16string(u"\0a\0", 3), std::u16string(u"\0b", 2), std::u16string(1, u'\0')}}},
        BytesCase{"NULInsideACharacter", std::string("x\t\xE2\0\x82\0\xAC\tz", 9),
                  {{0, u"x", std::u16string(u"\uFFFD\0\uFFFD\0\uFFFD", 5), u"z"}}},
        BytesCase{"NULRunAcrossBuffers", "a\t" + std::string(PastOneBuffer, '\0') + "\tz",
                  {{0, u"a", std::u16string(PastOneBuffer, u'\0'), u"z"}}}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- every shape of UTF-8, well-formed and broken ------------------------------------------

// What a case goes through: every case but the CR ones goes straight to the decoder, at every
// offset in ASCII text; a few go through a whole load in each of the seven placements below,
// for where the end of a sequence meets a line end, a field end or a buffer boundary.
enum class Through { Decoder, DecoderAndLoad, Load };

struct Utf8Case {
    const char* name;
    std::string bytes;
    std::u16string units;
    Through through = Through::Decoder;
};
std::ostream& operator<<(std::ostream& out, const Utf8Case& row) { return out << row.name; }

const Utf8Case utf8Cases[] = {
    // well-formed, so that nothing valid is refused
    {"Ascii", "plain", u"plain"},
    {"TwoThreeFourBytes", "\xC3\xA9\xE2\x80\x93\xF0\x9F\x98\x80", u"\u00E9\u2013\U0001F600"},
    {"U0080", "\xC2\x80", u"\u0080"},
    {"UD7FF", "\xED\x9F\xBF", u"\uD7FF"},
    {"UE000", "\xEE\x80\x80", u"\uE000"},
    {"UFFFF", "\xEF\xBF\xBF", u"\uFFFF"},
    {"U10000", "\xF0\x90\x80\x80", u"\U00010000", Through::DecoderAndLoad},
    {"U10FFFF", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
    // lone continuation bytes: one each
    {"Continuation80", "\x80", u"\uFFFD"},
    {"ContinuationBF", "\xBF", u"\uFFFD"},
    {"ContinuationRun", "\x80\x81\xBF", u"\uFFFD\uFFFD\uFFFD", Through::DecoderAndLoad},
    {"ContinuationAfterCharacter", "\xC3\xA9\xA9", u"\u00E9\uFFFD"},
    // truncated sequences: one for the whole truncated start
    {"TruncatedTwoByte", "\xC3", u"\uFFFD"},
    {"TruncatedThreeByteAfterOne", "\xE2", u"\uFFFD"},
    {"TruncatedThreeByteAfterTwo", "\xE2\x82", u"\uFFFD"},
    {"TruncatedFourByteAfterOne", "\xF0", u"\uFFFD"},
    {"TruncatedFourByteAfterTwo", "\xF0\x9F", u"\uFFFD"},
    {"TruncatedFourByteAfterThree", "\xF0\x9F\x98", u"\uFFFD", Through::DecoderAndLoad},
    {"TruncatedThenAscii", "\xE2\x82" "A", u"\uFFFD" "A"},
    {"TruncatedThenLead", "\xE2\x82\xC3\xA9", u"\uFFFD\u00E9", Through::DecoderAndLoad},
    {"TwoTruncated", "\xF0\x9F\x98\xF0\x9F\x98", u"\uFFFD\uFFFD"},
    // the byte that breaks a sequence starts afresh, whatever it is
    {"BrokenSequenceRestartsAtTheBreakingByte", "\xE2\x80" "a\xE2\xC3\xA9", u"\uFFFD" "a\uFFFD\u00E9"},
    // overlong forms: the lead cannot start a well-formed character, so each byte counts
    {"OverlongC0", "\xC0\x80", u"\uFFFD\uFFFD"},
    {"OverlongC1", "\xC1\xBF", u"\uFFFD\uFFFD"},
    {"OverlongSlash", "\xC0\xAF", u"\uFFFD\uFFFD"},
    {"OverlongThreeByte", "\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},
    {"OverlongThreeByteSlash", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
    {"OverlongThreeByteHighest", "\xE0\x9F\xBF", u"\uFFFD\uFFFD\uFFFD"},
    {"OverlongFourByte", "\xF0\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"OverlongFourByteHighest", "\xF0\x8F\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    // encoded surrogates
    {"SurrogateD800", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
    {"SurrogateDFFF", "\xED\xBF\xBF", u"\uFFFD\uFFFD\uFFFD"},
    {"SurrogatePairCesu", "\xED\xA0\xBD\xED\xB8\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
    // above U+10FFFF
    {"Above10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"LeadF5", "\xF5\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"LeadF7", "\xF7\xBF\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"FiveByteForm", "\xF8\x88\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"SixByteForm", "\xFC\x84\x80\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
    // bytes that never occur in UTF-8
    {"FE", "\xFE", u"\uFFFD"},
    {"FF", "\xFF", u"\uFFFD"},
    {"FEFEFFFF", "\xFE\xFE\xFF\xFF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    // The example of the Unicode Standard's table 3-8 (its U+FFFD practice).
    {"UnicodeTable3_8", "a\xF1\x80\x80\xE1\x80\xC2" "b\x80" "c\x80\xBF" "d",
     u"a\uFFFD\uFFFD\uFFFD" "b\uFFFD" "c\uFFFD\uFFFD" "d", Through::DecoderAndLoad},
    // CR goes before decoding: a CR inside a character joins its bytes.
    {"CRInsideCharacter", "\xC3\r\xA9", u"\u00E9", Through::Load},
    {"CRInsideFourByte", "\xF0\x9F\r\r\x98\r\x80", u"\U0001F600", Through::Load},
};

std::vector<Utf8Case> Utf8CasesThrough(Through way)
{
    std::vector<Utf8Case> cases;
    for (const Utf8Case& c : utf8Cases) {
        if (c.through == Through::DecoderAndLoad || c.through == way)
            cases.push_back(c);
    }
    return cases;
}

// n ASCII letters, each unlike its neighbours, so that a unit written one place off shows.
std::string Letters(std::size_t n, char first)
{
    std::string letters;
    for (std::size_t k = 0; k < n; ++k)
        letters += char(first + char(k % 26));
    return letters;
}

class Utf8Decoding : public testing::TestWithParam<Utf8Case> {};

// 0 to 33 ASCII bytes before and after the case: every alignment to the decoder's steps of 8
// and 16 bytes, inputs shorter and longer than one step, and every distance from the end.
TEST_P(Utf8Decoding, OneReplacementPerMaximalSubpartAtEveryOffset)
{
    const Utf8Case& c = GetParam();
    for (std::size_t before = 0; before < 34; ++before) {
        for (std::size_t after = 0; after < 34; ++after) {
            const std::string bytes = Letters(before, 'a') + c.bytes + Letters(after, 'A');
            ASSERT_EQ(lexorin::DecodeUtf8(bytes), Ascii16(Letters(before, 'a')) + c.units + Ascii16(Letters(after, 'A')))
                << before << " bytes before, " << after << " after";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(HostileFiles, Utf8Decoding, testing::ValuesIn(Utf8CasesThrough(Through::Decoder)),
                         [](const auto& row) { return std::string(row.param.name); });

// Where in a line the bytes stand: each place ends them differently (LF, end of file, CR LF,
// TAB, a buffer refill in the middle).
struct Placement {
    const char* name;
    std::function<std::string(const std::string&)> file;
    std::function<lexorin::TextView(const DictionaryTable&)> field;
    std::u16string prefix; // what the field holds before the bytes
};

// "w\tc\t" and this many bytes leave one byte of the buffer for the bytes under test.
constexpr std::size_t BoundaryPad = lexorin::DataFileReader::BufferSize - 5;

std::vector<Placement> Placements()
{
    return {
        {"DefinitionBeforeLF", [](const std::string& b) { return "w\tc\t" + b + "\n"; },
         [](const DictionaryTable& t) { return t.Definitions[0]; }, u""},
        {"DefinitionAtEndOfFile", [](const std::string& b) { return "w\tc\t" + b; },
         [](const DictionaryTable& t) { return t.Definitions[0]; }, u""},
        {"DefinitionBeforeCRLF", [](const std::string& b) { return "w\tc\t" + b + "\r\n"; },
         [](const DictionaryTable& t) { return t.Definitions[0]; }, u""},
        {"DefinitionBeforeEndMark", [](const std::string& b) { return "w\tc\t" + b + "\x1A\x80\x80"; },
         [](const DictionaryTable& t) { return t.Definitions[0]; }, u""},
        {"HeadwordBeforeTab", [](const std::string& b) { return b + "\tc\td\n"; },
         [](const DictionaryTable& t) { return t.Words[0]; }, u""},
        {"ClassBetweenTabs", [](const std::string& b) { return "w\t" + b + "\td\n"; },
         [](const DictionaryTable& t) { return t.WordClasses[0]; }, u""},
        {"AcrossBufferBoundary", [](const std::string& b) { return "w\tc\t" + std::string(BoundaryPad, 'p') + b + "\n"; },
         [](const DictionaryTable& t) { return t.Definitions[0]; }, std::u16string(BoundaryPad, u'p')},
    };
}

class BrokenUtf8Test : public testing::TestWithParam<Utf8Case> {};

TEST_P(BrokenUtf8Test, DecodesToOneReplacementPerMaximalSubpart)
{
    for (const Placement& place : Placements()) {
        SCOPED_TRACE(place.name);
        TempDir dir;
        WriteBytes(dir.DataFile(), place.file(GetParam().bytes));
        DictionaryTable table;
        const LoadResult result = Load(dir.DataFile(), table);
        ASSERT_FALSE(result.error);
        EXPECT_EQ(place.field(table), place.prefix + GetParam().units);
        EXPECT_EQ(table.Words.ElementLength(1), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(HostileFiles, BrokenUtf8Test, testing::ValuesIn(Utf8CasesThrough(Through::Load)),
                         [](const auto& row) { return std::string(row.param.name); });

// A sequence cut by LF, by TAB or by the end mark is two pieces: the bytes after the cut start
// afresh on the next line or in the next field, or are not read at all.
TEST(HostileFiles, SequenceCutByLineOrFieldEnd)
{
    TempDir dir;
    WriteBytes(dir.DataFile(), "w\tc\t\xE2\x82\n\xAC\tc\td\n\xF0\x9F\t\x98\x80\td\nw\tc\t\xE2\x1A\x82\xAC");
    DictionaryTable table;
    const LoadResult result = Load(dir.DataFile(), table);
    ASSERT_FALSE(result.error);
    ExpectTable(table, {{0, u"w", u"c", u"\uFFFD"},
                        {1, u"\uFFFD", u"c", u"d"},
                        {2, u"\uFFFD", u"\uFFFD\uFFFD", u"d"},
                        {3, u"w", u"c", u"\uFFFD"}});
}

// ---- files that change while they are read --------------------------------------------------

#ifndef _WIN32
// Reads a real file and, right after its first read, cuts the file to a new size (or grows it)
// through a descriptor of its own, as another program would.
class ChangingFile final : public lexorin::ByteSource {
public:
    ChangingFile(const fs::path& path, std::function<void(int fd)> change) : change_(std::move(change))
    {
        EXPECT_EQ(file_.Open(path), 0);
        other_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        EXPECT_GE(other_, 0);
    }
    ~ChangingFile() override { ::close(other_); }

    std::int32_t Read(void* buffer, std::size_t size, std::size_t& got) override
    {
        const std::int32_t code = file_.Read(buffer, size, got);
        if (reads_++ == 0) {
            firstRead = got;
            change_(other_);
        }
        return code;
    }
    std::int32_t Close() override { return file_.Close(); }

    std::size_t firstRead = 0;

private:
    lexorin::platform::ReadOnlyFile file_;
    std::function<void(int)> change_;
    int other_ = -1;
    int reads_ = 0;
};

struct ChangeCase {
    const char* name;
    std::function<void(int fd)> change;
    // The bytes the loader must end up having seen, from the original bytes and the first read.
    std::function<std::string(const std::string& original, std::size_t firstRead)> seen;
};
std::ostream& operator<<(std::ostream& out, const ChangeCase& row) { return out << row.name; }

class ChangingFileTest : public testing::TestWithParam<ChangeCase> {};

TEST_P(ChangingFileTest, LoadsWhatTheReadsDelivered)
{
    // Lines of varying length, so that the cuts fall inside lines.
    std::string original;
    for (int k = 0; original.size() < 3 * lexorin::DataFileReader::BufferSize; ++k)
        original += "w" + std::to_string(k) + "\tNoun\t" + std::string(std::size_t(k % 97), 'd') + "\n";

    TempDir dir;
    WriteBytes(dir.DataFile(), original);
    DictionaryTable changed;
    changed.Words.ResetEmpty(DictionaryCapacity);
    changed.WordClasses.ResetEmpty(DictionaryCapacity);
    changed.Definitions.ResetEmpty(DictionaryCapacity);
    ChangingFile source(dir.DataFile(), GetParam().change);
    ASSERT_NO_THROW(lexorin::ReadDictionary(source, changed));
    ASSERT_GT(source.firstRead, 0u);

    // The same table must come from a file that simply holds what the reads delivered.
    const fs::path plain = dir.Path() / "plain.dat";
    WriteBytes(plain, GetParam().seen(original, source.firstRead));
    DictionaryTable expected;
    ASSERT_FALSE(Load(plain, expected).error);
    for (std::int32_t slot = 0; slot < DictionaryCapacity; ++slot) {
        ASSERT_EQ(changed.Words[slot], expected.Words[slot]) << "slot " << slot;
        ASSERT_EQ(changed.WordClasses[slot], expected.WordClasses[slot]) << "slot " << slot;
        ASSERT_EQ(changed.Definitions[slot], expected.Definitions[slot]) << "slot " << slot;
    }
}

constexpr off_t TruncatedSize = off_t(lexorin::DataFileReader::BufferSize + 4321);

INSTANTIATE_TEST_SUITE_P(
    HostileFiles, ChangingFileTest,
    testing::Values(
        ChangeCase{"ShrinksAheadOfTheReader", [](int fd) { ASSERT_EQ(::ftruncate(fd, TruncatedSize), 0); },
                   [](const std::string& original, std::size_t) { return original.substr(0, std::size_t(TruncatedSize)); }},
        ChangeCase{"ShrinksBehindTheReader", [](int fd) { ASSERT_EQ(::ftruncate(fd, 1000), 0); },
                   [](const std::string& original, std::size_t firstRead) { return original.substr(0, firstRead); }},
        ChangeCase{"EmptiedAfterFirstRead", [](int fd) { ASSERT_EQ(::ftruncate(fd, 0), 0); },
                   [](const std::string& original, std::size_t firstRead) { return original.substr(0, firstRead); }},
        ChangeCase{"GrowsWhileRead",
                   [](int fd) {
                       const std::string more = Repeat("more\tVerb\tgrown\n", 50000);
                       ASSERT_GT(::lseek(fd, 0, SEEK_END), 0);
                       ASSERT_EQ(::write(fd, more.data(), more.size()), ssize_t(more.size()));
                   },
                   [](const std::string& original, std::size_t) { return original + Repeat("more\tVerb\tgrown\n", 50000); }}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- names that are not regular files -------------------------------------------------------

struct SpecialCase {
    const char* name;
    // Makes dir/en.dat into the special file; returns a descriptor to close afterwards, or -1.
    std::function<int(const fs::path& dataFile)> make;
};
std::ostream& operator<<(std::ostream& out, const SpecialCase& row) { return out << row.name; }

class SpecialFileTest : public testing::TestWithParam<SpecialCase> {};

TEST_P(SpecialFileTest, IsRefusedAsAccessDeniedWithoutWaiting)
{
    TempDir dir;
    const int held = GetParam().make(dir.DataFile());
    DictionaryTable table;
    LoadResult result;
    WithinSeconds(20, std::string("loading ") + GetParam().name, [&] { result = Load(dir.DataFile(), table); });
    if (held >= 0)
        ::close(held);
    EXPECT_EQ(result.Code(), 5);
    ExpectTable(table, {});
}

int MakeFifo(const fs::path& path)
{
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    return -1;
}

int Symlink(const char* target, const fs::path& path)
{
    fs::create_symlink(target, path);
    return -1;
}

INSTANTIATE_TEST_SUITE_P(
    HostileFiles, SpecialFileTest,
    testing::Values(
        SpecialCase{"FifoWithoutWriter", MakeFifo},
        // A writer that never writes: a blocking read would wait for ever.
        SpecialCase{"FifoWithIdleWriter",
                    [](const fs::path& path) {
                        MakeFifo(path);
                        const int writer = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
                        EXPECT_GE(writer, 0);
                        return writer;
                    }},
        SpecialCase{"DevNull", [](const fs::path& path) { return Symlink("/dev/null", path); }},
        // Endless content: a loader that read it would never finish.
        SpecialCase{"DevZero", [](const fs::path& path) { return Symlink("/dev/zero", path); }},
        SpecialCase{"DevUrandom", [](const fs::path& path) { return Symlink("/dev/urandom", path); }},
        SpecialCase{"Directory",
                    [](const fs::path& path) {
                        fs::create_directory(path);
                        return -1;
                    }},
        // open() fails on a socket with ENXIO, which is refused as access denied too, not
        // reported as "I/O error 21".
        SpecialCase{"UnixSocket",
                    [](const fs::path& path) {
                        const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
                        sockaddr_un address{};
                        address.sun_family = AF_UNIX;
                        const std::string name = path.string();
                        EXPECT_LT(name.size(), sizeof address.sun_path);
                        name.copy(address.sun_path, sizeof address.sun_path - 1);
                        EXPECT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
                        EXPECT_EQ(::listen(listener, 1), 0);
                        return listener;
                    }}),
    [](const auto& row) { return std::string(row.param.name); });

#if defined(__SANITIZE_ADDRESS__)
#define LEXORIN_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LEXORIN_UNDER_ASAN 1
#endif
#if __has_feature(thread_sanitizer)
#define LEXORIN_UNDER_TSAN 1
#endif
#endif

// A file whose size claims 64 GiB but whose content ends at its first byte: the loader sizes its
// text pools from the file size as a hint only, and must neither fail nor read the whole file.
// The reservation cannot be had on this machine, so the loader falls back to growing pools.
TEST(HostileFiles, SparseFileWithFarLargerSizeThanContent)
{
#ifdef LEXORIN_UNDER_ASAN
    GTEST_SKIP() << "ASan's operator new ends the process instead of throwing std::bad_alloc";
#endif
#ifdef LEXORIN_UNDER_TSAN
    GTEST_SKIP() << "TSan's operator new ends the process instead of throwing std::bad_alloc";
#endif
    TempDir dir;
    WriteBytes(dir.DataFile(), "a\tb\tc\n\x1A");
    std::error_code error;
    fs::resize_file(dir.DataFile(), std::uintmax_t(64) << 30, error);
    if (error)
        GTEST_SKIP() << "no sparse files here: " << error.message();
    DictionaryTable table;
    LoadResult result;
    WithinSeconds(20, "loading a sparse file", [&] { result = Load(dir.DataFile(), table); });
    EXPECT_FALSE(result.error);
    ExpectTable(table, {{0, u"a", u"b", u"c"}});
}
#endif // !_WIN32

// ---- the Windows file rules ----------------------------------------------------------------

#ifdef _WIN32
HANDLE OpenForWriting(const fs::path& path, DWORD share)
{
    return ::CreateFileW(path.c_str(), GENERIC_WRITE, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Another program holding the file open with write access keeps the loader out with the
// sharing violation, whatever sharing that program itself grants.
TEST(WindowsFiles, FileOpenForWritingElsewhereIsASharingViolation)
{
    for (const DWORD share : {DWORD(0), DWORD(FILE_SHARE_READ), DWORD(FILE_SHARE_READ | FILE_SHARE_WRITE)}) {
        SCOPED_TRACE(share);
        TempDir dir;
        WriteBytes(dir.DataFile(), "apple\tNoun\ta fruit\n");
        const HANDLE writer = OpenForWriting(dir.DataFile(), share);
        ASSERT_NE(writer, INVALID_HANDLE_VALUE);
        DictionaryTable table;
        const LoadResult result = Load(dir.DataFile(), table);
        ::CloseHandle(writer);
        EXPECT_EQ(result.Code(), 32);
        ASSERT_TRUE(result.error);
        EXPECT_EQ(lexorin::ErrorBoxText(result.error), u"I/O error 32.");
        ExpectTable(table, {});
    }
}

// While the loader holds the file, others may read it but not open it for writing.
TEST(WindowsFiles, LoaderSharesReadAccessOnly)
{
    TempDir dir;
    WriteBytes(dir.DataFile(), "apple\tNoun\ta fruit\n");
    lexorin::platform::ReadOnlyFile file;
    ASSERT_EQ(file.Open(dir.DataFile()), 0);

    const HANDLE writer = OpenForWriting(dir.DataFile(), FILE_SHARE_READ | FILE_SHARE_WRITE);
    const DWORD writeError = ::GetLastError();
    EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
    EXPECT_EQ(writeError, DWORD(ERROR_SHARING_VIOLATION));
    if (writer != INVALID_HANDLE_VALUE)
        ::CloseHandle(writer);

    const HANDLE reader = ::CreateFileW(dir.DataFile().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(reader, INVALID_HANDLE_VALUE);
    if (reader != INVALID_HANDLE_VALUE)
        ::CloseHandle(reader);
    EXPECT_EQ(file.Close(), 0);
}

// The executable's directory as GetModuleFileNameW gives it, up to its last backslash.
TEST(WindowsFiles, DataFileLiesBesideTheExecutable)
{
    std::wstring exe(32768, L'\0');
    exe.resize(::GetModuleFileNameW(nullptr, exe.data(), DWORD(exe.size())));
    ASSERT_FALSE(exe.empty());
    const std::size_t cut = exe.find_last_of(L"\\:");
    ASSERT_NE(cut, std::wstring::npos);
    EXPECT_EQ(lexorin::DictionaryPath().wstring(), exe.substr(0, cut + 1) + L"en.dat");
}

// The system's own codes, unchanged: a missing file, a missing directory, a directory.
TEST(WindowsFiles, OpenFailuresCarryTheSystemsCodes)
{
    TempDir dir;
    DictionaryTable table;
    EXPECT_EQ(Load(dir.DataFile(), table).Code(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(Load(dir.Path() / "missing" / "en.dat", table).Code(), ERROR_PATH_NOT_FOUND);
    fs::create_directory(dir.DataFile());
    EXPECT_EQ(Load(dir.DataFile(), table).Code(), ERROR_ACCESS_DENIED);
    ExpectTable(table, {});
}
#endif // _WIN32

} // namespace
