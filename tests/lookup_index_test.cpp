// The tool's index of the data file against the window's look-ups (ReadDictionary into a full
// table, then LookUpLines): built from the core's reader, read back from an image, and through
// the user's cache with every fault the cache can have.
#include "Exceptions.h"
#include "FakeSource.h"
#include "HeadwordIndex.h"
#include "IndexedLookUp.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using lexorin::DictionaryCapacity;
using lexorin::ResultLines;
using lexorin::WordClassList;
using lexorin::testing::FakeSource;
using namespace std::string_literals;

namespace {

struct Answers {
    bool tooManyLines = false;
    std::vector<ResultLines> lines;
};

Answers Reference(const std::string& file, const std::vector<std::u16string>& queries, bool caseSensitive,
                  const WordClassList& classes)
{
    static lexorin::DictionaryTable table;
    table.Words.ResetEmpty(DictionaryCapacity);
    table.WordClasses.ResetEmpty(DictionaryCapacity);
    table.Definitions.ResetEmpty(DictionaryCapacity);
    FakeSource source(file);
    Answers answers;
    try {
        lexorin::ReadDictionary(source, table);
    } catch (const lexorin::ETooManyLines&) {
        answers.tooManyLines = true;
    }
    for (const std::u16string& query : queries)
        answers.lines.push_back(lexorin::LookUpLines(query, caseSensitive, classes, table));
    return answers;
}

// The index built from the source's content as the tool builds it, then answered through a copy
// of its image, as a cache file would hand it back.
Answers Indexed(const std::string& file, const std::vector<std::u16string>& queries, bool caseSensitive,
                const WordClassList& classes, std::size_t chunk = 1 << 20)
{
    FakeSource source(file, chunk);
    lexorin::FileContent content;
    lexorin::ReadAndClose(source, [&] {
        content = lexorin::ReadContent(source);
        return content.tooManyLines;
    });
    EXPECT_EQ(source.closes, 1);
    const lexorin::FileKey key{file.size(), 1, 2, 3, 4, 5};
    const lexorin::IndexImage built = lexorin::BuildIndex(content.View(), content.tooManyLines, key);
    const std::vector<std::uint64_t> image(built.begin(), built.end()); // another block of the same bytes
    const std::size_t bytes = image.size() * sizeof(image[0]);
    const std::optional<lexorin::IndexView> view = lexorin::IndexView::Open(image.data(), bytes, key);
    Answers answers;
    if (!view) {
        ADD_FAILURE() << "the index built does not open";
        return answers;
    }
    lexorin::FileKey other = key;
    other.changed += 1;
    EXPECT_FALSE(lexorin::IndexView::Open(image.data(), bytes, other)) << "the index of another version opens";
    EXPECT_FALSE(lexorin::IndexView::Open(image.data(), bytes - 8, key)) << "a truncated index opens";
    answers.tooManyLines = view->TooManyLines();
    lexorin::LineJudge judge;
    for (const std::u16string& query : queries) {
        answers.lines.emplace_back();
        std::vector<lexorin::LineSpan> spans;
        EXPECT_TRUE(view->Candidates(query, spans));
        for (const lexorin::LineSpan& span : spans) {
            EXPECT_TRUE(lexorin::IsWholeLine(content.View(), 0, span, content.size));
            judge.Judge(content.View().substr(span.start, span.length), query, caseSensitive, classes,
                        answers.lines.back());
        }
    }
    return answers;
}

std::string Filler(std::size_t lines) { return std::string(lines, '\n'); }

// The table's last line, an entry, ends with the last byte of the reader's second full read,
// and the first read ends with an LF too; one more entry follows.
std::string LastSlotEndingAFullRead()
{
    const std::string first = "first\tNoun\tthe first slot\n";
    const std::string last = "last\tNoun\tthe last slot\n";
    const std::size_t reads = 2 * lexorin::DataFileReader::BufferSize;
    const std::size_t empty = std::size_t(DictionaryCapacity) - 3;
    std::string file = first + std::string(reads - first.size() - 1 - empty - last.size(), 'x') + "\n" +
                       Filler(empty) + last;
    return file + "over\tNoun\tpast the table\n";
}

// Headwords of every length around the index's words of eight bytes, some ending at a CR or at a
// byte past ASCII, some lines without a TAB; the queries are their letters in both cases.
std::pair<std::string, std::vector<std::u16string>> HeadwordLengths()
{
    const std::string letters = "abcdefghijklmnopqrstuvwxyzABCD";
    std::string file;
    std::vector<std::u16string> queries = {u"abcdefghijklmnop"};
    for (std::size_t length = 0; length <= 26; ++length) {
        const std::string word = letters.substr(0, length);
        file += word + "\tNoun\t" + std::to_string(length) + "\n" + word + "\r\tNoun\tcr\n" + word + "\xc3\xa9\tNoun\te\n" +
                word + "\n";
        queries.emplace_back(word.begin(), word.end());
        std::u16string upper(word.begin(), word.end());
        for (char16_t& unit : upper)
            unit = lexorin::FoldAToZ(unit);
        queries.push_back(upper);
        queries.push_back(upper + u"\u00e9");
    }
    return {file, queries};
}

struct Case {
    const char* name;
    std::string file;
    std::vector<std::u16string> queries;
    // The lines of the first query, case-sensitive, all classes checked.
    ResultLines expected;
    bool tooManyLines = false;
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

class HeadwordIndexTest : public ::testing::TestWithParam<Case> {};

const std::vector<std::u16string> CaseQueries = {u"apple", u"APPLE", u"Apple", u"", u"straße", u"[x]"};

std::vector<Case> Cases()
{
    const std::string crFile = "ap\rple\tNoun\tjoined\n\rapple\tNoun\tled by CR\napple\r\tNoun\tbefore TAB\n"
                               "apple\tNoun\tline end\r\r\napple\tNo\run\tinside the class\napp\tle\tx\n";
    const std::string longLine(600 * 1024, 'd');
    const auto [lengthsFile, lengthsQueries] = HeadwordLengths();
    return {
        {"headword_lengths", lengthsFile, lengthsQueries, {u"Noun: 16", u"Noun: cr"}},
        {"cr_anywhere", crFile, {u"apple", u"APPLE", u"ap", u"app"},
         {u"Noun: joined", u"Noun: led by CR", u"Noun: before TAB", u"Noun: line end", u"Noun: inside the class"}},
        {"crlf", "apple\tNoun\tone\r\napple\tVerb\ttwo\r\n", CaseQueries, {u"Noun: one", u"Verb: two"}},
        {"bom", "\xef\xbb\xbf" "apple\tNoun\tmarked\napple\tNoun\tplain\n", {u"apple", u"\uFEFFapple"}, {u"Noun: plain"}},
        {"eof_mark_inside_a_line", "apple\tNoun\tcut\x1a here\napple\tNoun\tafter\n", {u"apple"}, {u"Noun: cut"}},
        {"eof_mark_at_a_line_start", "apple\tNoun\tkept\n\x1a" "apple\tNoun\tafter\n", {u"apple"}, {u"Noun: kept"}},
        {"nul", "ap\0ple\tNoun\tnul\napple\tNoun\tplain\n"s, {u"apple", u"ap\0ple"s},
         {u"Noun: plain"}},
        {"ill_formed", "bad\xff\tNoun\tbyte\nbad\xef\xbf\xbd\tNoun\tencoded\nbad\xed\xa0\x80\tNoun\tsurrogate\n",
         {u"bad\uFFFD", u"bad", u"BAD\uFFFD", std::u16string(u"bad") + char16_t(0xD800)},
         {u"Noun: byte", u"Noun: encoded"}},
        {"empty_headword", "\tInterjection\tnone\n\t\t\n\tNoun\tx\ty\n", {u"", u"x"}, {u"Interjection: none"}},
        {"tab_counts", "apple\tNoun\nappleNoun\tx\napple\tNoun\tx\ty\napple\t\t\napple\tNoun\t\n", CaseQueries,
         {u"Noun: "}},
        {"folding_only_a_to_z", "STRASSE\tNoun\tcaps\nstraße\tNoun\tsharp\n{x}\tNoun\tbraces\n[X]\tNoun\tbrackets\n"
                                 "\xc3\x89lan\tNoun\tcapital\n",
         {u"straße", u"[x]", u"élan", u"{X}"}, {u"Noun: sharp"}},
        {"classes_as_stored", "apple\tnoun\tlower\napple\tProper noun\tother\napple\t\tempty\napple\tVERB\tcaps\n",
         CaseQueries, {u"noun: lower", u"VERB: caps"}},
        {"line_longer_than_the_buffer", "apple\tNoun\t" + longLine + "\napple\tVerb\tafter\n" + longLine + "\tx",
         {u"apple"}, {u"Noun: " + std::u16string(longLine.begin(), longLine.end()), u"Verb: after"}},
        {"last_line_without_lf", "pear\tNoun\tx\napple\tNoun\tlast", {u"apple"}, {u"Noun: last"}},
        {"the_last_slot", Filler(std::size_t(DictionaryCapacity) - 1) + "apple\tNoun\tlast slot\n", {u"apple"},
         {u"Noun: last slot"}},
        {"the_last_slot_then_an_eof_mark", Filler(std::size_t(DictionaryCapacity) - 1) + "apple\tNoun\tlast\n\x1a" "x\n",
         {u"apple"}, {u"Noun: last"}},
        {"past_the_last_slot",
         Filler(std::size_t(DictionaryCapacity) - 1) + "apple\tNoun\tlast slot\napple\tNoun\tpast the table\n",
         {u"apple"}, {u"Noun: last slot"}, true},
        // The read after the last slot's line asked for no bytes when that line ended a full
        // buffer, took the answer for the end of the file and lost the lines past the table.
        {"past_the_last_slot_that_ends_a_full_read", LastSlotEndingAFullRead(), {u"last", u"first", u"over"},
         {u"Noun: the last slot"}, true},
        {"past_the_last_slot_by_a_cr", Filler(std::size_t(DictionaryCapacity) - 1) + "apple\tNoun\tlast\n\r",
         {u"apple"}, {u"Noun: last"}, true},
    };
}

TEST_P(HeadwordIndexTest, AnswersAsTheWindow)
{
    const Case& c = GetParam();
    const Answers indexed = Indexed(c.file, c.queries, true, lexorin::StandardWordClasses(true));
    ASSERT_FALSE(indexed.lines.empty());
    EXPECT_EQ(indexed.lines[0], c.expected);
    EXPECT_EQ(indexed.tooManyLines, c.tooManyLines);

    WordClassList nounOnly = lexorin::StandardWordClasses(false);
    nounOnly[6].Checked = true;
    for (const bool caseSensitive : {true, false}) {
        for (const WordClassList& classes :
             {lexorin::StandardWordClasses(true), nounOnly, lexorin::StandardWordClasses(false)}) {
            SCOPED_TRACE(caseSensitive ? "case-sensitive" : "ignoring case");
            const Answers reference = Reference(c.file, c.queries, caseSensitive, classes);
            for (const std::size_t chunk : {std::size_t(1) << 20, std::size_t(7)}) {
                if (chunk < 100 && c.file.size() > 100000)
                    continue; // a byte-sized read pattern adds nothing to the long files
                const Answers fromIndex = Indexed(c.file, c.queries, caseSensitive, classes, chunk);
                EXPECT_EQ(fromIndex.lines, reference.lines);
                EXPECT_EQ(fromIndex.tooManyLines, reference.tooManyLines);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, HeadwordIndexTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });

// Failures of the file are those of the loader, with its codes; a failed close goes unreported
// behind lines past the last slot, as ETooManyLines goes out first.
struct FailureCase {
    const char* name;
    std::string file;
    std::size_t readFailsAfter; // 0: reads succeed
    bool closeFails;
    std::int32_t code; // 0: no failure
};

class IndexReadFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(IndexReadFailureTest, ReportsAsTheLoader)
{
    const FailureCase& c = GetParam();
    const auto source = [&] {
        FakeSource s(c.file, 5);
        if (c.readFailsAfter > 0)
            s.FailReadAfter(c.readFailsAfter, 23);
        if (c.closeFails)
            s.FailClose(21);
        return s;
    };
    const auto codeOf = [](auto&& body) -> std::int32_t {
        try {
            body();
        } catch (const lexorin::EInOutError& error) {
            return error.ErrorCode;
        } catch (const lexorin::ETooManyLines&) {
        }
        return 0;
    };
    static lexorin::DictionaryTable table;
    table.Words.ResetEmpty(DictionaryCapacity);
    table.WordClasses.ResetEmpty(DictionaryCapacity);
    table.Definitions.ResetEmpty(DictionaryCapacity);
    FakeSource reference = source();
    EXPECT_EQ(codeOf([&] { lexorin::ReadDictionary(reference, table); }), c.code);

    FakeSource indexed = source();
    EXPECT_EQ(codeOf([&] {
                  lexorin::ReadAndClose(indexed, [&] { return lexorin::ReadContent(indexed).tooManyLines; });
              }),
              c.code);
    EXPECT_EQ(indexed.closes, 1);
}

const std::string Entries = "apple\tNoun\tone\npear\tNoun\ttwo\n";
const std::string Full = Filler(std::size_t(DictionaryCapacity));

INSTANTIATE_TEST_SUITE_P(
    Failures, IndexReadFailureTest,
    ::testing::Values(FailureCase{"read_fails", Entries, 12, false, 23},
                      FailureCase{"read_fails_at_the_end", Entries, Entries.size(), false, 23},
                      FailureCase{"read_fails_after_an_eof_mark", "apple\tNoun\tx\x1a" + Entries, 20, false, 0},
                      FailureCase{"close_fails", Entries, 0, true, 21},
                      FailureCase{"close_fails_after_the_last_slot", Full + Entries, 0, true, 0},
                      FailureCase{"read_fails_after_the_last_slot_and_its_test", Full + "x" + Entries,
                                  Full.size() + 5, false, 0},
                      FailureCase{"read_fails_at_the_test_after_the_last_slot", Full + Entries, Full.size(), false,
                                  23}),
    [](const ::testing::TestParamInfo<FailureCase>& row) { return std::string(row.param.name); });

// ---- a file indexed in parts at once ------------------------------------------------------

// Every file is cut into parts here, whatever its size: two halves, then parts of a few bytes.
// The halves meet mid-line, at a line start and one byte past it; a 0x1A or the table's end falls
// in either; and where the parts cannot stand for the file, it is read in one go. Either way the
// answers are the window's.
struct PartsCase {
    const char* name;
    std::string file;
    // Whether the index in use was built from the parts: from two halves, from parts of 7 bytes.
    bool inParts[2];
};

std::ostream& operator<<(std::ostream& out, const PartsCase& c) { return out << c.name; }

class PartsTest : public ::testing::TestWithParam<PartsCase> {};

Answers LookUpThroughTheTool(const std::filesystem::path& data, const std::vector<std::u16string>& queries,
                             std::uint64_t partsFrom, std::uint64_t partBytes, bool& inParts)
{
    lexorin::platform::ReadOnlyFile file;
    EXPECT_EQ(file.Open(data), 0);
    lexorin::CacheSettings settings;
    settings.partsFrom = partsFrom;
    settings.partBytes = partBytes;
    lexorin::IndexedLookUp index(file, data, settings);
    Answers answers{index.TooManyLines(), {}};
    for (const std::u16string& query : queries) {
        answers.lines.emplace_back();
        index.LookUp(query, true, lexorin::StandardWordClasses(true), answers.lines.back());
    }
    // Asked after the look-ups: an index that named a line wrongly is built again in one go.
    inParts = index.BuiltInParts();
    index.Close();
    return answers;
}

TEST_P(PartsTest, AnswersAsTheWindow)
{
    const PartsCase& c = GetParam();
    const std::vector<std::u16string> queries = {u"apple", u"APPLE", u"over", u"x"};
    lexorin::testing::TempDir dir;
    const std::filesystem::path data = dir.Write("en.dat", c.file);
    const Answers expected = Reference(c.file, queries, true, lexorin::StandardWordClasses(true));
    bool inParts = false;
    const std::uint64_t partSizes[2] = {c.file.size() / 2 + 1, 7};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE("parts of " + std::to_string(partSizes[k]) + " bytes");
        const Answers fromParts = LookUpThroughTheTool(data, queries, 0, partSizes[k], inParts);
        EXPECT_EQ(inParts, c.inParts[k]);
        EXPECT_EQ(fromParts.lines, expected.lines);
        EXPECT_EQ(fromParts.tooManyLines, expected.tooManyLines);
    }
    const Answers inOneGo =
        LookUpThroughTheTool(data, queries, std::numeric_limits<std::uint64_t>::max(), 0, inParts);
    EXPECT_FALSE(inParts);
    EXPECT_EQ(inOneGo.lines, expected.lines);
    EXPECT_EQ(inOneGo.tooManyLines, expected.tooManyLines);
}

std::vector<PartsCase> PartsCases()
{
    const std::size_t capacity = std::size_t(DictionaryCapacity);
    std::string entries;
    for (int i = 0; i < 40; ++i)
        entries += (i % 3 ? "apple\tNoun\t" : "over\tVerb\t") + std::to_string(i * i) + "\n";
    const std::string one = "apple\tNoun\tone\n"; // 15 bytes, as is two
    const std::string two = "apple\tVerb\ttwo\n";
    const std::string longLine(capacity, 'x');
    return {
        {"middle_inside_a_line", entries, {true, true}},
        {"middle_at_a_line_start", one + two, {true, true}},
        {"middle_one_past_a_line_start", one + two + "xx", {true, true}},
        {"middle_on_a_crlf", "apple\tNoun\tone\r\napple\tNoun\ttwo\r\n", {true, true}},
        {"no_lf_past_the_middle", one + "apple\tNoun\t" + std::string(100, 'x'), {true, true}},
        {"last_line_without_lf", entries + "apple\tNoun\tlast", {true, true}},
        {"empty", "", {true, true}},
        {"eof_mark_in_the_first_half", one + "\x1a" + entries, {true, true}},
        {"eof_mark_in_the_second_half", entries + "\x1a" + one, {true, true}},
        {"eof_mark_at_the_middle", one + "\x1a" + std::string(14, 'x'), {true, true}},
        {"eof_mark_inside_the_line_at_the_middle",
         one + "apple\tNoun\tcut\x1a" "xxxxxxxxxxxxxxxxxxxxxxxxxxx\n" + one, {true, true}},
        {"lines_past_the_table_in_the_first_half",
         Filler(capacity + 10) + "apple\tNoun\tpast\n" + longLine + "\n" + one, {true, false}},
        {"the_table_filled_across_the_halves", one + longLine + "\n" + Filler(capacity - 3) + two, {true, true}},
        {"one_line_past_the_table_across_the_halves", one + longLine + "\n" + Filler(capacity - 3) + two +
                                                         "over\tNoun\tpast the table\n",
         {false, false}},
        {"the_table_filled_then_an_eof_mark_in_the_second_half",
         one + longLine + "\n" + Filler(capacity - 3) + two + "\x1a" "over\tNoun\tpast the mark\n", {true, true}},
        {"lines_past_the_table_in_the_second_half", one + longLine + "\n" + Filler(capacity) + two, {false, false}},
    };
}

INSTANTIATE_TEST_SUITE_P(Files, PartsTest, ::testing::ValuesIn(PartsCases()),
                         [](const ::testing::TestParamInfo<PartsCase>& row) { return std::string(row.param.name); });

} // namespace

// ---- the cache (its faults made with POSIX calls) ---------------------------------------------

#ifndef _WIN32
namespace cache_faults {

namespace fs = std::filesystem;
using lexorin::CacheSettings;
using lexorin::IndexOrigin;
using lexorin::testing::TempDir;

const std::vector<std::u16string> Queries = {u"apple", u"APPLE", u"pear", u"apply", u"over", u"none"};
const std::string Base = "apple\tNoun\tfruit\nApple\tNoun\tcompany\npear\tNoun\tfruit\r\napple\tVerb\tto apple\n";
// Base with one line changed and its size kept.
const std::string Edited = "apple\tNoun\tfruit\nApple\tNoun\tcompany\napply\tVerb\tfit!\r\napple\tVerb\tto apple\n";

// A clock long past every file's last change: every file has settled.
std::int64_t LongAfter() { return std::numeric_limits<std::int64_t>::max() / 2; }

std::string Contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Session {
    IndexOrigin origin;
    Answers answers;
};

// One run of the tool over the data file: each query case-sensitive, then ignoring case.
Session RunTool(const fs::path& data, const CacheSettings& settings)
{
    lexorin::platform::ReadOnlyFile file;
    EXPECT_EQ(file.Open(data), 0);
    lexorin::IndexedLookUp index(file, data, settings);
    Session session{IndexOrigin::Built, {index.TooManyLines(), {}}};
    for (const std::u16string& query : Queries) {
        for (const bool caseSensitive : {true, false}) {
            session.answers.lines.emplace_back();
            index.LookUp(query, caseSensitive, lexorin::StandardWordClasses(true), session.answers.lines.back());
        }
    }
    session.origin = index.Origin();
    index.Close();
    EXPECT_FALSE(file.IsOpen());
    return session;
}

// The window's answers for the file as it is now, in the order Run asks.
Answers WindowAnswers(const fs::path& data)
{
    const std::string bytes = Contents(data);
    const Answers exact = Reference(bytes, Queries, true, lexorin::StandardWordClasses(true));
    const Answers folded = Reference(bytes, Queries, false, lexorin::StandardWordClasses(true));
    Answers answers{exact.tooManyLines, {}};
    for (std::size_t k = 0; k < Queries.size(); ++k) {
        answers.lines.push_back(exact.lines[k]);
        answers.lines.push_back(folded.lines[k]);
    }
    return answers;
}

struct Place {
    TempDir dir;
    fs::path data = dir.Path() / "en.dat"; // a link to target
    fs::path target = dir.Path() / "a.dat";
    fs::path cacheRoot = dir.Path() / "cache";
    fs::path folder = cacheRoot / "lexorin";

    fs::path CacheFile() const { return folder / lexorin::CacheFileName(data); }
};

timespec ModifiedOf(const fs::path& path)
{
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    return info.st_mtim;
}

timespec ChangedOf(const fs::path& path)
{
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    return info.st_ctim;
}

void SetModified(const fs::path& path, timespec modified)
{
    const timespec times[2] = {modified, modified};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Writes bytes over the file's own, in place, and puts its modification time back, until the
// status change time shows the write: a file clock may tick only every few milliseconds.
void EditInPlace(const fs::path& path, const std::string& bytes)
{
    const timespec modified = ModifiedOf(path);
    const timespec changed = ChangedOf(path);
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const int fd = ::open(path.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), 0), ssize_t(bytes.size()));
        ::close(fd);
        SetModified(path, modified);
        const timespec now = ChangedOf(path);
        if (now.tv_sec != changed.tv_sec || now.tv_nsec != changed.tv_nsec)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    FAIL() << "the status change time never moved";
}

enum class Fault {
    None,
    NoCacheFolder,
    CacheFolderRemoved,
    CacheFolderUnwritable,
    CacheTruncated,
    CacheForeign,
    CacheOfAnotherFile,
    CacheZeroedAfterItsHeader,
    EditedWithTheSameSizeAndTimes,
    EditedJustNow,
    ReplacedByRename,
    GrownPastTheTable,
    LinkToAnotherFile,
};

struct FaultCase {
    const char* name;
    Fault fault;
    IndexOrigin origin; // of the run after the fault
};

std::ostream& operator<<(std::ostream& out, const FaultCase& c) { return out << c.name; }

class IndexCacheTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(IndexCacheTest, AnswersAsTheWindow)
{
    const FaultCase& c = GetParam();
    Place place;
    place.target = place.dir.Write("a.dat", Base);
    fs::create_symlink("a.dat", place.data);
    CacheSettings settings{place.folder, LongAfter};

    // The first run builds the index and caches it; the second answers from the cache.
    const Session first = RunTool(place.data, settings);
    EXPECT_EQ(first.origin, IndexOrigin::BuiltAndCached);
    EXPECT_EQ(first.answers.lines, WindowAnswers(place.data).lines);
    ASSERT_TRUE(fs::exists(place.CacheFile()));
    EXPECT_EQ(RunTool(place.data, settings).origin, IndexOrigin::Cache);

    switch (c.fault) {
    case Fault::None: break;
    case Fault::NoCacheFolder: settings.folder.reset(); break;
    case Fault::CacheFolderRemoved: fs::remove_all(place.cacheRoot); break;
    case Fault::CacheFolderUnwritable: // a file where a folder on the way should be
        fs::remove_all(place.cacheRoot);
        place.dir.Write("cache", "a file");
        break;
    case Fault::CacheTruncated: fs::resize_file(place.CacheFile(), fs::file_size(place.CacheFile()) / 2); break;
    case Fault::CacheForeign: place.dir.Write("cache/lexorin/" + place.CacheFile().filename().string(), "LXLOOKUP?"); break;
    case Fault::CacheOfAnotherFile: {
        const fs::path other = place.dir.Write("other.dat", Edited);
        RunTool(other, settings);
        fs::copy_file(place.folder / lexorin::CacheFileName(other), place.CacheFile(),
                      fs::copy_options::overwrite_existing);
        break;
    }
    case Fault::CacheZeroedAfterItsHeader: {
        const int fd = ::open(place.CacheFile().c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        const std::string zeros(std::size_t(fs::file_size(place.CacheFile())) - 96, '\0');
        ASSERT_EQ(::pwrite(fd, zeros.data(), zeros.size(), 96), ssize_t(zeros.size()));
        ::close(fd);
        break;
    }
    case Fault::EditedWithTheSameSizeAndTimes: EditInPlace(place.target, Edited); break;
    case Fault::EditedJustNow: // the real clock: the change is too recent for the cache
        EditInPlace(place.target, Edited);
        settings.now = lexorin::cache::Now;
        break;
    case Fault::ReplacedByRename: {
        const fs::path replacement = place.dir.Write("new.dat", Edited);
        SetModified(replacement, ModifiedOf(place.target));
        fs::rename(replacement, place.target);
        break;
    }
    case Fault::GrownPastTheTable: {
        std::ofstream out(place.target, std::ios::binary | std::ios::app);
        out << Filler(std::size_t(DictionaryCapacity)) << "over\tNoun\tpast the table\n";
        break;
    }
    case Fault::LinkToAnotherFile: {
        const fs::path other = place.dir.Write("b.dat", Edited);
        SetModified(other, ModifiedOf(place.target));
        fs::remove(place.data);
        fs::create_symlink("b.dat", place.data);
        break;
    }
    }

    const Answers expected = WindowAnswers(place.data);
    const Session after = RunTool(place.data, settings);
    EXPECT_EQ(after.origin, c.origin);
    EXPECT_EQ(after.answers.lines, expected.lines);
    EXPECT_EQ(after.answers.tooManyLines, expected.tooManyLines);
    // What was cached now answers in turn, with the same lines.
    const Session next = RunTool(place.data, settings);
    EXPECT_EQ(next.origin, c.origin == IndexOrigin::Built ? IndexOrigin::Built : IndexOrigin::Cache);
    EXPECT_EQ(next.answers.lines, expected.lines);
    // Nothing but index files is left in the cache folder.
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator(place.folder, ignored))
        EXPECT_EQ(entry.path().extension(), ".idx") << entry.path();
}

INSTANTIATE_TEST_SUITE_P(
    Faults, IndexCacheTest,
    ::testing::Values(FaultCase{"warm", Fault::None, IndexOrigin::Cache},
                      FaultCase{"no_cache_folder", Fault::NoCacheFolder, IndexOrigin::Built},
                      FaultCase{"cache_folder_removed", Fault::CacheFolderRemoved, IndexOrigin::BuiltAndCached},
                      FaultCase{"cache_folder_unwritable", Fault::CacheFolderUnwritable, IndexOrigin::Built},
                      FaultCase{"cache_truncated", Fault::CacheTruncated, IndexOrigin::BuiltAndCached},
                      FaultCase{"cache_foreign", Fault::CacheForeign, IndexOrigin::BuiltAndCached},
                      FaultCase{"cache_of_another_file", Fault::CacheOfAnotherFile, IndexOrigin::BuiltAndCached},
                      FaultCase{"cache_zeroed_after_its_header", Fault::CacheZeroedAfterItsHeader,
                                IndexOrigin::BuiltAndCached},
                      FaultCase{"edited_with_the_same_size_and_times", Fault::EditedWithTheSameSizeAndTimes,
                                IndexOrigin::BuiltAndCached},
                      FaultCase{"edited_just_now", Fault::EditedJustNow, IndexOrigin::Built},
                      FaultCase{"replaced_by_rename", Fault::ReplacedByRename, IndexOrigin::BuiltAndCached},
                      FaultCase{"grown_past_the_table", Fault::GrownPastTheTable, IndexOrigin::BuiltAndCached},
                      FaultCase{"link_to_another_file", Fault::LinkToAnotherFile, IndexOrigin::BuiltAndCached}),
    [](const ::testing::TestParamInfo<FaultCase>& row) { return std::string(row.param.name); });

// Several builders of one file's index at once: each answers as the window does, and the cache
// they leave is whole.
TEST(IndexCache, BuildersAtOnce)
{
    Place place;
    place.dir.Write("en.dat", Base);
    const CacheSettings settings{place.folder, LongAfter};
    const Answers expected = WindowAnswers(place.data);
    std::vector<Session> sessions(4);
    std::vector<std::thread> builders;
    for (Session& session : sessions)
        builders.emplace_back([&] { session = RunTool(place.data, settings); });
    for (std::thread& builder : builders)
        builder.join();
    for (const Session& session : sessions)
        EXPECT_EQ(session.answers.lines, expected.lines);
    EXPECT_EQ(RunTool(place.data, settings).origin, IndexOrigin::Cache);
}

// A query with more lines than are read one by one: the whole content is read, and answers.
TEST(IndexCache, ManyLinesOfOneWord)
{
    Place place;
    std::string file;
    for (int i = 0; i < 1500; ++i)
        file += (i % 3 == 0 ? "Apple\tNoun\t" : "apple\tVerb\t") + std::to_string(i) + "\n";
    place.dir.Write("en.dat", file);
    const CacheSettings settings{place.folder, LongAfter};
    const Answers expected = WindowAnswers(place.data);
    ASSERT_GT(expected.lines[1].size(), 1024u);
    for (const IndexOrigin origin : {IndexOrigin::BuiltAndCached, IndexOrigin::Cache}) {
        const Session session = RunTool(place.data, settings);
        EXPECT_EQ(session.origin, origin);
        EXPECT_EQ(session.answers.lines, expected.lines);
    }
}

// The file edited while a run that answers from the cache goes on: the lines read after the edit
// come from the file as it is now, never through the index of what it was.
TEST(IndexCache, EditedDuringARun)
{
    Place place;
    place.dir.Write("en.dat", Base);
    const CacheSettings settings{place.folder, LongAfter};
    RunTool(place.data, settings);
    lexorin::platform::ReadOnlyFile file;
    ASSERT_EQ(file.Open(place.data), 0);
    lexorin::IndexedLookUp index(file, place.data, settings);
    EXPECT_EQ(index.Origin(), IndexOrigin::Cache);
    ResultLines before;
    index.LookUp(u"pear", true, lexorin::StandardWordClasses(true), before);
    EXPECT_EQ(before, ResultLines{u"Noun: fruit"});
    EditInPlace(place.data, Edited);
    for (const char16_t* query : {u"pear", u"apply"}) {
        ResultLines after;
        index.LookUp(query, true, lexorin::StandardWordClasses(true), after);
        EXPECT_EQ(after, Reference(Edited, {query}, true, lexorin::StandardWordClasses(true)).lines[0]);
    }
    index.Close();
}

} // namespace cache_faults
#endif
