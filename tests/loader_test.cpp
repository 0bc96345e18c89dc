#include "DataFileReader.h"
#include "Dictionary.h"
#include "DictionaryLoad.h"
#include "FakeSource.h"
#include "IOErrorMessages.h"
#include "LookUpCore.h"
#include "TempDir.h"
#include "WaitableReady.h"
#include "Utf8.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <functional>
#include <future>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using namespace std::string_literals;
using lexorin::DataFileReader;
using lexorin::DictionaryCapacity;
using lexorin::DictionaryTable;
using lexorin::EInOutError;
using lexorin::testing::FakeSource;
using lexorin::testing::TempDir;

namespace {

// ---- Line rules -------------------------------------------------------------------------------

std::vector<std::string> Lines(const std::string& bytes, std::size_t chunk)
{
    FakeSource source(bytes, chunk);
    DataFileReader reader(source);
    std::vector<std::string> lines;
    while (!reader.AtEndOfContent())
        lines.emplace_back(reader.ReadLine());
    return lines;
}

struct LineCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class LineRules : public ::testing::TestWithParam<std::tuple<LineCase, std::size_t>> {};

TEST_P(LineRules, CutBytesIntoLines)
{
    const auto& [c, chunk] = GetParam();
    EXPECT_EQ(Lines(c.bytes, chunk), c.lines);
}

const LineCase lineCases[] = {
    {"Empty", "", {}},
    {"NoLineEnd", "a", {"a"}},
    {"FinalLineEndMakesNoLine", "a\n", {"a"}},
    {"OnlyLineEnd", "\n", {""}},
    {"EmptyLines", "\n\n", {"", ""}},
    {"CrLf", "a\r\nb\r\n", {"a", "b"}},
    {"LoneCrJoinsItsNeighbours", "ap\rple\n", {"apple"}},
    {"CrOnlyAfterLastLfIsOneMoreLine", "a\n\r\r", {"a", ""}},
    {"OnlyCr", "\r\r\r", {""}},
    {"SubEndsContent", "a\n\x1A" "b\n", {"a"}},
    {"SubAtStart", "\x1A" "a\n", {}},
    {"SubInsideLineEndsItThere", "ab\x1A" "cd\nef\n", {"ab"}},
    {"SubAfterCr", "a\r\x1A", {"a"}},
    {"NulIsContent", "a\0b\n"s, {"a\0b"s}},
    {"HighBytesAreContent", "\xFF\xFE\n", {"\xFF\xFE"}},
};

// Chunk sizes of 1, 2 and 3 put a buffer boundary at every position of the short cases.
INSTANTIATE_TEST_SUITE_P(Cases, LineRules,
                         ::testing::Combine(::testing::ValuesIn(lineCases), ::testing::Values(1, 2, 3, 1 << 20)),
                         [](const auto& tp) {
                             return std::string(std::get<0>(tp.param).name) + "_chunk" +
                                    std::to_string(std::get<1>(tp.param));
                         });

TEST(LineRules, LineLongerThanTheBufferIsReadWhole)
{
    const std::string longLine(DataFileReader::BufferSize * 2 + 17, 'x');
    EXPECT_EQ(Lines(longLine + "\r\nb", DataFileReader::BufferSize),
              (std::vector<std::string>{longLine, "b"}));
}

// The reader's line text, copied in whole blocks, reads back as Set stores it: at every length
// around the block size, at the ends of reads and runs, joined across a CR, and beside UTF-16
// lines, as the pool grows under it.
TEST(LineRules, LineTextCopiedInBlocksIsWhatSetStores)
{
    std::string file;
    std::vector<std::u16string> expected;
    for (int i = 0; i < 400; ++i) {
        std::string line;
        for (int k = 0; k < (i * 7) % 50; ++k)
            line += char('a' + (i + k) % 26);
        std::u16string text(line.begin(), line.end());
        if (i % 5 == 4) { // UTF-16, between the others
            line += "\xC4\x81";
            text += u"\u0101";
        }
        if (i % 7 == 3)
            line.insert(line.size() / 2, "\r");
        file += line + "\n";
        expected.push_back(text);
    }
    for (const std::size_t chunk : {std::size_t(7), std::size_t(1) << 20}) {
        FakeSource source(file, chunk);
        DataFileReader reader(source);
        tolvexa::StringArray array;
        array.SetLength(std::int32_t(expected.size()));
        std::int32_t slot = 0;
        for (; !reader.AtEndOfContent(); ++slot)
            array.SetFromPadded(slot, reader.ReadLineText());
        ASSERT_EQ(slot, array.Length());
        for (std::int32_t i = 0; i < slot; ++i) {
            EXPECT_EQ(array[i], expected[std::size_t(i)]) << i << ", chunk " << chunk;
            EXPECT_EQ(array[i].IsOneByte(), i % 5 != 4) << i;
        }
    }
}

// Whether a line needs decoding is told by the same pass that finds its end: it must see every
// byte of the line, across buffers and CRs, and none of the next line's.
TEST(LineRules, LineIsAsciiWhenNoByteOfItHasTheTopBitSet)
{
    std::vector<std::string> files = {
        "a\n\xC3\xA9\n", "\xC3\r\xA9\n", "ab\rcd\n\xFF", "x\x1A\xFF", "a\r\xFF\n", "\xFF\x1A", "\n\x80"};
    // A top bit at every position of a line around the 16-byte steps, or only in the bytes
    // right after its end, which the same step reads.
    for (std::size_t length : {0, 1, 14, 15, 16, 17, 30, 31, 32, 33}) {
        for (std::size_t at = 0; at <= length; ++at) {
            std::string line(length, 'x');
            if (at < length)
                line[at] = '\x80';
            files.push_back(line + "\n" + (at == length ? "\xE9" : "y") + std::string(40, 'z') + "\n");
        }
    }
    for (const std::string& bytes : files) {
        for (std::size_t chunk : {std::size_t(1), std::size_t(2), std::size_t(3), std::size_t(1) << 20}) {
            FakeSource source(bytes, chunk);
            DataFileReader reader(source);
            while (!reader.AtEndOfContent()) {
                const std::string line(reader.ReadLine());
                const bool ascii = std::none_of(line.begin(), line.end(), [](char c) { return c & 0x80; });
                ASSERT_EQ(reader.LineIsAscii(), ascii) << "line \"" << line << "\", chunk " << chunk;
            }
        }
    }
}

// ---- Entries ----------------------------------------------------------------------------------

struct Entry {
    std::int32_t slot;
    std::u16string word, wordClass, definition;
    bool operator==(const Entry&) const = default;
};

void PrintTo(const Entry& e, std::ostream* os)
{
    *os << e.slot << ": " << lexorin::EncodeUtf8(e.word) << " | " << lexorin::EncodeUtf8(e.wordClass) << " | "
        << lexorin::EncodeUtf8(e.definition);
}

// The slots that hold anything, after checking that the columns keep one full length.
std::vector<Entry> Entries(const DictionaryTable& table)
{
    EXPECT_EQ(table.Words.Length(), DictionaryCapacity);
    EXPECT_EQ(table.WordClasses.Length(), DictionaryCapacity);
    EXPECT_EQ(table.Definitions.Length(), DictionaryCapacity);
    std::vector<Entry> entries;
    for (std::int32_t k = 0; k < table.Words.Length(); ++k) {
        if (!table.Words[k].empty() || !table.WordClasses[k].empty() || !table.Definitions[k].empty())
            entries.push_back({k, std::u16string(table.Words[k]), std::u16string(table.WordClasses[k]),
                               std::u16string(table.Definitions[k])});
    }
    return entries;
}

std::vector<Entry> LoadBytes(const std::string& bytes)
{
    TempDir dir;
    DictionaryTable table;
    lexorin::LoadDictionaryFile(dir.Write("en.dat", bytes), table);
    return Entries(table);
}

struct EntryCase {
    const char* name;
    std::string bytes;
    std::vector<Entry> entries;
};

void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

class EntryRules : public ::testing::TestWithParam<EntryCase> {};

TEST_P(EntryRules, FillTheSlotOfTheirLine)
{
    EXPECT_EQ(LoadBytes(GetParam().bytes), GetParam().entries);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EntryRules,
    ::testing::Values(
        EntryCase{"Empty", "", {}},
        EntryCase{"FirstLine", "apple\tNoun\ta fruit\n", {{0, u"apple", u"Noun", u"a fruit"}}},
        EntryCase{"CrLfGivesTheSameTable", "apple\tNoun\ta fruit\r\n", {{0, u"apple", u"Noun", u"a fruit"}}},
        EntryCase{"CrInsideHeadword", "ap\rple\tNoun\tx", {{0, u"apple", u"Noun", u"x"}}},
        EntryCase{"EmptyLineTakesASlot", "a\tN\t1\n\nb\tN\t2\n", {{0, u"a", u"N", u"1"}, {2, u"b", u"N", u"2"}}},
        EntryCase{"WrongTabCountsTakeSlots", "none\none\tTab\nthree\tt\ta\tbs\nw\tN\td\n", {{3, u"w", u"N", u"d"}}},
        EntryCase{"EmptyHeadword", "\tNoun\tdef", {{0, u"", u"Noun", u"def"}}},
        EntryCase{"EmptyClassAndDefinition", "a\t\t", {{0, u"a", u"", u""}}},
        EntryCase{"BlanksKept", " a \t Noun \t d ", {{0, u" a ", u" Noun ", u" d "}}},
        EntryCase{"ByteOrderMarkIsContent", "\xEF\xBB\xBF" "a\tN\td\n", {{0, u"\xFEFF" u"a", u"N", u"d"}}},
        EntryCase{"SubAtLineStartEndsLoading", "a\tN\td\n\x1A" "b\tN\td\n", {{0, u"a", u"N", u"d"}}},
        EntryCase{"SubInsideLineEndsItThere", "a\tN\td\x1A" "more\nb\tN\te\n", {{0, u"a", u"N", u"d"}}},
        EntryCase{"SubCutsLineToOneTab", "a\tN\x1A\td\n", {}},
        EntryCase{"InvalidByteInDefinition", "a\tN\tx\xFFy\n", {{0, u"a", u"N", u"x\xFFFDy"}}},
        EntryCase{"FourByteCharacterIsASurrogatePair", "\xF0\x9F\x98\x80\tN\td", {{0, u"\U0001F600", u"N", u"d"}}},
        EntryCase{"NulInField", "a\0b\tN\td"s, {{0, u"a\0b"s, u"N", u"d"}}},
        // Lines that need decoding follow the same rules as ASCII ones, beside them.
        EntryCase{"DecodedAndAsciiLinesMixed", "caf\xC3\xA9\tNoun\tx\nw\tN\td\n\xC3\xA9\tN\n\xC3\xA9\tN\td\te\n\xC3\xA9\t\t\n",
                  {{0, u"caf\u00e9", u"Noun", u"x"}, {1, u"w", u"N", u"d"}, {4, u"\u00e9", u"", u""}}},
        EntryCase{"DuplicatesKeepFileOrder", "w\tN\t1\nw\tN\t1\n", {{0, u"w", u"N", u"1"}, {1, u"w", u"N", u"1"}}}),
    [](const auto& tp) { return tp.param.name; });

TEST(Loader, LongLineDecodesAMultiByteCharacterAtEveryPosition)
{
    for (std::size_t at = 0; at < 40; ++at) {
        std::string definition(5000, 'x');
        definition.insert(at * 97, "\xE2\x82\xAC"); // U+20AC
        const auto entries = LoadBytes("w\tNoun\t" + definition + "\n");
        ASSERT_EQ(entries.size(), 1u);
        const std::u16string expected =
            std::u16string(at * 97, u'x') + u"\x20AC" + std::u16string(5000 - at * 97, u'x');
        ASSERT_EQ(entries[0].definition, expected) << "at byte " << at * 97;
    }
}

// An ASCII line is cut without a field array: TABs at every position around the 16- and
// 32-byte search steps, and a third TAB anywhere, which leaves the slot empty.
TEST(Loader, AsciiLinesAreCutAtEveryTabPosition)
{
    std::string bytes;
    std::vector<Entry> expected;
    std::int32_t slot = 0;
    for (std::size_t word = 0; word < 40; ++word) {
        for (std::size_t wordClass : {0, 1, 9, 30}) {
            const std::size_t more = (word * 7 + wordClass) % 41;
            const std::string w(word, 'w'), c(wordClass, 'c'), d(more + 1, 'd');
            bytes += w + "\t" + c + "\t" + d + "\n";
            expected.push_back({slot++, std::u16string(word, u'w'), std::u16string(wordClass, u'c'),
                                std::u16string(more + 1, u'd')});
            bytes += w + "\t" + c + "\t" + d + "\t\n"; // a third TAB: no entry
            bytes += w + "\t" + c + d + "\n";           // one TAB: no entry
            slot += 2;
        }
    }
    EXPECT_EQ(LoadBytes(bytes), expected);
}

// A loaded table keeps each line in the form that fits it: its bytes as they stand, decoded into
// them (CRs dropped, text that fits a byte), copied (text past U+00FF, fields too long for a row),
// or no entry. The look-up answers from it as from the same table copied into each column's own
// storage, for every headword, case rule and class list, the unused slots' empty entries included.
TEST(Loader, LookUpOverLoadedRowsAnswersAsOverCopies)
{
    const std::string bytes = "run\tVerb\tto move\nRun\tNoun\ta score\r\nru\rn\tverb\tjoined\n"
                              "caf\xC3\xA9\tNoun\tcoffee house\nCAF\xC3\xA9\tnoun\tloud\n"
                              "em\tNoun\tdash \xE2\x80\x94 here\n\xE2\x80\x94\tNoun\tdash word\n"
                              "\tNoun\tempty headword\nno entry\n\na\tb\na\tb\tc\td\n" +
                              std::string(300, 'w') + "\tNoun\tlong word\ncls\t" + std::string(260, 'c') +
                              "\tlong class\nx\tNoun\t\xFF bad byte\n\xC3\xA9t\xC3\xA9\tNoun\tsummer\n"
                              "last\tVerb\tno LF";
    TempDir dir;
    DictionaryTable loaded;
    lexorin::LoadDictionaryFile(dir.Write("en.dat", bytes), loaded);
    ASSERT_NE(loaded.Words.SharedRows(), nullptr);
    // Rows for the file's 17 lines, not for every slot of the table: the memory of a load.
    EXPECT_EQ(loaded.Words.SharedRows()->Capacity(), 17);
    EXPECT_EQ(loaded.Words.SharedRows()->Rows(), 17);
    DictionaryTable copied;
    for (tolvexa::StringArray* column : {&copied.Words, &copied.WordClasses, &copied.Definitions})
        column->ResetEmpty(DictionaryCapacity);
    for (std::int32_t k = 0; k < 32; ++k) {
        copied.Words.Set(k, loaded.Words[k]);
        copied.WordClasses.Set(k, loaded.WordClasses[k]);
        copied.Definitions.Set(k, loaded.Definitions[k]);
    }
    EXPECT_EQ(Entries(loaded), Entries(copied));

    std::set<std::u16string> queries = {u"", u"RUN", u"Caf\u00e9", u"absent", std::u16string(300, u'W'),
                                        std::u16string(301, u'w'), u"\u2014", u"\u00c9T\u00c9"};
    for (std::int32_t k = 0; k < 32; ++k)
        queries.emplace(loaded.Words[k]);
    lexorin::WordClassList withEmptyName = lexorin::StandardWordClasses(true);
    withEmptyName.push_back({u"", true});
    withEmptyName.push_back({std::u16string(260, u'C'), true});
    const lexorin::WordClassList classLists[] = {lexorin::StandardWordClasses(true), lexorin::StandardWordClasses(false),
                                                 withEmptyName};
    for (const std::u16string& query : queries) {
        for (const bool caseSensitive : {true, false}) {
            for (const lexorin::WordClassList& classes : classLists) {
                EXPECT_EQ(lexorin::LookUpLines(query, caseSensitive, classes, loaded),
                          lexorin::LookUpLines(query, caseSensitive, classes, copied))
                    << lexorin::EncodeUtf8(query) << (caseSensitive ? ", case-sensitive" : ", ignoring case");
            }
        }
    }
    // Every slot but the twelve lines with a headword answers the empty query: the unused ones
    // and those of lines without an entry as entries with an empty class.
    EXPECT_EQ(lexorin::LookUpLines(u"", true, withEmptyName, loaded).size(), std::size_t(DictionaryCapacity - 12));
}

// ---- Failures ---------------------------------------------------------------------------------

TEST(MakeIOError, TableMessagesAndNumberedFallback)
{
    const std::pair<std::int32_t, std::u16string> rows[] = {
        {2, u"File not found"},       {3, u"Path not found"},  {4, u"Too many open files"},
        {5, u"File access denied"},   {100, u"Read beyond end of file"}, {101, u"Disk full"},
        {106, u"Invalid numeric input"}, {32, u"I/O error 32"}, {0, u"I/O error 0"},
        {-7, u"I/O error -7"},        {1117, u"I/O error 1117"},
    };
    for (const auto& [code, message] : rows) {
        const EInOutError error = lexorin::MakeIOError(code);
        EXPECT_EQ(error.Message(), message) << code;
        EXPECT_EQ(error.ErrorCode, code);
    }
}

// Runs the load and returns the error, failing the test when none is raised.
[[maybe_unused]] EInOutError LoadFailure(const std::filesystem::path& path, DictionaryTable& table)
{
    try {
        lexorin::LoadDictionaryFile(path, table);
    } catch (const EInOutError& error) {
        return error;
    }
    ADD_FAILURE() << "no EInOutError for " << path;
    return EInOutError(u"", 0);
}

#ifndef _WIN32
TEST(Loader, OpenFailuresLeaveEveryEmptySlot)
{
    TempDir dir;
    std::filesystem::create_directory(dir.Path() / "directory.dat");
    ::mkfifo((dir.Path() / "fifo.dat").c_str(), 0600);
    const std::tuple<const char*, std::filesystem::path, std::int32_t, std::u16string> cases[] = {
        {"missing file", dir.Path() / "en.dat", 2, u"File not found"},
        {"missing directory", dir.Path() / "no" / "en.dat", 3, u"Path not found"},
        {"directory", dir.Path() / "directory.dat", 5, u"File access denied"},
        // A FIFO would block a plain open for reading until a writer came.
        {"fifo", dir.Path() / "fifo.dat", 5, u"File access denied"},
    };
    for (const auto& [name, path, code, message] : cases) {
        DictionaryTable table;
        const EInOutError error = LoadFailure(path, table);
        EXPECT_EQ(error.ErrorCode, code) << name;
        EXPECT_EQ(error.Message(), message) << name;
        EXPECT_TRUE(Entries(table).empty()) << name;
    }
}

TEST(Loader, UnreadableFileIsAccessDenied)
{
    TempDir dir;
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::all);
    const auto path = dir.Write("en.dat", "a\tN\td\n");
    std::filesystem::permissions(path, std::filesystem::perms::none);
    // Root reads every file, so the load runs in a child that has given up root's rights.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(77);
        DictionaryTable table;
        try {
            lexorin::LoadDictionaryFile(path, table);
        } catch (const EInOutError& error) {
            ::_exit(error.ErrorCode == 5 && error.Message() == u"File access denied" ? 0 : 1);
        }
        ::_exit(2);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "cannot give up root's rights here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: another error, 2: no error";
}

TEST(Loader, WriteLockOfAnotherProcessIsASharingViolation)
{
    TempDir dir;
    const auto path = dir.Write("en.dat", "a\tN\td\n");
    int ready[2], release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        // The writer: open for writing, take a write lock, hold it until told to go.
        const int fd = ::open(path.c_str(), O_RDWR);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        const char ok = (fd >= 0 && ::fcntl(fd, F_SETLK, &lock) == 0) ? 'y' : 'n';
        [[maybe_unused]] auto written = ::write(ready[1], &ok, 1);
        char go;
        [[maybe_unused]] auto got = ::read(release[0], &go, 1);
        ::_exit(0);
    }
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');

    DictionaryTable table;
    const EInOutError error = LoadFailure(path, table);
    EXPECT_EQ(error.ErrorCode, 32);
    EXPECT_EQ(error.Message(), u"I/O error 32");
    EXPECT_TRUE(Entries(table).empty());

    ASSERT_EQ(::write(release[1], "g", 1), 1);
    ::waitpid(writer, nullptr, 0);
    for (int fd : {ready[0], ready[1], release[0], release[1]})
        ::close(fd);

    // Once the writer is gone the file loads.
    lexorin::LoadDictionaryFile(path, table);
    EXPECT_EQ(Entries(table).size(), 1u);
}

#endif
DictionaryTable FullSizeTable()
{
    DictionaryTable table;
    table.Words.ResetEmpty(DictionaryCapacity);
    table.WordClasses.ResetEmpty(DictionaryCapacity);
    table.Definitions.ResetEmpty(DictionaryCapacity);
    return table;
}

// Reads from the source and returns the error, failing the test when none is raised.
EInOutError ReadFailure(FakeSource& source, DictionaryTable& table)
{
    try {
        lexorin::ReadDictionary(source, table);
    } catch (const EInOutError& error) {
        return error;
    }
    ADD_FAILURE() << "no EInOutError";
    return EInOutError(u"", 0);
}

TEST(Loader, ReadFailureKeepsCompleteLinesDropsThePartOneAndCloses)
{
    const std::string bytes = "a\tN\t1\nb\tN\t2\nc\tN\t3\n";
    // After 9 bytes the failure cuts line "b" short; after 12 it meets the end test that
    // follows line "b".
    const std::pair<std::size_t, std::vector<Entry>> cases[] = {
        {9, {{0, u"a", u"N", u"1"}}},
        {12, {{0, u"a", u"N", u"1"}, {1, u"b", u"N", u"2"}}},
    };
    for (const auto& [failAfter, entries] : cases) {
        FakeSource source(bytes, 1);
        source.FailReadAfter(failAfter, 23);
        DictionaryTable table = FullSizeTable();
        const EInOutError error = ReadFailure(source, table);
        EXPECT_EQ(error.ErrorCode, 23);
        EXPECT_EQ(error.Message(), u"I/O error 23");
        EXPECT_EQ(source.closes, 1);
        EXPECT_EQ(Entries(table), entries) << "failing after " << failAfter;
    }
}

TEST(Loader, CloseFailureIsReportedWithTheTableComplete)
{
    FakeSource source("a\tN\t1\nb\tN\t2", 4);
    source.FailClose(1117);
    DictionaryTable table = FullSizeTable();
    EXPECT_EQ(ReadFailure(source, table).ErrorCode, 1117);
    EXPECT_EQ(Entries(table).size(), 2u);
}

TEST(Loader, ReadFailureWinsOverAFailingClose)
{
    FakeSource source("a\tN\t1\nb", 3);
    source.FailReadAfter(7, 23);
    source.FailClose(1117);
    DictionaryTable table = FullSizeTable();
    EXPECT_EQ(ReadFailure(source, table).ErrorCode, 23);
    EXPECT_EQ(source.closes, 1);
}

// Regression: with columns shorter than the table, the reader wrote past their end (through a
// null pointer when they did not exist yet).
TEST(Loader, ReadDictionaryCreatesColumnsNotAtFullSize)
{
    const std::pair<const char*, std::function<void(DictionaryTable&)>> shapes[] = {
        {"no columns", [](DictionaryTable&) {}},
        {"one slot each",
         [](DictionaryTable& t) {
             t.Words.ResetEmpty(1);
             t.WordClasses.ResetEmpty(1);
             t.Definitions.ResetEmpty(1);
         }},
        {"only the headwords at full size", [](DictionaryTable& t) { t.Words.ResetEmpty(DictionaryCapacity); }},
        {"one column a slot short",
         [](DictionaryTable& t) {
             t.Words.ResetEmpty(DictionaryCapacity);
             t.WordClasses.ResetEmpty(DictionaryCapacity);
             t.Definitions.ResetEmpty(DictionaryCapacity - 1);
         }},
    };
    const std::vector<Entry> expected = {{0, u"a", u"N", u"1"}, {3, u"c", u"N", u"3"}};
    for (const auto& [name, shape] : shapes) {
        FakeSource source("a\tN\t1\nb\n\nc\tN\t3\n", 2);
        DictionaryTable table;
        shape(table);
        ASSERT_NO_THROW(lexorin::ReadDictionary(source, table)) << name;
        EXPECT_EQ(source.closes, 1) << name;
        EXPECT_EQ(Entries(table), expected) << name;
    }
}

// ---- The data file beside the executable ------------------------------------------------------

// Where the test says the executable lies, or the code of a failure to find it.
lexorin::ExecutableLocation Whereabouts(std::int32_t code, const std::filesystem::path& directory)
{
    return {code, code == 0 ? directory / "" : std::filesystem::path()};
}

// Regression: a failure to find the executable escaped as another exception before the columns
// were created. It is an I/O error like any other of the load, with every slot present.
TEST(Loader, ExecutableNotFoundIsAnIOErrorWithAllSlotsPresent)
{
    const std::pair<std::int32_t, std::u16string> rows[] = {{2, u"File not found"}, {1117, u"I/O error 1117"}};
    for (const auto& [code, message] : rows) {
        DictionaryTable table;
        try {
            lexorin::LoadDictionaryBesideExecutable(table, Whereabouts(code, {}));
            ADD_FAILURE() << "no EInOutError for " << code;
        } catch (const EInOutError& error) {
            EXPECT_EQ(error.ErrorCode, code);
            EXPECT_EQ(error.Message(), message);
        }
        EXPECT_EQ(Entries(table), std::vector<Entry>{}) << code;
    }
}

// The load started at program entry: LoadDictionary hands over the table it filled, or raises
// its exception, exactly as a load made at that point would; until then Dictionary stays as it
// was, never half filled.
TEST(Loader, StartedLoadIsTakenWholeByLoadDictionary)
{
    struct Case {
        const char* name;
        const char* bytes; // nullptr: no en.dat
        std::int32_t lookUpCode;
        std::int32_t errorCode; // 0: none
        std::vector<Entry> entries;
    };
    const Case cases[] = {
        {"data file", "a\tN\t1\n\nc\tN\t3", 0, 0, {{0, u"a", u"N", u"1"}, {2, u"c", u"N", u"3"}}},
        {"empty data file", "", 0, 0, {}},
        {"no data file", nullptr, 0, 2, {}},
        {"executable not found", "a\tN\t1\n", 1117, 1117, {}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        if (c.bytes)
            dir.Write("en.dat", c.bytes);
        lexorin::DictionaryLoad load(Whereabouts(c.lookUpCode, dir.Path()));
        EXPECT_EQ(lexorin::Dictionary.Words.Length(), 0) << c.name;
        std::int32_t errorCode = 0;
        try {
            lexorin::LoadDictionary(load);
        } catch (const EInOutError& error) {
            errorCode = error.ErrorCode;
        }
        EXPECT_EQ(errorCode, c.errorCode) << c.name;
        EXPECT_EQ(Entries(lexorin::Dictionary), c.entries) << c.name;
        lexorin::Dictionary.Release();
    }
}

// A data file with a line for every slot of the table: "w0", "w1", ... as headwords.
std::string FullTableFile()
{
    std::string full;
    for (std::int32_t i = 0; i < DictionaryCapacity; ++i) {
        full += 'w';
        full += std::to_string(i);
        full += "\tNoun\td\n";
    }
    return full;
}

TEST(Loader, StartedLoadPassesOnAnyOtherExceptionUnchanged)
{
    TempDir dir;
    dir.Write("en.dat", FullTableFile() + "over\tNoun\td\n");
    lexorin::DictionaryLoad load(Whereabouts(0, dir.Path()));
    EXPECT_THROW(lexorin::LoadDictionary(load), lexorin::ETooManyLines);
    EXPECT_EQ(lexorin::Dictionary.Words[DictionaryCapacity - 1], u"w383734");
    lexorin::Dictionary.Release();
}

using lexorin::testing::Ready;

// The handle a wait watches beside the end of the session: not ready while the work runs, ready
// once it has returned, and from then on.
TEST(Loader, BackgroundWorkTellsItsEndThroughItsHandle)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    bool done = false;
    lexorin::BackgroundWork work([released, &done] {
        released.wait(); // held here, on its thread, until the test lets it go
        done = true;
    });
    ASSERT_TRUE(work.Started());
    ASSERT_NE(work.Finished(), lexorin::platform::NoWaitable);
    EXPECT_FALSE(Ready(work.Finished(), 50));
    release.set_value();
    EXPECT_TRUE(Ready(work.Finished(), 10000));
    EXPECT_TRUE(Ready(work.Finished(), 0)); // and stays so
    work.Wait();
    EXPECT_TRUE(done);
}

// The load begun at entry tells through one handle that the file has been read, then waits to
// cut its lines until it is let or its table is asked for, and tells its end through another.
TEST(Loader, StartedLoadTellsTheReadThenCutsWhenLet)
{
    TempDir dir;
    dir.Write("en.dat", "a\tN\t1\n");
    lexorin::DictionaryLoad load(Whereabouts(0, dir.Path()));
    ASSERT_NE(load.Read(), lexorin::platform::NoWaitable);
    ASSERT_NE(load.Finished(), lexorin::platform::NoWaitable);
    EXPECT_TRUE(Ready(load.Read(), 10000));
    EXPECT_FALSE(Ready(load.Finished(), 50)); // the lines wait
    load.CutLinesNow();
    EXPECT_TRUE(Ready(load.Finished(), 10000));
    EXPECT_EQ(lexorin::Dictionary.Words.Length(), 0); // not taken yet
    lexorin::LoadDictionary(load);
    EXPECT_EQ(Entries(lexorin::Dictionary), (std::vector<Entry>{{0, u"a", u"N", u"1"}}));
    lexorin::Dictionary.Release();
}

// The load in two halves: the first raises what LoadDictionary raises and leaves Dictionary as
// it was; the second moves in the same table LoadDictionary gives, whether the lines were cut
// before it asked or not, and only once.
TEST(Loader, StartedLoadInTwoHalvesGivesWhatTheWholeGives)
{
    std::string full = FullTableFile();
    struct Case {
        const char* name;
        std::string bytes; // "-": no data file
        std::int32_t lookUpCode;
        bool cutFirst; // let the cut before the table is asked for
    };
    const Case cases[] = {
        {"data file", "a\tN\t1\n\nc\tN\t3", 0, false},
        {"data file cut first", "a\tN\t1\n\nc\tN\t3", 0, true},
        {"empty data file", "", 0, false},
        {"no data file", "-", 0, false},
        {"executable not found", "a\tN\t1\n", 1117, true},
        {"too many lines", full.append("over\tNoun\td\n"), 0, false},
    };
    const auto errorOf = [](const std::function<void()>& load) -> std::string {
        try {
            load();
        } catch (const lexorin::EInOutError& error) {
            return std::string("EInOutError ").append(std::to_string(error.ErrorCode));
        } catch (const lexorin::ETooManyLines&) {
            return "ETooManyLines";
        }
        return "";
    };
    for (const Case& c : cases) {
        TempDir dir;
        if (c.bytes != "-")
            dir.Write("en.dat", c.bytes);
        lexorin::DictionaryLoad whole(Whereabouts(c.lookUpCode, dir.Path()));
        const std::string wholeError = errorOf([&] { lexorin::LoadDictionary(whole); });
        const std::vector<Entry> wholeEntries = Entries(lexorin::Dictionary);
        const std::int32_t wholeLength = lexorin::Dictionary.Words.Length();
        lexorin::Dictionary.Release();

        lexorin::DictionaryLoad halves(Whereabouts(c.lookUpCode, dir.Path()));
        EXPECT_EQ(errorOf([&] { lexorin::AwaitDictionaryRead(halves); }), wholeError) << c.name;
        EXPECT_EQ(lexorin::Dictionary.Words.Length(), 0) << c.name;
        if (c.cutFirst) {
            halves.CutLinesNow();
            EXPECT_TRUE(Ready(halves.Finished(), 10000)) << c.name;
        }
        EXPECT_EQ(errorOf([&] { lexorin::TakeDictionary(halves); }), "") << c.name;
        EXPECT_EQ(lexorin::Dictionary.Words.Length(), wholeLength) << c.name;
        EXPECT_EQ(Entries(lexorin::Dictionary), wholeEntries) << c.name;
        lexorin::Dictionary.Release();
        lexorin::TakeDictionary(halves); // taken already: nothing more
        EXPECT_EQ(lexorin::Dictionary.Words.Length(), 0) << c.name;
    }
}

// A load that nobody took is waited for when its object goes, and the table it filled goes with
// it; Dictionary is never touched. One whose read was awaited but whose lines were never let be
// cut ends without cutting them.
TEST(Loader, StartedLoadNeverTakenEndsWithItsObject)
{
    TempDir dir;
    dir.Write("en.dat", "a\tN\t1\n");
    {
        lexorin::DictionaryLoad load(Whereabouts(0, dir.Path()));
    }
    {
        lexorin::DictionaryLoad load(Whereabouts(0, dir.Path()));
        lexorin::AwaitDictionaryRead(load);
    }
    EXPECT_EQ(lexorin::Dictionary.Words.Length(), 0);
}

#ifndef _WIN32
TEST(Loader, DataFileLiesBesideTheExecutable)
{
    const auto exe = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(lexorin::DictionaryPath(), exe.parent_path() / "en.dat");
}

#endif
} // namespace
