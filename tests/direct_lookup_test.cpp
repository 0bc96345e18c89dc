// The tool's look-ups straight from the file's bytes (ScanLookUp, HeadwordIndex) against the
// window's: ReadDictionary into a full table, then LookUpLines.
#include "DirectLookUp.h"
#include "Exceptions.h"
#include "FakeSource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using lexorin::DictionaryCapacity;
using lexorin::ResultLines;
using lexorin::WordClassList;
using lexorin::testing::FakeSource;
using namespace std::string_literals;

namespace {

// What one route gives for one file: whether lines lay past the table's last slot, and one
// ResultLines per query, in query order. The tests hold the three routes against each other field
// by field, so each route fills both.
struct Answers {
    bool tooManyLines = false;
    std::vector<ResultLines> lines;
};

// The answers to hold the others against: the whole file goes into a table of DictionaryCapacity
// slots, and each query is then looked up in that table.
Answers Reference(const std::string& file, const std::vector<std::u16string>& queries, bool caseSensitive,
                  const WordClassList& classes)
{
    // The table outlives the call, so its three columns are reset first; otherwise a short file
    // would leave the entries of the file before it in the later slots and they would be found as
    // well.
    static lexorin::DictionaryTable table;
    table.Words.ResetEmpty(DictionaryCapacity);
    table.WordClasses.ResetEmpty(DictionaryCapacity);
    table.Definitions.ResetEmpty(DictionaryCapacity);
    FakeSource source(file);
    Answers answers;
    try {
        lexorin::ReadDictionary(source, table);
    } catch (const lexorin::ETooManyLines&) {
        // The exception ends only the reading. The slots filled before it still answer the queries
        // below, as past_the_last_slot expects: one line found and tooManyLines set.
        answers.tooManyLines = true;
    }
    for (const std::u16string& query : queries)
        answers.lines.push_back(lexorin::LookUpLines(query, caseSensitive, classes, table));
    return answers;
}

// Puts all queries to a single pass over the file. ScanLookUp returns the overflow as its result,
// where ReadDictionary throws it. The chunk goes to the source and sets how finely the bytes
// arrive; the answers must not depend on it.
Answers Scanned(const std::string& file, const std::vector<std::u16string>& queries, bool caseSensitive,
                const WordClassList& classes, std::size_t chunk = 1 << 20)
{
    FakeSource source(file, chunk);
    Answers answers;
    answers.tooManyLines = lexorin::ScanLookUp(source, queries, caseSensitive, classes, answers.lines);
    EXPECT_EQ(source.closes, 1);
    return answers;
}

// Builds the index once and asks it query by query. Case sensitivity is fixed when the index is
// built, while the word classes are given with each look-up.
Answers Indexed(const std::string& file, const std::vector<std::u16string>& queries, bool caseSensitive,
                const WordClassList& classes, std::size_t chunk = 1 << 20)
{
    FakeSource source(file, chunk);
    const lexorin::HeadwordIndex index(source, caseSensitive);
    // Checked before the first look-up: the constructor has to finish with the source, so the
    // look-ups work from the index alone.
    EXPECT_EQ(source.closes, 1);
    Answers answers;
    answers.tooManyLines = index.TooManyLines();
    for (const std::u16string& query : queries) {
        answers.lines.emplace_back();
        index.LookUp(query, classes, answers.lines.back());
    }
    return answers;
}

// Each LF is an empty line, which takes up a table slot but answers nothing. DictionaryCapacity -
// 1 of them leave just the last slot free for the entry that follows.
std::string Filler(std::size_t lines) { return std::string(lines, '\n'); }

// The table's last line, an entry, ends with the last byte of the reader's second full read,
// and the first read ends with an LF too; one more entry follows.
std::string LastSlotEndingAFullRead()
{
    const std::string first = "first\tNoun\tthe first slot\n";
    const std::string last = "last\tNoun\tthe last slot\n";
    const std::size_t reads = 2 * lexorin::DataFileReader::BufferSize;
    // The other three slots go to the first entry, the line of x and the last entry, so the last
    // entry lands in the table's final slot.
    const std::size_t empty = std::size_t(DictionaryCapacity) - 3;
    // The line of x takes up the bytes left over: with first at 26 bytes and last at 24, its
    // length is reads - 51 - empty, which makes the text up to the end of last exactly two buffers
    // long. The first read ends on an LF as long as empty + 24 is at least BufferSize.
    std::string file = first + std::string(reads - first.size() - 1 - empty - last.size(), 'x') + "\n" +
                       Filler(empty) + last;
    return file + "over\tNoun\tpast the table\n";
}

struct Case {
    const char* name;
    std::string file;
    std::vector<std::u16string> queries;
    // The lines of the first query, case-sensitive, all classes checked.
    ResultLines expected;
    bool tooManyLines = false;
};

// Lets a failing test name its case rather than print its fields, some of which hold hundreds of
// kilobytes.
std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

class DirectLookUpTest : public ::testing::TestWithParam<Case> {};

// The last two queries probe the folding: ß has no partner within A to Z, and the brackets lie
// 0x20 below the braces just as capitals lie below small letters, so folding by that bit alone
// would wrongly join [x] and {x}.
const std::vector<std::u16string> CaseQueries = {u"apple", u"APPLE", u"Apple", u"", u"straße", u"[x]"};

std::vector<Case> Cases()
{
    // A CR is dropped wherever it stands, even inside a headword or a class, so the first five
    // lines all read as apple with the class Noun.
    const std::string crFile = "ap\rple\tNoun\tjoined\n\rapple\tNoun\tled by CR\napple\r\tNoun\tbefore TAB\n"
                               "apple\tNoun\tline end\r\r\napple\tNo\run\tinside the class\napp\tle\tx\n";
    // Used once as a definition and once as a last line with a single TAB and no LF, which is no
    // entry. The file comes to over 1.2 million bytes, so the test reads it in large chunks only.
    const std::string longLine(600 * 1024, 'd');
    // Rules the rows pin down: an entry has exactly two TABs, though its definition may be empty;
    // a 0x1A byte ends the file, but the text before it on its line still counts; a byte order
    // mark stays part of the first headword; a stray byte 0xFF reads as U+FFFD. After the last
    // slot a lone CR counts as a further line, while a 0x1A does not.
    return {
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

// The expected lines written by hand come first, since a mistake shared by all three routes would
// not show when they are only compared with each other.
TEST_P(DirectLookUpTest, AnswersAsTheWindow)
{
    const Case& c = GetParam();
    const Answers scanned = Scanned(c.file, c.queries, true, lexorin::StandardWordClasses(true));
    ASSERT_FALSE(scanned.lines.empty());
    EXPECT_EQ(scanned.lines[0], c.expected);
    EXPECT_EQ(scanned.tooManyLines, c.tooManyLines);

    WordClassList nounOnly = lexorin::StandardWordClasses(false);
    // The index depends on the order of the standard list; if that order changes, another class is
    // the one checked here.
    nounOnly[6].Checked = true;
    for (const bool caseSensitive : {true, false}) {
        for (const WordClassList& classes :
             {lexorin::StandardWordClasses(true), nounOnly, lexorin::StandardWordClasses(false)}) {
            SCOPED_TRACE(caseSensitive ? "case-sensitive" : "ignoring case");
            // Made once for each of the six settings, outside the chunk loop, as it always reads
            // with the source's default chunk.
            const Answers reference = Reference(c.file, c.queries, caseSensitive, classes);
            // The large chunk hands a short file over whole. Seven bytes cut it inside fields and
            // line ends: the crlf file arrives as apple, TAB, N, then oun, TAB, one, then CR, LF,
            // apple.
            for (const std::size_t chunk : {std::size_t(1) << 20, std::size_t(7)}) {
                if (chunk < 100 && c.file.size() > 100000)
                    continue; // a byte-sized read pattern adds nothing to the long files
                const Answers fromScan = Scanned(c.file, c.queries, caseSensitive, classes, chunk);
                const Answers fromIndex = Indexed(c.file, c.queries, caseSensitive, classes, chunk);
                EXPECT_EQ(fromScan.lines, reference.lines);
                EXPECT_EQ(fromIndex.lines, reference.lines);
                EXPECT_EQ(fromScan.tooManyLines, reference.tooManyLines);
                EXPECT_EQ(fromIndex.tooManyLines, reference.tooManyLines);
            }
        }
    }
}

// GoogleTest needs these names to be unique and made of letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Files, DirectLookUpTest, ::testing::ValuesIn(Cases()),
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

class DirectLookUpFailureTest : public ::testing::TestWithParam<FailureCase> {};

// Runs the loader, the scan and the index over sources that fail alike and expects the same code
// from each. The loader is checked against the row too, so the table of codes cannot drift from
// it.
TEST_P(DirectLookUpFailureTest, ReportsAsTheLoader)
{
    const FailureCase& c = GetParam();
    // Each reader uses up its source, so each gets a new one with the same failures. The codes 23
    // and 21 differ so that the result tells a failed read from a failed close.
    const auto source = [&] {
        FakeSource s(c.file, 5);
        if (c.readFailsAfter > 0)
            s.FailReadAfter(c.readFailsAfter, 23);
        if (c.closeFails)
            s.FailClose(21);
        return s;
    };
    // Gives 0 both for success and for ETooManyLines: the loader throws on too many lines while
    // ScanLookUp returns it, and only file failures are compared here. Any other exception passes
    // through and fails the test.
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

    FakeSource scanned = source();
    std::vector<ResultLines> answers;
    EXPECT_EQ(codeOf([&] {
                  lexorin::ScanLookUp(scanned, {u"apple"}, true, lexorin::StandardWordClasses(true), answers);
              }),
              c.code);
    // The source must be closed exactly once, also when a read or the close itself has failed.
    EXPECT_EQ(scanned.closes, 1);
    FakeSource indexed = source();
    // The constructor does all the reading, so a failure comes out of it. No index then exists
    // whose destructor could close the source, which is why the close is checked separately.
    EXPECT_EQ(codeOf([&] { lexorin::HeadwordIndex index(indexed, true); }), c.code);
    EXPECT_EQ(indexed.closes, 1);
}

// The two lines make 29 bytes. A failure after 12 strikes inside the first definition; one after
// 29 strikes the read that would have found the end of the file, and must still be reported.
const std::string Entries = "apple\tNoun\tone\npear\tNoun\ttwo\n";
const std::string Full = Filler(std::size_t(DictionaryCapacity));

// Where reading stops decides the code. The 0x1A is the 13th byte and comes with the third
// five-byte read, so the failure set after 20 bytes is never met. With every slot full, one more
// read tests for further lines: if it fails, 23 goes out; if it brings bytes, ETooManyLines does,
// and later failures no longer matter.
INSTANTIATE_TEST_SUITE_P(
    Failures, DirectLookUpFailureTest,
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

} // namespace
