// lexorin-mkdat on small excerpts of WordNet and GCIDE written in their real formats, and
// (where the packages are installed) on the full sources.
#include "DatWriter.h"
#include "Dictionary.h"
#include "GcideArchive.h"
#include "GcideMarkup.h"
#include "GcideReader.h"
#include "LookUpCore.h"
#include "MkdatCommand.h"
#include "Utf8.h"
#include "WordNetReader.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace lexorin;
using namespace lexorin::mkdat;

namespace {

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, std::string_view content)
{
    std::ofstream out(path, std::ios::binary);
    out.write(content.data(), std::streamsize(content.size()));
}

std::string Gzip(std::string_view text)
{
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::string out(deflateBound(&stream, uLong(text.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = uInt(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

std::string IndexNumber(std::uint64_t value)
{
    constexpr std::string_view Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string digits;
    do {
        digits.insert(digits.begin(), Alphabet[value % 64]);
        value /= 64;
    } while (value != 0);
    return digits;
}

std::string Utf8(const std::u16string& text) { return EncodeUtf8(text); }

// ---------------------------------------------------------------------------------------
// WordNet excerpt: data lines start with their own byte offset, so the files are assembled
// line by line and the index refers to the offsets that result.

constexpr std::string_view LicenceLines =
    "  1 This software and database is being provided to you, the LICENSEE, by  \n"
    "  2 Princeton University under the following license.  \n";

class DataFile {
public:
    DataFile() : text_(LicenceLines) {}
    // body: everything after the offset: "lex_filenum ss_type w_cnt words... | gloss"
    std::string Add(std::string_view body)
    {
        char offset[9];
        std::snprintf(offset, sizeof offset, "%08zu", text_.size());
        text_.append(offset).append(" ").append(body).append("  \n");
        return offset;
    }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

struct WordNetFiles {
    DataFile Noun, Verb, Adj, Adv;
    std::string IndexNoun, IndexVerb, IndexAdj, IndexAdv;
    std::string CountList; // cntlist.rev; not written when empty

    void Write(const fs::path& dir) const
    {
        fs::create_directories(dir);
        WriteFile(dir / "data.noun", Noun.Text());
        WriteFile(dir / "data.verb", Verb.Text());
        WriteFile(dir / "data.adj", Adj.Text());
        WriteFile(dir / "data.adv", Adv.Text());
        WriteFile(dir / "index.noun", std::string(LicenceLines) + IndexNoun);
        WriteFile(dir / "index.verb", std::string(LicenceLines) + IndexVerb);
        WriteFile(dir / "index.adj", std::string(LicenceLines) + IndexAdj);
        WriteFile(dir / "index.adv", std::string(LicenceLines) + IndexAdv);
        if (!CountList.empty())
            WriteFile(dir / "cntlist.rev", CountList);
    }
};

WordNetFiles SampleWordNet()
{
    WordNetFiles wn;
    // The tree stands before the fruit in the data file; the index puts the fruit first.
    const std::string tree = wn.Noun.Add("20 n 02 apple 0 orchard_apple_tree 0 001 @ 12651821 n 0000 | "
                                         "native Eurasian tree widely cultivated");
    const std::string fruit = wn.Noun.Add("13 n 01 apple 0 001 @ 07705931 n 0000 | "
                                          "fruit with red or yellow or green skin");
    const std::string runNoun = wn.Noun.Add("04 n 01 run 0 000 | a score in baseball made by a runner");
    const std::string heLetter = wn.Noun.Add("10 n 01 he 0 000 | the 5th letter of the Hebrew alphabet");
    const std::string earth = wn.Noun.Add("17 n 03 Earth 0 earth 1 globe 0 000 | the planet we live on");
    const std::string ohio = wn.Noun.Add("15 n 03 Ohio 0 Buckeye_State 0 OH 0 000 | a midwestern state");
    wn.IndexNoun = "apple n 2 1 @ 2 1 " + fruit + " " + tree + "  \n" +
                   "buckeye_state n 1 0 1 0 " + ohio + "  \n" +
                   "earth n 1 0 1 0 " + earth + "  \n" +
                   "globe n 1 0 1 0 " + earth + "  \n" +
                   "he n 1 0 1 0 " + heLetter + "  \n" +
                   "oh n 1 0 1 0 " + ohio + "  \n" +
                   "ohio n 1 0 1 0 " + ohio + "  \n" +
                   "orchard_apple_tree n 1 0 1 0 " + tree + "  \n" +
                   "run n 1 0 1 0 " + runNoun + "  \n";

    // Verb lines carry frames between the pointers and the gloss.
    const std::string runFast = wn.Verb.Add("38 v 01 run 0 001 @ 01835496 v 0000 02 + 01 00 + 02 00 | "
                                            "move fast by using one's feet; \"Don't run--you'll be out of breath\"");
    const std::string flee = wn.Verb.Add("38 v 02 run 2 flee 0 000 01 + 02 00 | flee; take to one's heels");
    wn.IndexVerb = "flee v 1 0 1 0 " + flee + "  \n" +
                   "run v 2 1 @ 2 2 " + runFast + " " + flee + "  \n";

    const std::string remote = wn.Adj.Add("00 a 01 remote 0 000 | located far away spatially");
    const std::string outback = wn.Adj.Add("00 s 02 outback(a) 0 remote 1 001 & " + remote +
                                           " a 0000 | inaccessible and sparsely populated");
    const std::string handy = wn.Adj.Add("00 s 02 handy 0 ready_to_hand(p) 0 000 | easy to reach");
    wn.IndexAdj = "handy a 1 0 1 0 " + handy + "  \n" +
                  "outback a 1 1 & 1 0 " + outback + "  \n" +
                  "ready_to_hand a 1 0 1 0 " + handy + "  \n" +
                  "remote a 2 1 & 2 0 " + remote + " " + outback + "  \n";

    const std::string apace = wn.Adv.Add("02 r 01 apace 0 000 | with rapid movement");
    wn.IndexAdv = "apace r 1 0 1 0 " + apace + "  \n";
    return wn;
}

// ---------------------------------------------------------------------------------------
// GCIDE excerpt, as dictd serves it: entries separated by an empty line, an index of
// headword, base-64 offset and length.

struct GcideEntry {
    std::vector<std::string> Keys; // index headwords that point to the entry
    std::string Text;
};

const std::vector<GcideEntry>& SampleGcideEntries()
{
    static const std::vector<GcideEntry> entries{
        {{"00-database-short"}, "00-database-short\n   The Collaborative International Dictionary of English v.0.48\n"},
        {{"And"},
         "And \\And\\, conj. [AS. and; akin to OS. endi, Icel. enda, OHG.\n"
         "   anti, enti, inti, unti, G. und. Cf, {An} if, {Ante-}.]\n"
         "   1. A particle which expresses the relation of connection or\n"
         "      addition.\n"
         "      [1913 Webster]\n"
         "\n"
         "   Note: (a) It is sometimes used emphatically; as, \"there are\n"
         "         women and women.\"\n"
         "         [1913 Webster]\n"
         "\n"
         "   2. In order to; -- used instead of the infinitival to.\n"
         "      [1913 Webster]\n"
         "\n"
         "            At least to try and teach the erring soul. --Milton.\n"
         "      [1913 Webster]\n"
         "\n"
         "   {And so forth}, and others; and the rest.\n"
         "      [1913 Webster]\n"},
        {{"Apple"},
         "Apple \\Ap\"ple\\, n. [AS. [ae]ppel, [ae]pl.]\n"
         "   1. The fleshy pome or fruit of a rosaceous tree.\n"
         "      [1913 Webster]\n"},
        {{"Dr", "doctor"},
         "Dr \\Dr.\\ n.\n"
         "   a licensed doctor of medicine. [abbrev.]\n"
         "\n"
         "   Syn: doctor.\n"
         "        [WordNet 1.5]\n"},
        {{"He", "Him", "His"},
         "He \\He\\ (h[=e]), pron. [nom. {He}; poss. {His} (h[i^]z); obj.\n"
         "   {Him} (h[i^]m).] [AS. h[=e], masc.]\n"
         "   1. The man or male being previously designated.\n"
         "      [1913 Webster]\n"
         "\n"
         "            Thy desire shall be to thy husband, and he shall\n"
         "            rule over thee.                       --Gen. iii.\n"
         "                                                  16.\n"
         "      [1913 Webster]\n"
         "\n"
         "   2. Any one; the man or person; -- used indefinitely.\n"
         "      [1913 Webster]\n"},
        {{"I", "Me", "We"},
         "I \\I\\ ([imac]), pron. [poss. {My} (m[imac]) or {Mine}\n"
         "   (m[imac]n); object. {Me} (m[=e]).]\n"
         "   [OE. i, ich, ic, AS. ic; akin to OS. & D. ik, G.\n"
         "   ich. [root]179. Cf. {Egoism}.]\n"
         "   The nominative case of the pronoun of the first person.\n"
         "   [1913 Webster]\n"},
        {{"Of"},
         "Of \\Of\\ ([o^]v), prep. [AS. of of, from, off.]\n"
         "   In a general sense, from, or out from; -- used in a variety\n"
         "   of applications; as:\n"
         "   [1913 Webster]\n"
         "\n"
         "   1. Denoting that from which anything proceeds; as, he is of\n"
         "      a race of kings.\n"
         "      [1913 Webster]\n"},
        {{"Oh"},
         "Oh \\Oh\\ ([=o]), interj. [See {O}, interj.]\n"
         "   An exclamation expressing various emotions, according to the\n"
         "   tone and manner. See the Note under {O}.\n"
         "   [1913 Webster]\n"},
        {{"10"},
         "10 \\10\\ adj.\n"
         "   1. denoting a quantity consisting of one more than nine; --\n"
         "      representing the number ten as Arabic numerals\n"
         "\n"
         "   Syn: ten, x\n"
         "        [WordNet 1.5 +PJC]\n"},
        {{"Tho", "Though"},
         "Tho \\Tho\\, Though \\Though\\, conj.\n"
         "   Notwithstanding; however; as a caf['e] pre[\"e]minent at 72[deg].\n"
         "   [1913 Webster]\n"},
    };
    return entries;
}

struct GcideFiles {
    std::string Text;
    std::string Index;
};

GcideFiles SampleGcide()
{
    GcideFiles files;
    for (const GcideEntry& entry : SampleGcideEntries()) {
        const std::size_t offset = files.Text.size();
        files.Text.append(entry.Text);
        for (const std::string& key : entry.Keys)
            files.Index += key + "\t" + IndexNumber(offset) + "\t" + IndexNumber(entry.Text.size()) + "\n";
        files.Text.append("\n");
    }
    return files;
}

// A temporary directory per test with the sample sources in wordnet/ and dictd/.
class MkdatTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("lexorin_mkdat_") + info->test_suite_name() + "_" + info->name();
        std::replace(name.begin(), name.end(), '/', '_');
        dir_ = fs::temp_directory_path() / (name + "_" + std::to_string(std::random_device()()));
        fs::create_directories(dir_);
        wordNet_ = SampleWordNet();
        wordNet_.Write(WordNetDir());
        WriteGcide(SampleGcide());
        fs::create_directories(Output().parent_path());
    }

    void TearDown() override { fs::remove_all(dir_); }

    fs::path WordNetDir() const { return dir_ / "wordnet"; }
    fs::path GcideDir() const { return dir_ / "dictd"; }
    fs::path Output() const { return dir_ / "out" / "en.dat"; }

    void WriteGcide(const GcideFiles& files) const
    {
        fs::create_directories(GcideDir());
        WriteFile(GcideDir() / "gcide.dict.dz", Gzip(files.Text));
        WriteFile(GcideDir() / "gcide.index", files.Index);
    }

    // Runs the command line; returns the exit status and keeps what it printed.
    int Run()
    {
        return Run({"--wordnet", WordNetDir().string(), "--gcide", GcideDir().string(), "-o", Output().string()});
    }

    int Run(const std::vector<std::string>& arguments)
    {
        std::ostringstream out;
        std::ostringstream err;
        const int status = RunMkdat(arguments, out, err);
        out_ = out.str();
        err_ = err.str();
        return status;
    }

    // Files in the output's directory other than the output itself: a temporary left behind.
    std::vector<std::string> Leftovers() const
    {
        std::vector<std::string> names;
        if (fs::exists(Output().parent_path())) {
            for (const auto& entry : fs::directory_iterator(Output().parent_path())) {
                if (entry.path() != Output())
                    names.push_back(entry.path().filename().string());
            }
        }
        return names;
    }

    fs::path dir_;
    WordNetFiles wordNet_;
    std::string out_;
    std::string err_;
};

std::vector<std::string> LookUp(const DictionaryTable& table, std::u16string_view query, bool caseSensitive = true)
{
    std::vector<std::string> lines;
    for (const std::u16string& line : LookUpLines(query, caseSensitive, StandardWordClasses(true), table))
        lines.push_back(Utf8(line));
    return lines;
}

std::vector<std::string> FileLines(const std::string& content)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = content.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(content.substr(start, end - start));
    EXPECT_EQ(start, content.size()) << "the last line has no LF";
    return lines;
}

// ---------------------------------------------------------------------------------------

TEST(MkdatWordNet, LemmaAsAReaderWritesIt)
{
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"apple", "apple"},
        {"orchard_apple_tree", "orchard apple tree"},
        {"outback(a)", "outback"},         // prenominal marker
        {"ready_to_hand(p)", "ready to hand"}, // predicative marker
        {"galore(ip)", "galore"},          // immediately postnominal marker
        {"New_York", "New York"},          // case kept
        {"Buckeye_State", "Buckeye State"},
        {"(a)", "(a)"},                    // nothing but a marker is no marker
    };
    for (const auto& [word, lemma] : cases)
        EXPECT_EQ(ReaderLemma(word), lemma) << word;
}

TEST_F(MkdatTest, WordNetClassesSpellingsAndSenseOrder)
{
    const std::vector<DictLine> lines = ReadWordNet(WordNetDir());
    std::vector<std::string> seen;
    for (const DictLine& line : lines)
        seen.push_back(line.Headword + "|" + line.WordClass + "|" + line.Definition);
    const auto position = [&](const std::string& text) {
        return std::find(seen.begin(), seen.end(), text) - seen.begin();
    };
    const std::string fruit = "apple|Noun|fruit with red or yellow or green skin";
    const std::string tree = "apple|Noun|native Eurasian tree widely cultivated";
    const std::string expected[] = {
        fruit,
        tree,
        "orchard apple tree|Noun|native Eurasian tree widely cultivated",
        "Earth|Noun|the planet we live on", // one synset, the lemma "earth" in two cases
        "earth|Noun|the planet we live on",
        "OH|Noun|a midwestern state",
        "Buckeye State|Noun|a midwestern state",
        "run|Verb|move fast by using one's feet; \"Don't run--you'll be out of breath\"",
        "run|Verb|flee; take to one's heels",
        "outback|Adjective|inaccessible and sparsely populated", // satellite s -> Adjective
        "ready to hand|Adjective|easy to reach",
        "remote|Adjective|located far away spatially",
        "apace|Adverb|with rapid movement",
    };
    for (const std::string& line : expected)
        EXPECT_NE(position(line), std::ssize(seen)) << line;
    // The index's sense order, not the data file's
    EXPECT_LT(position(fruit), position(tree));
    EXPECT_LT(position("run|Verb|move fast by using one's feet; \"Don't run--you'll be out of breath\""),
              position("run|Verb|flee; take to one's heels"));
    EXPECT_EQ(lines.size(), 20u);
}

TEST_F(MkdatTest, WordNetClassRankFollowsTagCounts)
{
    const auto runRanks = [&] {
        std::vector<std::pair<std::string, int>> ranks;
        for (const DictLine& line : ReadWordNet(WordNetDir())) {
            if (line.Headword == "run")
                ranks.emplace_back(line.WordClass, line.ClassRank);
        }
        return ranks;
    };
    // Without cntlist.rev, and on a tie, nouns come first.
    EXPECT_EQ(runRanks(), (std::vector<std::pair<std::string, int>>{{"Noun", 0}, {"Verb", 1}, {"Verb", 1}}));
    wordNet_.CountList = "run%1:04:00:: 1 3\nrun%2:38:00:: 1 40\nrun%2:38:01:: 2 2\nremote%3:00:00:: 1 5\n";
    wordNet_.Write(WordNetDir());
    EXPECT_EQ(runRanks(), (std::vector<std::pair<std::string, int>>{{"Noun", 1}, {"Verb", 0}, {"Verb", 0}}));
}

// ---------------------------------------------------------------------------------------

TEST(MkdatGcideMarkup, CleanText)
{
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"See {Ante-}.", "See Ante-."},                                 // cross-reference braces
        {"pre[\"e]minent; caf['e]; 72[deg] Fahr.", "pre\u00EBminent; caf\u00E9; 72\u00B0 Fahr."},
        {"[ae]ppel, [oe]uvre, [alpha]", "\u00E6ppel, \u0153uvre, \u03B1"},
        {"relation of connection or\n      addition.", "relation of connection or addition."},
        {"See the Note under {O}.\n   [1913 Webster]", "See the Note under O."},
        {"A word. [WordNet 1.5 +PJC] More.", "A word. More."},
        {"x [Webster 1913 Suppl.]", "x"},
        {"In; on. [Obs.] --Shak.", "In; on. [Obs.] --Shak."},   // usage labels stay
        {"told to her of [by] some", "told to her of [by] some"}, // an editor's insertion stays
        {"b[asl]`", "b[asl]`"},                                   // an unknown code stays
        {"  blanks \t and\r\nbreaks  ", "blanks and breaks"},
        {"", ""},
    };
    for (const auto& [raw, clean] : cases)
        EXPECT_EQ(CleanGcideText(raw), clean) << raw;
}

TEST(MkdatGcideMarkup, SpellingAndCitations)
{
    EXPECT_EQ(CleanGcideSpelling("Ab*bre`vi*a\"tion"), "Abbreviation");
    EXPECT_EQ(CleanGcideSpelling("Ab\"b['e]`"), "Abb\u00E9");
    EXPECT_EQ(CleanGcideSpelling("Q.E.D"), "Q.E.D");
    EXPECT_EQ(CleanGcideSpelling("Kyr\"i*e e*lei\"son"), "Kyrie eleison");

    for (const std::string_view citation : {"1913 Webster", "WordNet 1.5 +PJC", "AS", "Century Dict. 1906",
                                            "1913 Webster + WordNet 1.5", "WordNet sense 2"})
        EXPECT_TRUE(IsCitation(citation)) << citation;
    for (const std::string_view other : {"Obs.", "AS. and; akin to OS. endi", "R.", "1913", "", "by"})
        EXPECT_FALSE(IsCitation(other)) << other;
}

TEST(MkdatGcideArchive, IndexNumbers)
{
    EXPECT_EQ(DecodeIndexNumber("A"), 0u);
    EXPECT_EQ(DecodeIndexNumber("/"), 63u);
    EXPECT_EQ(DecodeIndexNumber("BA"), 64u);
    EXPECT_EQ(DecodeIndexNumber("Bjg0c"), 26086684u);
    EXPECT_EQ(DecodeIndexNumber(""), std::nullopt);
    EXPECT_EQ(DecodeIndexNumber("A=B"), std::nullopt);
    EXPECT_EQ(DecodeIndexNumber("AAAAAAAAAAA"), std::nullopt); // 66 bits
    for (const std::uint64_t value : {0ull, 1ull, 4028ull, 39952321ull})
        EXPECT_EQ(DecodeIndexNumber(IndexNumber(value)), value);
}

struct EntryCase {
    const char* Name;
    std::string_view Entry;
    std::vector<std::string> Lines; // "headword|class|definition"
};

class MkdatGcideEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(MkdatGcideEntry, Lines)
{
    std::vector<std::string> lines;
    for (const DictLine& line : GcideEntryLines(GetParam().Entry)) {
        EXPECT_EQ(line.From, Source::Gcide);
        lines.push_back(line.Headword + "|" + line.WordClass + "|" + line.Definition);
    }
    EXPECT_EQ(lines, GetParam().Lines);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, MkdatGcideEntry,
    ::testing::Values(
        // Parts of speech and the class they map onto
        EntryCase{"ConjunctionAfterAdverb",
                  "Also \\Al\"so\\, adv. & conj. [AS. eallsw[=a].]\n"
                  "   In like manner.\n"
                  "   [1913 Webster]\n",
                  {"also|Conjunction|In like manner."}},
        EntryCase{"IndefinitePronoun",
                  "One \\One\\ (w[u^]n), indef. pron.\n"
                  "   Any person, indefinitely.\n"
                  "   [1913 Webster]\n",
                  {"one|Pronoun|Any person, indefinitely."}},
        EntryCase{"NounAbbreviation",
                  "cod \\c.o.d.\\ n. abbr. (Commerce)\n"
                  "   an abbreviation of {collect on delivery}.\n"
                  "   [PJC]\n",
                  {"c.o.d.|Abbreviation|an abbreviation of collect on delivery."}},
        EntryCase{"AbbreviationLabel",
                  "lcm \\lcm\\ n.\n"
                  "   the least common multiple. [abbr.]\n",
                  {"lcm|Abbreviation|the least common multiple. [abbr.]"}},
        EntryCase{"EtymologyIsNoAbbreviation",
                  "Bate \\Bate\\, n. [Prob. abbrev. from debate.]\n"
                  "   Strife. [Obs.]\n"
                  "   [1913 Webster]\n",
                  {}},
        EntryCase{"OrdinalInDigits",
                  "10th \\10th\\ adj.\n"
                  "   1. coming next after the ninth in a series\n"
                  "\n"
                  "   Syn: tenth\n"
                  "        [WordNet 1.5]\n",
                  {"10th|Numeral|coming next after the ninth in a series"}},
        EntryCase{"NumberWordIsAnAdjective", "Ten \\Ten\\, a.\n   One more than nine.\n   [1913 Webster]\n", {}},
        EntryCase{"Noun", "Apple \\Ap\"ple\\, n.\n   The fruit.\n   [1913 Webster]\n", {}},
        EntryCase{"NoHeadword", "00-database-url\n   ftp://ftp.gnu.org/gnu/gcide\n", {}},
        // Headers that wrap
        EntryCase{"PartOfSpeechOnTheNextLine",
                  "Whichever \\Which*ev\"er\\, Whichsoever \\Which`so*ev\"er\\, pron. &\n"
                  "   a.\n"
                  "   Whether one or another.\n"
                  "   [1913 Webster]\n",
                  {"whichever|Pronoun|Whether one or another.", "whichsoever|Pronoun|Whether one or another."}},
        EntryCase{"JoinerOnTheNextLine",
                  "Aboon \\A*boon\"\\, prep.\n"
                  "   and adv. Above. [Scot. & Prov. Eng.]\n",
                  {"aboon|Preposition|Above. [Scot. & Prov. Eng.]"}},
        EntryCase{"GrammarNoteAfterSemicolon",
                  "We \\We\\ (w[=e]), pron.; pl. of I. [Poss. {Our} (our) or {Ours}\n"
                  "   (ourz).] [AS. w[=e]; akin to OS.\n"
                  "   w[imac].]\n"
                  "   The plural nominative case of the pronoun of the first person.\n"
                  "   [1913 Webster]\n",
                  {"we|Pronoun|The plural nominative case of the pronoun of the first person."}},
        // Headword case
        EntryCase{"ApostropheBeforeCapital",
                  "'Neath \\'Neath\\, prep.\n"
                  "   Beneath. [Poetic]\n"
                  "   [1913 Webster]\n",
                  {"'neath|Preposition|Beneath. [Poetic]"}},
        EntryCase{"CapitalO",
                  "O \\O\\, interj.\n"
                  "   An exclamation used in calling or directly addressing a person.\n"
                  "   [1913 Webster]\n",
                  {"O|Interjection|An exclamation used in calling or directly addressing a person."}},
        // Bodies
        EntryCase{"SubSensesAfterQuotations",
                  "What \\What\\ (hw[o^]t), pron., a., & adv. [AS. hw[ae]t.]\n"
                  "   [1913 Webster]\n"
                  "   1. As an exclamatory word:\n"
                  "      (a) Used absolutely; -- often with a\n"
                  "          question following. \"What welcome be thou.\" --Chaucer.\n"
                  "          [1913 Webster]\n"
                  "\n"
                  "                What, could ye not watch with me one hour?\n"
                  "                                                  --Matt. xxvi.\n"
                  "          [1913 Webster]\n"
                  "      (b) Used adjectively; as, what folly!\n"
                  "          [1913 Webster]\n"
                  "\n"
                  "   Note: What is sometimes used as a conjunction.\n"
                  "         [1913 Webster]\n"
                  "\n"
                  "   2. As a relative pronoun.\n"
                  "      [1913 Webster]\n",
                  {"what|Pronoun|As an exclamatory word: (a) Used absolutely; -- often with a question following. "
                   "\"What welcome be thou.\" --Chaucer. (b) Used adjectively; as, what folly!",
                   "what|Pronoun|As a relative pronoun."}},
        EntryCase{"StrayWordAfterCitation",
                  "Scat \\Scat\\ (sk[a^]t), interj.\n"
                  "   Go away; begone.\n"
                  "   [1913 Webster] Scat\n",
                  {"scat|Interjection|Go away; begone."}},
        EntryCase{"BracketAcrossLines",
                  "Tilly-vally \\Til\"ly-val`ly\\, interj., adv., or a.\n"
                  "   Contempt. [Written also {tille-vally},\n"
                  "   {tilly-fally}.] --Shak.\n"
                  "   [1913 Webster]\n",
                  {"tilly-vally|Interjection|Contempt. [Written also tille-vally, tilly-fally.] --Shak."}}),
    [](const ::testing::TestParamInfo<EntryCase>& row) { return std::string(row.param.Name); });

TEST_F(MkdatTest, GcideClosedClassesInDictionaryOrder)
{
    std::vector<std::string> lines;
    for (const DictLine& line : ReadGcide(GcideDir()))
        lines.push_back(line.Headword + "|" + line.WordClass + "|" + line.Definition);
    const std::vector<std::string> expected{
        "and|Conjunction|A particle which expresses the relation of connection or addition.",
        "and|Conjunction|In order to; -- used instead of the infinitival to.",
        "Dr.|Abbreviation|a licensed doctor of medicine. [abbrev.]",
        "he|Pronoun|The man or male being previously designated.",
        "he|Pronoun|Any one; the man or person; -- used indefinitely.",
        "I|Pronoun|The nominative case of the pronoun of the first person.",
        "of|Preposition|Denoting that from which anything proceeds; as, he is of a race of kings.",
        "oh|Interjection|An exclamation expressing various emotions, according to the tone and manner. "
        "See the Note under O.",
        "10|Numeral|denoting a quantity consisting of one more than nine; -- representing the number ten as "
        "Arabic numerals",
        "tho|Conjunction|Notwithstanding; however; as a caf\u00E9 pre\u00EBminent at 72\u00B0.",
        "though|Conjunction|Notwithstanding; however; as a caf\u00E9 pre\u00EBminent at 72\u00B0.",
    };
    EXPECT_EQ(lines, expected);
}

// ---------------------------------------------------------------------------------------

TEST(MkdatWriter, ArrangeGroupsHeadwordsGcideFirstThenClassRank)
{
    const auto wn = [](std::string headword, std::string wordClass, std::string definition, std::uint8_t rank) {
        return DictLine{std::move(headword), std::move(wordClass), std::move(definition), Source::WordNet, rank};
    };
    const auto gc = [](std::string headword, std::string wordClass, std::string definition) {
        return DictLine{std::move(headword), std::move(wordClass), std::move(definition), Source::Gcide, 0};
    };
    std::vector<DictLine> wordNet{wn("run", "Noun", "n1", 1), wn("run", "Noun", "n2", 1), wn("OH", "Noun", "Ohio", 0),
                                  wn("run", "Verb", "v1", 0), wn("run", "Verb", "v2", 0), wn("apple", "Noun", "a1", 0)};
    std::vector<DictLine> gcide{gc("oh", "Interjection", "i1"), gc("of", "Preposition", "p1")};
    const Arranged arranged = ArrangeLines(wordNet, gcide, 100);
    std::vector<std::string> order;
    for (const DictLine& line : arranged.Lines)
        order.push_back(line.Headword + ":" + line.Definition);
    EXPECT_EQ(order, (std::vector<std::string>{"apple:a1", "of:p1", "oh:i1", "OH:Ohio", "run:v1", "run:v2", "run:n1",
                                               "run:n2"}));
    EXPECT_EQ(arranged.DroppedWordNet + arranged.DroppedGcide, 0u);

    // Over capacity: WordNet is kept first, GCIDE fills what room is left.
    const Arranged tight = ArrangeLines(wordNet, gcide, 7);
    EXPECT_EQ(tight.Lines.size(), 7u);
    EXPECT_EQ(tight.DroppedWordNet, 0u);
    EXPECT_EQ(tight.DroppedGcide, 1u);
    const Arranged tighter = ArrangeLines(wordNet, gcide, 4);
    EXPECT_EQ(tighter.DroppedWordNet, 2u);
    EXPECT_EQ(tighter.DroppedGcide, 2u);
    EXPECT_TRUE(std::none_of(tighter.Lines.begin(), tighter.Lines.end(),
                             [](const DictLine& line) { return line.From == Source::Gcide; }));
}

TEST(MkdatWriter, LoaderField)
{
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"a\tb", "a b"},
        {"x\r\ny", "x  y"},
        {std::string_view("end\x1a", 4), "end "},
        {std::string_view("nul\0x", 5), "nul x"},
        {"caf\xff", "caf\uFFFD"},               // not UTF-8
        {"\xc3\xa9t\xc3\xa9", "\u00E9t\u00E9"},   // UTF-8 stays
        {"", ""},
    };
    for (const auto& [raw, field] : cases)
        EXPECT_EQ(LoaderField(raw), field) << raw;
}

// ---------------------------------------------------------------------------------------

TEST_F(MkdatTest, OutputLoadsAndAnswersTheUsualLookUps)
{
    wordNet_.CountList = "run%1:04:00:: 1 3\nrun%2:38:00:: 1 40\n";
    wordNet_.Write(WordNetDir());
    ASSERT_EQ(Run(), 0) << err_;
    EXPECT_NE(out_.find("31 lines"), std::string::npos) << out_;
    EXPECT_TRUE(Leftovers().empty());

    const std::string content = ReadFile(Output());
    for (const std::string& line : FileLines(content))
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 2) << line;
    EXPECT_EQ(content.find('\r'), std::string::npos);
    EXPECT_EQ(EncodeUtf8(DecodeUtf8(content)), content) << "not well-formed UTF-8";

    DictionaryTable table;
    LoadDictionaryFile(Output(), table);
    using Lines = std::vector<std::string>;
    EXPECT_EQ(LookUp(table, u"apple"), (Lines{"Noun: fruit with red or yellow or green skin",
                                              "Noun: native Eurasian tree widely cultivated"}));
    EXPECT_EQ(LookUp(table, u"run"),
              (Lines{"Verb: move fast by using one's feet; \"Don't run--you'll be out of breath\"",
                     "Verb: flee; take to one's heels",
                     "Noun: a score in baseball made by a runner"}));
    EXPECT_EQ(LookUp(table, u"of"),
              (Lines{"Preposition: Denoting that from which anything proceeds; as, he is of a race of kings."}));
    EXPECT_EQ(LookUp(table, u"and"),
              (Lines{"Conjunction: A particle which expresses the relation of connection or addition.",
                     "Conjunction: In order to; -- used instead of the infinitival to."}));
    EXPECT_EQ(LookUp(table, u"he"), (Lines{"Pronoun: The man or male being previously designated.",
                                           "Pronoun: Any one; the man or person; -- used indefinitely.",
                                           "Noun: the 5th letter of the Hebrew alphabet"}));
    const std::string oh = "Interjection: An exclamation expressing various emotions, according to the tone and "
                           "manner. See the Note under O.";
    EXPECT_EQ(LookUp(table, u"oh"), (Lines{oh}));
    EXPECT_EQ(LookUp(table, u"oh", false), (Lines{oh, "Noun: a midwestern state"}));
    EXPECT_EQ(LookUp(table, u"Apple"), std::vector<std::string>{}); // GCIDE's nouns are left to WordNet
}

TEST_F(MkdatTest, SameInputSameBytes)
{
    ASSERT_EQ(Run(), 0) << err_;
    const std::string first = ReadFile(Output());
    ASSERT_EQ(Run(), 0) << err_;
    EXPECT_EQ(ReadFile(Output()), first);
}

TEST_F(MkdatTest, CapacityKeepsWordNetFirst)
{
    MkdatOptions options;
    options.WordNetDir = WordNetDir();
    options.GcideDir = GcideDir();
    options.Output = dir_ / "small.dat";
    options.MaxLines = 21; // WordNet's 20 and one of GCIDE's 11
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(BuildDataFile(options, out, err), 0) << err.str();
    EXPECT_NE(err.str().find("dropped 0 WordNet and 10 GCIDE lines"), std::string::npos) << err.str();
    const std::vector<std::string> lines = FileLines(ReadFile(options.Output));
    EXPECT_EQ(lines.size(), 21u);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "and\tConjunction\tA particle which expresses the relation of "
                                                     "connection or addition."),
              1);
}

TEST_F(MkdatTest, ReplacesAnEarlierOutputWhole)
{
    fs::create_directories(Output().parent_path());
    WriteFile(Output(), "old\tNoun\tline\n");
    ASSERT_EQ(Run(), 0) << err_;
    const std::string content = ReadFile(Output());
    EXPECT_EQ(content.find("old\tNoun"), std::string::npos);
    EXPECT_NE(content.find("apple\tNoun\t"), std::string::npos);
    EXPECT_TRUE(Leftovers().empty());
}

TEST_F(MkdatTest, Arguments)
{
    EXPECT_EQ(Run({}), 2);
    EXPECT_NE(err_.find("usage: lexorin-mkdat"), std::string::npos);
    EXPECT_EQ(Run({"--wordnet", WordNetDir().string()}), 2); // no -o
    EXPECT_EQ(Run({"-o"}), 2);
    EXPECT_EQ(Run({"--bogus", "x", "-o", Output().string()}), 2);
    EXPECT_EQ(Run({"--help"}), 0);
    EXPECT_NE(out_.find("-o FILE"), std::string::npos);
    EXPECT_EQ(err_, "");
    EXPECT_FALSE(fs::exists(Output()));
}

// --help and --version answer on stdout with status 0 wherever they stand, and write nothing.
TEST_F(MkdatTest, HelpAndVersionWinOverTheRest)
{
    const struct {
        std::vector<std::string> Arguments;
        std::string Out;
    } cases[] = {
        {{"--version"}, "lexorin-mkdat " LEXORIN_MKDAT_VERSION "\n"},
        {{"-o", Output().string(), "--version"}, "lexorin-mkdat " LEXORIN_MKDAT_VERSION "\n"},
        {{"--gcide", GcideDir().string(), "--help", "-o", Output().string()}, "usage: lexorin-mkdat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Arguments.back());
        EXPECT_EQ(Run(c.Arguments), 0);
        EXPECT_EQ(out_.substr(0, c.Out.size()), c.Out);
        EXPECT_EQ(err_, "");
        EXPECT_FALSE(fs::exists(Output()));
    }
}

// A broken source: exit status 1, a message that names the file and the fault, nothing
// written under the output's name, no temporary left, and an earlier output untouched.
struct BrokenSource {
    const char* Name;
    void (*Break)(const fs::path& wordNet, const fs::path& gcide);
    std::vector<std::string> Message; // parts the message holds
};

class MkdatBrokenSource : public MkdatTest, public ::testing::WithParamInterface<BrokenSource> {};

TEST_P(MkdatBrokenSource, FailsCleanly)
{
    GetParam().Break(WordNetDir(), GcideDir());
    EXPECT_EQ(Run(), 1);
    for (const std::string& part : GetParam().Message)
        EXPECT_NE(err_.find(part), std::string::npos) << "message: " << err_ << "\nmissing: " << part;
    EXPECT_EQ(err_.rfind("lexorin-mkdat: ", 0), 0u) << err_;
    EXPECT_FALSE(fs::exists(Output()));
    EXPECT_TRUE(Leftovers().empty());

    // The same with an earlier output in place: it stays as it was.
    WriteFile(Output(), "mine\tNoun\tmy own word list\n");
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(ReadFile(Output()), "mine\tNoun\tmy own word list\n");
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
}

void ReplaceInFile(const fs::path& path, const std::string& from, const std::string& to)
{
    std::string text = ReadFile(path);
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    WriteFile(path, text);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, MkdatBrokenSource,
    ::testing::Values(
        BrokenSource{"WordNetDirectoryMissing",
                     [](const fs::path& wn, const fs::path&) { fs::remove_all(wn); },
                     {"index.noun", "No such file or directory"}},
        BrokenSource{"DataFileMissing",
                     [](const fs::path& wn, const fs::path&) { fs::remove(wn / "data.verb"); },
                     {"data.verb", "No such file or directory"}},
        BrokenSource{"IndexCountsOff",
                     [](const fs::path& wn, const fs::path&) {
                         ReplaceInFile(wn / "index.noun", "apple n 2 1 @ 2 1", "apple n 3 1 @ 2 1");
                     },
                     {"index.noun:3: malformed index line"}},
        BrokenSource{"IndexOfAnotherPartOfSpeech",
                     [](const fs::path& wn, const fs::path&) {
                         ReplaceInFile(wn / "index.adv", "apace r", "apace n");
                     },
                     {"index.adv:3:", "part of speech 'n'"}},
        BrokenSource{"OffsetInsideALine",
                     [](const fs::path& wn, const fs::path&) {
                         ReplaceInFile(wn / "index.adv", "apace r 1 0 1 0 00000", "apace r 1 0 1 0 00001");
                     },
                     {"data.adv", "no data line starts there"}},
        BrokenSource{"IndexAndDataDisagree",
                     [](const fs::path& wn, const fs::path&) {
                         ReplaceInFile(wn / "data.adv", "apace 0", "swift 0");
                     },
                     {"index.adv:3:", "has no word 'apace'"}},
        BrokenSource{"EmptyIndex",
                     [](const fs::path& wn, const fs::path&) { WriteFile(wn / "index.verb", ""); },
                     {"index.verb", "no index entries"}},
        BrokenSource{"MalformedCountList",
                     [](const fs::path& wn, const fs::path&) {
                         WriteFile(wn / "cntlist.rev", "run%2:38:00:: 1 many\n");
                     },
                     {"cntlist.rev:1:", "malformed"}},
        BrokenSource{"GcideDirectoryMissing",
                     [](const fs::path&, const fs::path& gc) { fs::remove_all(gc); },
                     {"gcide.dict.dz", "No such file or directory"}},
        BrokenSource{"DictionaryNotGzip",
                     [](const fs::path&, const fs::path& gc) {
                         WriteFile(gc / "gcide.dict.dz", SampleGcide().Text);
                     },
                     {"gcide.dict.dz", "not a valid gzip"}},
        BrokenSource{"DictionaryTruncated",
                     [](const fs::path&, const fs::path& gc) {
                         const std::string whole = ReadFile(gc / "gcide.dict.dz");
                         WriteFile(gc / "gcide.dict.dz", whole.substr(0, whole.size() / 2));
                     },
                     {"gcide.dict.dz", "ends early"}},
        BrokenSource{"IndexNotBase64",
                     [](const fs::path&, const fs::path& gc) {
                         WriteFile(gc / "gcide.index", "And\tF=EZ\tZZ\n");
                     },
                     {"gcide.index:1:", "not base 64"}},
        BrokenSource{"IndexWithoutLength",
                     [](const fs::path&, const fs::path& gc) {
                         WriteFile(gc / "gcide.index", "And\tFFEZ\n");
                     },
                     {"gcide.index:1:", "malformed index line"}},
        BrokenSource{"IndexPastTheText",
                     [](const fs::path&, const fs::path& gc) {
                         WriteFile(gc / "gcide.index", "Oh\tA\tB\nOf\tBAAAA\tB\n");
                     },
                     {"gcide.index:2:", "past the end"}}),
    [](const ::testing::TestParamInfo<BrokenSource>& row) { return std::string(row.param.Name); });

TEST_F(MkdatTest, OutputThatCannotBeWritten)
{
    fs::remove_all(Output().parent_path());
    EXPECT_EQ(Run(), 1);
    EXPECT_NE(err_.find("cannot write " + Output().string() + ": No such file or directory"), std::string::npos)
        << err_;

    // A directory in the output's place is left as it is, and so is its directory.
    fs::create_directories(Output() / "inside");
    EXPECT_EQ(Run(), 1);
    EXPECT_NE(err_.find("cannot write " + Output().string()), std::string::npos) << err_;
    EXPECT_TRUE(fs::is_directory(Output() / "inside"));
    EXPECT_TRUE(Leftovers().empty());
}

// ---------------------------------------------------------------------------------------

// The whole of the installed sources: the file the run script writes beside the program.
TEST(MkdatInstalledSources, FullDictionaryFitsTheTableAndEveryLineIsAnEntry)
{
    const fs::path wordNet = "/usr/share/wordnet";
    const fs::path dictd = "/usr/share/dictd";
    if (!fs::exists(wordNet / "index.noun") || !fs::exists(dictd / "gcide.index"))
        GTEST_SKIP() << "wordnet-base and dict-gcide are not installed";
    const fs::path dir = fs::temp_directory_path() / ("lexorin_mkdat_full_" + std::to_string(std::random_device()()));
    fs::create_directories(dir);
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunMkdat({"-o", (dir / "en.dat").string()}, out, err);
    const std::string content = status == 0 ? ReadFile(dir / "en.dat") : std::string();
    DictionaryTable table;
    if (status == 0)
        LoadDictionaryFile(dir / "en.dat", table);
    fs::remove_all(dir);
    ASSERT_EQ(status, 0) << err.str();

    const std::vector<std::string> lines = FileLines(content);
    EXPECT_LE(lines.size(), std::size_t(DictionaryCapacity));
    EXPECT_GT(lines.size(), 200000u);
    std::size_t notEntries = 0;
    for (const std::string& line : lines)
        notEntries += std::count(line.begin(), line.end(), '\t') != 2;
    EXPECT_EQ(notEntries, 0u);
    for (std::size_t slot = 0; slot < lines.size(); ++slot) {
        if (table.Words.ElementLength(std::int32_t(slot)) == 0) {
            ADD_FAILURE() << "slot " << slot << " holds no headword: " << lines[slot];
            break;
        }
    }
    for (const std::u16string_view word : {u"apple", u"run", u"of", u"and", u"he", u"oh"})
        EXPECT_FALSE(LookUp(table, word).empty()) << Utf8(std::u16string(word));
}

} // namespace
