// lexorin-mkdat on small excerpts of WordNet and GCIDE written in their real formats, and
// (where the packages are installed) on the full sources.
#include "ComputingDictionaries.h"
#include "DatWriter.h"
#include "DefinitionText.h"
#include "Dictionary.h"
#include "FunctionWords.h"
#include "GcideArchive.h"
#include "GcideMarkup.h"
#include "GcideReader.h"
#include "Inflections.h"
#include "LookUpCore.h"
#include "MkdatCommand.h"
#include "Numerals.h"
#include "ShortForms.h"
#include "Utf8.h"
#include "WordList.h"
#include "WordNetReader.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace lexorin;
using namespace lexorin::mkdat;

namespace {

// Reads the bytes as they stand: binary mode keeps a CR visible, which the check for '\r' in the
// output relies on. A file that cannot be opened gives an empty string and no error, so a test
// that compares contents sees "" rather than a message about the path.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held, and expects its directory to exist; a failed open or write goes
// unreported here. The length comes from the view and not from a terminating NUL, so contents with
// NUL bytes reach the disk whole. The stream closes on return, so the next read sees the full
// content.
void WriteFile(const fs::path& path, std::string_view content)
{
    std::ofstream out(path, std::ios::binary);
    out.write(content.data(), std::streamsize(content.size()));
}

// Compresses the text in one step into a gzip member held in memory, the form WriteGcide and the
// FOLDOC and VERA test put on disk as a .dict.dz file. The result is an ordinary gzip stream; the
// offsets in the index files count bytes of the uncompressed text, so compression does not shift
// them.
std::string Gzip(std::string_view text)
{
    z_stream stream{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own
    // zlib wrapper. Without it the tool would refuse the sample dictionary as no valid gzip.
    EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound needs the initialised stream, since the bound depends on the settings given
    // above. The buffer is then large enough for the whole result, which is why a single deflate
    // call with Z_FINISH below must report Z_STREAM_END.
    std::string out(deflateBound(&stream, uLong(text.size())), '\0');
    // zlib declares next_in without const unless told otherwise, though deflate reads from it and
    // does not write to it. The cast therefore leaves the caller's text unchanged.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = uInt(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    // The buffer was sized by the upper bound, so it is cut to the bytes really written. Left at
    // its full size, the file would carry a tail of NUL bytes after the gzip trailer.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Writes a number as a dictd index does: base 64 with the most significant digit first and no
// padding. It is the inverse of DecodeIndexNumber, and the round trip is tested below. For 64 the
// first pass gives the digit 0, "A", the second puts the digit 1, "B", in front, and the result is
// "BA".
std::string IndexNumber(std::uint64_t value)
{
    constexpr std::string_view Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string digits;
    // The loop runs once before it tests the value, so 0 becomes "A". A plain while loop would
    // return an empty string, which DecodeIndexNumber refuses, and the entry at offset 0 would
    // have no usable index line.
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

// Grows a data file and hands out the address of each line as it is added. Callers keep the
// returned offset and put it into index lines or into the pointers of later lines, so a line must
// be added before anything refers to it. The text begins with the licence lines, so no synset has
// offset 0.
class DataFile {
public:
    DataFile() : text_(LicenceLines) {}
    // body: everything after the offset: "lex_filenum ss_type w_cnt words... | gloss"
    std::string Add(std::string_view body)
    {
        // Eight digits and the terminating NUL. The format pads with zeros to that fixed width, so
        // a file of 130 bytes gives "00000130". A text of 100,000,000 bytes or more would need a
        // ninth digit and be cut, far beyond what an excerpt reaches.
        char offset[9];
        // The size is taken before anything is appended, which makes it the position of the line's
        // first byte. Formatting it after the append would give the start of the following line
        // instead.
        std::snprintf(offset, sizeof offset, "%08zu", text_.size());
        text_.append(offset).append(" ").append(body).append("  \n");
        return offset;
    }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

// The full set of WordNet source files in memory. Tests change a field and call Write again to get
// a variant on disk. The index strings hold entries without the licence lines, which Write puts in
// front, while the DataFile members carry theirs from the start.
struct WordNetFiles {
    DataFile Noun, Verb, Adj, Adv;
    std::string IndexNoun, IndexVerb, IndexAdj, IndexAdv;
    std::string CountList; // cntlist.rev; not written when empty
    // The exception lists: "form base..." per line.
    std::string NounExc = "mice mouse\n";
    // Two irregular pasts with different fates in the finished file: "ran" gets a line made from
    // this pair, while "was" is described by a hand-written line, so its pair adds nothing.
    std::string VerbExc = "ran run\nwas be\n";
    std::string AdjExc = "remoter remote\n";
    // An empty list is still written as an empty file. An exception list may hold no entries, but
    // a list that cannot be found stops the run, as the ExceptionListMissing case shows.
    std::string AdvExc = "";

    // Writes the fields over whatever the directory holds. A cntlist.rev from an earlier call is
    // not removed when CountList has become empty again, so a test that goes from counts to no
    // counts has to delete that file itself.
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
        WriteFile(dir / "noun.exc", NounExc);
        WriteFile(dir / "verb.exc", VerbExc);
        WriteFile(dir / "adj.exc", AdjExc);
        WriteFile(dir / "adv.exc", AdvExc);
        // Leaving the file out is a case of its own: without cntlist.rev the tool still runs and
        // gives every sense a use of 0.
        if (!CountList.empty())
            WriteFile(dir / "cntlist.rev", CountList);
    }
};

// Builds a small WordNet that is consistent in itself: every offset in an index line comes from a
// DataFile::Add call, and the data line found there holds the word of the index line. The reader
// checks both, so a changed word must be changed in the data line and in the index. The sample
// yields 28 dictionary lines, a number other tests count on.
WordNetFiles SampleWordNet()
{
    WordNetFiles wn;
    // The tree stands before the fruit in the data file; the index puts the fruit first.
    const std::string tree = wn.Noun.Add("20 n 02 apple 0 orchard_apple_tree 0 001 @ 12651821 n 0000 | "
                                         "native Eurasian tree widely cultivated");
    // The 13 is a lexicographer file number, the 01 the number of words. The gloss after the bar
    // becomes the definition, and this fruit sense is the one that "apples" quotes later, because
    // the index lists it first.
    const std::string fruit = wn.Noun.Add("13 n 01 apple 0 001 @ 07705931 n 0000 | "
                                          "fruit with red or yellow or green skin");
    const std::string runNoun = wn.Noun.Add("04 n 01 run 0 000 | a score in baseball made by a runner");
    const std::string heLetter = wn.Noun.Add("10 n 01 he 0 000 | the 5th letter of the Hebrew alphabet");
    // One synset spells the word both "Earth" and "earth", while the index has a single lower-case
    // entry for the two. The reader is expected to give a line for each spelling; the later
    // arranging step folds them into one because class and text are the same.
    const std::string earth = wn.Noun.Add("17 n 03 Earth 0 earth 1 globe 0 000 | the planet we live on");
    // "OH" spells neither "Ohio" nor "Buckeye State" by initials, so it must stay a Noun and not
    // become a short form. It also meets GCIDE's "Oh" in look-ups that ignore case.
    const std::string ohio = wn.Noun.Add("15 n 03 Ohio 0 Buckeye_State 0 OH 0 000 | a midwestern state");
    // The gloss ends with a quoted example. The line for "mouse" keeps it, while the line for
    // "mice" quotes the definition without the example.
    const std::string mouse = wn.Noun.Add("05 n 01 mouse 0 000 | any of numerous small rodents; \"a mouse ran by\"");
    const std::string fbi = wn.Noun.Add("14 n 02 Federal_Bureau_of_Investigation 0 FBI 0 000 | "
                                        "a federal law enforcement agency");
    // An index line gives the lemma, the part of speech, the number of synsets, the pointer
    // symbols with their count in front, the number of senses, the number of tagged senses, and
    // then the offsets in sense order. For "apple" that reads 2 synsets, 1 symbol "@", 2 senses, 1
    // tagged, then fruit before tree. The first number must match the number of offsets, which the
    // IndexCountsOff case breaks.
    wn.IndexNoun = "apple n 2 1 @ 2 1 " + fruit + " " + tree + "  \n" +
                   "buckeye_state n 1 0 1 0 " + ohio + "  \n" +
                   "earth n 1 0 1 0 " + earth + "  \n" +
                   "fbi n 1 0 1 0 " + fbi + "  \n" +
                   "federal_bureau_of_investigation n 1 0 1 0 " + fbi + "  \n" +
                   "globe n 1 0 1 0 " + earth + "  \n" +
                   "he n 1 0 1 0 " + heLetter + "  \n" +
                   "mouse n 1 0 1 0 " + mouse + "  \n" +
                   "oh n 1 0 1 0 " + ohio + "  \n" +
                   "ohio n 1 0 1 0 " + ohio + "  \n" +
                   "orchard_apple_tree n 1 0 1 0 " + tree + "  \n" +
                   "run n 1 0 1 0 " + runNoun + "  \n";

    // Verb lines carry frames between the pointers and the gloss.
    const std::string runFast = wn.Verb.Add("38 v 01 run 0 001 @ 01835496 v 0000 02 + 01 00 + 02 00 | "
                                            "move fast by using one's feet; \"Don't run--you'll be out of breath\"");
    // This synset holds the second sense of "run" and the sense of "flee", so its offset stands in
    // two index entries. The index line for "run" lists it after runFast, which makes it sense 2
    // for the counts in cntlist.rev.
    const std::string flee = wn.Verb.Add("38 v 02 run 2 flee 0 000 01 + 02 00 | flee; take to one's heels");
    const std::string be = wn.Verb.Add("42 v 01 be 0 000 01 + 02 00 | have the quality of being");
    const std::string stop = wn.Verb.Add("38 v 01 stop 0 000 01 + 02 00 | come to a halt");
    wn.IndexVerb = "be v 1 0 1 0 " + be + "  \n" +
                   "flee v 1 0 1 0 " + flee + "  \n" +
                   "run v 2 1 @ 2 2 " + runFast + " " + flee + "  \n" +
                   "stop v 1 0 1 0 " + stop + "  \n";

    const std::string remote = wn.Adj.Add("00 a 01 remote 0 000 | located far away spatially");
    // The type "s" marks an adjective satellite, tied to its head "remote" by the "&" pointer, so
    // remote's offset must exist before this line is added. The synset also holds a second sense
    // of "remote", and "(a)" is a position marker that must not reach the headword.
    const std::string outback = wn.Adj.Add("00 s 02 outback(a) 0 remote 1 001 & " + remote +
                                           " a 0000 | inaccessible and sparsely populated");
    const std::string handy = wn.Adj.Add("00 s 02 handy 0 ready_to_hand(p) 0 000 | easy to reach");
    // The index files satellites under "a" like other adjectives, though their data lines say "s".
    // The reader has to accept that pair of letters as agreeing, or "outback" and "handy" would be
    // refused as the wrong part of speech.
    wn.IndexAdj = "handy a 1 0 1 0 " + handy + "  \n" +
                  "outback a 1 1 & 1 0 " + outback + "  \n" +
                  "ready_to_hand a 1 0 1 0 " + handy + "  \n" +
                  "remote a 2 1 & 2 0 " + remote + " " + outback + "  \n";

    // The gloss carries WordNet's quoting with a backtick and an apostrophe, which must come out
    // as a pair of double quotation marks.
    const std::string apace = wn.Adv.Add("02 r 01 apace 0 000 | with rapid movement; `at a pace'");
    // The dots alone make "e.g." an Abbreviation. Neither synonym spells its letters, so the
    // definition stays the plain gloss with no expansion in front.
    const std::string eg = wn.Adv.Add("02 r 03 for_example 0 for_instance 0 e.g. 0 000 | as an example");
    wn.IndexAdv = "apace r 1 0 1 0 " + apace + "  \n" +
                  "e.g. r 1 0 1 0 " + eg + "  \n" +
                  "for_example r 1 0 1 0 " + eg + "  \n" +
                  "for_instance r 1 0 1 0 " + eg + "  \n";
    return wn;
}

// ---------------------------------------------------------------------------------------
// GCIDE excerpt, as dictd serves it: entries separated by an empty line, an index of
// headword, base-64 offset and length.

struct GcideEntry {
    // Several keys may lead to one entry, as "He", "Him" and "His" do. The reader must take such
    // an entry once, or its senses would appear once for each key.
    std::vector<std::string> Keys; // index headwords that point to the entry
    std::string Text;
};

// The entries are built on the first call and shared afterwards, so callers get a reference to one
// constant list. Their order here is their order in the dictionary text, and the expected lines of
// the GCIDE test follow it. They cover wrapped headers, notes, quotations, accent codes, an
// information entry and a plain noun that yields no line of its own.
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
        {{"Apple", "Apples"},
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

// The word list that confirms regular forms, as wamerican writes it: one word a line,
// possessives among them. "apples" is not in it: GCIDE's index confirms that one.
constexpr std::string_view SampleWords = "apple\napple's\nflees\nrun\nrunning\nruns\nstop\nstopped\n"
                                         "stopping\nstops\nstopper\n";

// Both parts are uncompressed. WriteGcide compresses Text when it writes it and leaves Index
// plain, and the DictionaryNotGzip case uses Text directly to put unpacked text under the
// compressed file's name.
struct GcideFiles {
    std::string Text;
    std::string Index;
};

// Joins the entries into one text and builds the index that addresses them. For the entry "Apple"
// the two keys "Apple" and "Apples" get two lines with the same offset and length.
GcideFiles SampleGcide()
{
    GcideFiles files;
    for (const GcideEntry& entry : SampleGcideEntries()) {
        // Taken before the entry is appended, so it is the position of the entry's first byte in
        // the uncompressed text.
        const std::size_t offset = files.Text.size();
        files.Text.append(entry.Text);
        for (const std::string& key : entry.Keys)
            files.Index += key + "\t" + IndexNumber(offset) + "\t" + IndexNumber(entry.Text.size()) + "\n";
        // The empty line between entries is added after the index lines are made and is not part
        // of the indexed length. The next entry's offset does count it, since that is read from
        // the size of the text.
        files.Text.append("\n");
    }
    return files;
}

// A temporary directory per test with the sample sources in wordnet/ and dictd/.
class MkdatTest : public ::testing::Test {
protected:
    // Gives each test its own directory with a complete, valid set of sources, so a test changes
    // just the file it is about. The order matters where wordNet_ is filled before it is written;
    // later changes to wordNet_ need another Write to reach the disk.
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("lexorin_mkdat_") + info->test_suite_name() + "_" + info->name();
        // Tests with parameters have names such as "Sources/MkdatBrokenSource", and a slash would
        // turn the name into a path of several directories.
        std::replace(name.begin(), name.end(), '/', '_');
        // The random number keeps two runs of the same test at the same time out of each other's
        // directory.
        dir_ = fs::temp_directory_path() / (name + "_" + std::to_string(std::random_device()()));
        fs::create_directories(dir_);
        wordNet_ = SampleWordNet();
        wordNet_.Write(WordNetDir());
        WriteGcide(SampleGcide());
        WriteFile(WordList(), SampleWords);
        // The tool does not create the directory of its output. Without this line each run would
        // stop with "cannot write", which OutputThatCannotBeWritten brings about on purpose.
        fs::create_directories(Output().parent_path());
    }

    void TearDown() override { fs::remove_all(dir_); }

    fs::path WordNetDir() const { return dir_ / "wordnet"; }
    fs::path GcideDir() const { return dir_ / "dictd"; }
    fs::path Output() const { return dir_ / "out" / "en.dat"; }
    fs::path WordList() const { return dir_ / "american-english"; }

    // Can be called with altered text or index to replace the sample. The index is not checked
    // against the text here, so the caller keeps the two in step.
    void WriteGcide(const GcideFiles& files) const
    {
        fs::create_directories(GcideDir());
        WriteFile(GcideDir() / "gcide.dict.dz", Gzip(files.Text));
        WriteFile(GcideDir() / "gcide.index", files.Index);
    }

    // Runs the command line; returns the exit status and keeps what it printed.
    int Run()
    {
        // Names all sources explicitly, so the result depends on the sample and not on
        // dictionaries installed on the machine. FOLDOC and VERA have no option here: the tool
        // looks for them in the directory given with --gcide.
        return Run({"--wordnet", WordNetDir().string(), "--gcide", GcideDir().string(), "--words",
                    WordList().string(), "-o", Output().string()});
    }

    // Replaces out_ and err_ at each call, so after two runs they hold what the second one
    // printed. Statuses used in the tests are 0 for success, 1 for a source or output that fails,
    // and 2 for wrong arguments.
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
        // directory_iterator throws when the directory does not exist, so the check lets the
        // helper answer with an empty list in that case.
        if (fs::exists(Output().parent_path())) {
            for (const auto& entry : fs::directory_iterator(Output().parent_path())) {
                if (entry.path() != Output())
                    names.push_back(entry.path().filename().string());
            }
        }
        return names;
    }

    fs::path dir_;
    // A copy of the sample that a test may change. Nothing reaches the disk until
    // Write(WordNetDir()) is called again.
    WordNetFiles wordNet_;
    std::string out_;
    std::string err_;
};

// Answers a query as the program would show it, one string a line in the form "Class: definition",
// converted to UTF-8 so that it compares with plain literals. The search respects case unless told
// otherwise: "oh" then finds the interjection alone, and with false it also finds "OH".
std::vector<std::string> LookUp(const DictionaryTable& table, std::u16string_view query, bool caseSensitive = true)
{
    std::vector<std::string> lines;
    for (const std::u16string& line : LookUpLines(query, caseSensitive, StandardWordClasses(true), table))
        lines.push_back(Utf8(line));
    return lines;
}

// Splits at LF and checks that the content ends with one. After the last LF, start equals the size
// of the content; for "a\nb" it is 2 while the size is 3, so the check fails and "b" is not in the
// result. Empty content passes and gives no lines.
std::vector<std::string> FileLines(const std::string& content)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The assignment sits in the condition, so the loop ends when no further LF is found and start
    // stays just behind the last one. The check below depends on that value.
    for (std::size_t end; (end = content.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(content.substr(start, end - start));
    EXPECT_EQ(start, content.size()) << "the last line has no LF";
    return lines;
}

// ---------------------------------------------------------------------------------------

TEST(MkdatWordNet, LemmaAsAReaderWritesIt)
{
    // Underscores become blanks and a position marker at the end is cut off, while upper and lower
    // case stay. The last case sets the limit: a marker is removed when something stands before
    // it, so the headword cannot become empty.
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

// Compares headword, class and definition in one string, so that a right definition under a wrong
// class counts as not found. Presence, order and total number are checked one after another, since
// the first check alone would pass with extra or misplaced lines.
TEST_F(MkdatTest, WordNetClassesSpellingsAndSenseOrder)
{
    const std::vector<DictLine> lines = ReadWordNet(WordNetDir());
    std::vector<std::string> seen;
    for (const DictLine& line : lines)
        seen.push_back(line.Headword + "|" + line.WordClass + "|" + line.Definition);
    // Gives the place of the line in the reader's result, or the number of lines when it is
    // absent. The loop below therefore compares with the size, and the order checks after it mean
    // something only when both lines are there.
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
        "apace|Adverb|with rapid movement; \"at a pace\"", // WordNet's `quote' written as "quote"
        // Short forms: their class, and what they stand for from the synset
        "FBI|Initialism|Federal Bureau of Investigation: a federal law enforcement agency",
        "Federal Bureau of Investigation|Noun|a federal law enforcement agency",
        "e.g.|Abbreviation|as an example", // dotted; no synonym spells "eg"
        "for example|Adverb|as an example",
    };
    for (const std::string& line : expected)
        EXPECT_NE(position(line), std::ssize(seen)) << line;
    // The index's sense order, not the data file's
    EXPECT_LT(position(fruit), position(tree));
    // Same word and same class, so this order can come only from the offsets in the index line for
    // "run".
    EXPECT_LT(position("run|Verb|move fast by using one's feet; \"Don't run--you'll be out of breath\""),
              position("run|Verb|flee; take to one's heels"));
    // Counts what the list above does not name: 14 noun lines, 5 verb, 5 adjective and 4 adverb
    // lines. "Earth" and "earth" count as two here, because duplicates are removed later by
    // ArrangeLines and not by the reader.
    EXPECT_EQ(lines.size(), 28u);
}

TEST_F(MkdatTest, WordNetExceptionLists)
{
    // The form stands first and may have several bases, each giving its own pair: "better good
    // well" becomes better/good and better/well. The class comes from the file the line stands in,
    // since the line itself names none.
    wordNet_.AdjExc = "better good well\nremoter remote\n";
    wordNet_.AdvExc = "\n"; // an empty line is no entry
    wordNet_.Write(WordNetDir());
    std::vector<std::string> seen;
    for (const InflectionException& exception : ReadWordNetExceptions(WordNetDir()))
        seen.push_back(exception.Form + "|" + exception.Base + "|" + exception.WordClass);
    // The pairs come in the order noun, verb, adjective, adverb, and within a file in the order of
    // its lines. The empty line in adv.exc adds nothing and raises no error.
    EXPECT_EQ(seen, (std::vector<std::string>{"mice|mouse|Noun", "ran|run|Verb", "was|be|Verb",
                                              "better|good|Adjective", "better|well|Adjective",
                                              "remoter|remote|Adjective"}));
}

TEST_F(MkdatTest, WordNetSenseUseFollowsTagCounts)
{
    // Reads the directory afresh at each call, so the same helper shows the uses before and after
    // cntlist.rev is written. The order of the result is the reader's: the noun first, then the
    // verb's senses in index order.
    const auto runUses = [&] {
        std::vector<std::string> uses;
        for (const DictLine& line : ReadWordNet(WordNetDir())) {
            if (line.Headword == "run")
                uses.push_back(line.WordClass + " " + std::to_string(line.Use));
        }
        return uses;
    };
    // Without cntlist.rev no sense has a count.
    EXPECT_EQ(runUses(), (std::vector<std::string>{"Noun 0", "Verb 0", "Verb 0"}));
    // Each sense by its own number: the verb's second sense ("flee") is counted apart from the
    // first, and an adjective satellite (type 5) counts as an adjective.
    wordNet_.CountList = "run%1:04:00:: 1 3\nrun%2:38:00:: 1 40\nrun%2:38:01:: 2 2\nrun%2:38:02:: 2 1\n"
                         "remote%5:00:00:far:00 2 5\n";
    wordNet_.Write(WordNetDir());
    // A line of the count list holds a sense key, a sense number and a count, and the number after
    // "%" tells the part of speech. The noun takes its 3 from "run%1". The verb's second sense has
    // two lines, with counts 2 and 1, which add up to 3.
    EXPECT_EQ(runUses(), (std::vector<std::string>{"Noun 3", "Verb 40", "Verb 3"}));
    const std::vector<DictLine> lines = ReadWordNet(WordNetDir());
    // The headword has to be tested too, because "outback" shares this synset and its definition.
    // The count was given to "remote" as sense 2, which is the place of the satellite synset in
    // that word's index line.
    const auto outback = std::find_if(lines.begin(), lines.end(), [](const DictLine& line) {
        return line.Headword == "remote" && line.Definition == "inaccessible and sparsely populated";
    });
    // Stops the test here when the line is not found, since the next check dereferences the
    // iterator.
    ASSERT_NE(outback, lines.end());
    EXPECT_EQ(outback->Use, 5u);
}

// ---------------------------------------------------------------------------------------

TEST(MkdatGcideMarkup, CleanText)
{
    // Square brackets mean several things in GCIDE and have to be told apart: accent codes such as
    // ['e] become a character, source citations such as [1913 Webster] go, usage labels and an
    // editor's insertions stay, and a code that is not known stays as written. Runs of blanks and
    // line breaks shrink to one blank, and none is left at either end.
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
    // The star, the double quotation mark and the backtick mark syllables and stress inside a
    // headword and go, while blanks, letters and dots stay.
    EXPECT_EQ(CleanGcideSpelling("Ab*bre`vi*a\"tion"), "Abbreviation");
    // A bracketed accent code stands between stress marks here. It must be turned into its letter
    // as a unit while the marks around it are dropped, so the result has one accented letter and
    // no leftover bracket or backtick.
    EXPECT_EQ(CleanGcideSpelling("Ab\"b['e]`"), "Abb\u00E9");
    EXPECT_EQ(CleanGcideSpelling("Q.E.D"), "Q.E.D");
    EXPECT_EQ(CleanGcideSpelling("Kyr\"i*e e*lei\"son"), "Kyrie eleison");

    // Decides which bracket is a source note that CleanGcideText may remove. A name of a source is
    // needed, alone or with a year, a version or another source joined by a plus sign.
    for (const std::string_view citation : {"1913 Webster", "WordNet 1.5 +PJC", "AS", "Century Dict. 1906",
                                            "1913 Webster + WordNet 1.5", "WordNet sense 2"})
        EXPECT_TRUE(IsCitation(citation)) << citation;
    // A year alone, an empty bracket, a label such as "Obs." and an etymology that merely begins
    // with "AS." are no citations. Taking one of them for a citation would delete text the reader
    // needs or hide a label that marks the sense as dated.
    for (const std::string_view other : {"Obs.", "AS. and; akin to OS. endi", "R.", "1913", "", "by"})
        EXPECT_FALSE(IsCitation(other)) << other;
}

TEST(MkdatGcideMarkup, CleanSense)
{
    // The input has already been through the general cleaning, so no braces or accent codes
    // remain. What is left to decide is which dashes lead to an author. In these cases the author
    // follows the two hyphens directly, while a usage note has a blank after them, as in "-- used
    // instead of to."
    const std::pair<std::string_view, std::string_view> cases[] = {
        // Authors cited after quotations go; the quotations stay.
        {"In; on; at; by. [Obs.] \"A God's name.\" --Shak. \"Wit that men have.\" --Chaucer.",
         "In; on; at; by. [Obs.] \"A God's name.\" \"Wit that men have.\""},
        {"\"It's six a clock.\" --B. Jonson.", "\"It's six a clock.\""},
        {"\"Jacob was a dying\" --Heb. xi. 21. \"We'll a birding.\"", "\"Jacob was a dying\" \"We'll a birding.\""},
        {"\"Set them a work.\" --Robynson (More's Utopia).", "\"Set them a work.\""},
        {"but with a glove. --Motto of the Mackintoshes.", "but with a glove."},
        {"(a) Used absolutely. --Chaucer. (b) Used adjectively.", "(a) Used absolutely. (b) Used adjectively."},
        // "-- used ..." is the dictionary's usage note, not a citation.
        {"In order to; -- used instead of to.", "In order to; -- used instead of to."},
        // Labels that repeat the class go; other labels stay.
        {"the least common multiple. [abbr.]", "the least common multiple."},
        {"a doctor. [informal, abbrev.]", "a doctor. [informal]"},
        {"Strife. [Obs.]", "Strife. [Obs.]"},
        // A sense's own etymology before its text goes; a label there stays.
        {"[Perhaps corrupted fr. hold; but cf. F. hau.] Stop! stand still!", "Stop! stand still!"},
        {"[Scot. & Prov. Eng.] Above.", "[Scot. & Prov. Eng.] Above."},
        {"  a ``word'' here  ", "a \"word\" here"},
    };
    for (const auto& [clean, sense] : cases)
        EXPECT_EQ(CleanGcideSense(clean), sense) << clean;
}

TEST(MkdatGcideMarkup, DatedLabels)
{
    // A label counts when it is a whole bracket naming old, rare or local use, also when it is
    // joined with another label, as in "Obs. or Dial.". The answer sets the flag that later puts a
    // sense behind the current ones.
    for (const std::string_view dated : {"In; on. [Obs.]", "Above. [Scot. & Prov. Eng.]", "A bed. [R.]",
                                         "Truly. [Archaic]", "Quick. [Obs. or Dial.]", "Alone. [Local, U.S.]"})
        EXPECT_TRUE(HasDatedLabel(dated)) << dated;
    // Brackets with other labels or remarks do not date a sense, nor does the same abbreviation in
    // running text, nor a bracket that is never closed. A wrong yes here would move a current
    // sense to the end of its word.
    for (const std::string_view current : {"Beneath. [Poetic]", "A doctor. [Colloq.]", "In process of.",
                                           "[Written also tille-vally.]", "See R. under B.", "[Obs."})
        EXPECT_FALSE(HasDatedLabel(current)) << current;
}

TEST(MkdatGcideArchive, IndexNumbers)
{
    EXPECT_EQ(DecodeIndexNumber("A"), 0u);
    EXPECT_EQ(DecodeIndexNumber("/"), 63u);
    // The first digit is the higher one: B is 1 and A is 0, so the value is 1 * 64 + 0.
    EXPECT_EQ(DecodeIndexNumber("BA"), 64u);
    // The digits are 1, 35, 32, 52 and 28, and the sum is 16777216 + 9175040 + 131072 + 3328 + 28
    // = 26086684. Reading the digits from the other end, or with another alphabet, would give a
    // different number.
    EXPECT_EQ(DecodeIndexNumber("Bjg0c"), 26086684u);
    EXPECT_EQ(DecodeIndexNumber(""), std::nullopt);
    EXPECT_EQ(DecodeIndexNumber("A=B"), std::nullopt);
    // Eleven digits of 6 bits make 66, more than the 64 of the result. The text is refused for its
    // length even though its digits are all zero.
    EXPECT_EQ(DecodeIndexNumber("AAAAAAAAAAA"), std::nullopt); // 66 bits
    // Checks the test's own encoder against the decoder, since the sample index is written with
    // IndexNumber. The value 0 belongs here because it is the one that needs a digit though
    // nothing is left to divide.
    for (const std::uint64_t value : {0ull, 1ull, 4028ull, 39952321ull})
        EXPECT_EQ(DecodeIndexNumber(IndexNumber(value)), value);
}

// One entry as it stands in the dictionary text and the lines it must give. An empty Lines means
// the entry yields nothing, which is the right result for plain nouns and for entries without a
// headword in backslashes.
struct EntryCase {
    // Becomes part of the test's name, so it must be unique in the list and hold just letters,
    // digits and underscores, as GoogleTest demands.
    const char* Name;
    std::string_view Entry;
    std::vector<std::string> Lines; // "headword|class|definition"
};

class MkdatGcideEntry : public ::testing::TestWithParam<EntryCase> {};

// Feeds the entry straight to GcideEntryLines, without files or an index, so a failure points to
// the parsing of headers and senses. The lines are compared as a whole list: an extra line or
// another order fails as well.
TEST_P(MkdatGcideEntry, Lines)
{
    std::vector<std::string> lines;
    for (const DictLine& line : GcideEntryLines(GetParam().Entry)) {
        EXPECT_EQ(line.From, Source::Gcide);
        // The mark is appended when the line is dated and left out otherwise. Each expected string
        // without "|dated" therefore also states that the sense counts as current.
        lines.push_back(line.Headword + "|" + line.WordClass + "|" + line.Definition + (line.Dated ? "|dated" : ""));
    }
    EXPECT_EQ(lines, GetParam().Lines);
}

// The headword comes from the spelling between backslashes, so "cod \\c.o.d.\\" gives "c.o.d.",
// and an ordinary capital is lowered while "O" keeps its own. A header may run over several lines
// and name several parts of speech; the ones that matter here are the small closed classes,
// abbreviations and numbers in digits. An entry that is just a noun or an adjective gives nothing,
// but an adjective sense inside a pronoun's entry is kept.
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
                  // The label that made it an Abbreviation showed in the window after the text.
                  {"lcm|Abbreviation|the least common multiple."}},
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
                  {"aboon|Preposition|Above. [Scot. & Prov. Eng.]|dated"}},
        // The remark between the parts of speech was left at the front of the definition.
        EntryCase{"RemarkBetweenPartsOfSpeech",
                  "Foreseen \\Fore*seen\"\\, conj., or (strictly) p. p.\n"
                  "   Provided; in case that; on condition that. [Obs.]\n"
                  "   [1913 Webster]\n",
                  {"foreseen|Conjunction|Provided; in case that; on condition that. [Obs.]|dated"}},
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
                   "\"What welcome be thou.\" (b) Used adjectively; as, what folly!",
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
                  {"tilly-vally|Interjection|Contempt. [Written also tille-vally, tilly-fally.]"}},
        // Several parts of speech: each sense under the one it names, the rest under the
        // first class taken from GCIDE, whatever stands before it.
        EntryCase{"SensesUnderTheirOwnPartOfSpeech",
                  "That \\That\\, a., pron., conj., & adv. [AS. [eth]aet.]\n"
                  "   1. As a demonstrative pronoun (pl. {Those}), that points out.\n"
                  "      [1913 Webster]\n"
                  "\n"
                  "   2. As an adjective, that has the same force.\n"
                  "      [1913 Webster]\n"
                  "\n"
                  "   3. Used to point; as, that house.\n"
                  "      [1913 Webster]\n"
                  "\n"
                  "   4. As a conjunction, that retains much of its force as a\n"
                  "      demonstrative pronoun.\n"
                  "      [1913 Webster]\n"
                  "\n"
                  "   5. As adverb: To such a degree; so. [Archaic]\n"
                  "      [1913 Webster]\n",
                  {"that|Pronoun|As a demonstrative pronoun (pl. Those), that points out.",
                   "that|Adjective|As an adjective, that has the same force.",
                   "that|Pronoun|Used to point; as, that house.",
                   "that|Conjunction|As a conjunction, that retains much of its force as a demonstrative pronoun.",
                   "that|Adverb|As adverb: To such a degree; so. [Archaic]|dated"}},
        // A label in the header dates every sense of the entry.
        EntryCase{"DatedInTheHeader",
                  "Hir \\Hir\\, pron. [Obs.]\n"
                  "   Her; their.\n"
                  "   [1913 Webster]\n",
                  {"hir|Pronoun|Her; their.|dated"}},
        EntryCase{"EtymologyInTheHeaderDatesNothing",
                  "Gin \\Gin\\, conj. [See {Gin}, prep., and compare the R. form.]\n"
                  "   If. [Scotch] --Jamieson.\n"
                  "   [1913 Webster]\n",
                  {"gin|Conjunction|If. [Scotch]|dated"}},
        EntryCase{"ConnectiveIsAConjunction",
                  "But \\But\\, prep., adv. & conj. [OE. bute.]\n"
                  "   1. Except with; unless with. [Obs.]\n"
                  "      [1913 Webster]\n"
                  "\n"
                  "   2. On the contrary; yet; -- as connective of sentences.\n"
                  "      [1913 Webster]\n",
                  {"but|Preposition|Except with; unless with. [Obs.]|dated",
                   "but|Conjunction|On the contrary; yet; -- as connective of sentences."}}),
    [](const ::testing::TestParamInfo<EntryCase>& row) { return std::string(row.param.Name); });

TEST_F(MkdatTest, GcideClosedClassesInDictionaryOrder)
{
    std::vector<std::string> lines;
    // Reads the sample once and uses two results of it: the dictionary lines and the list of index
    // headwords. The noun entry "Apple" shows the difference, as it gives no line but does give
    // the two headwords "apple" and "apples".
    const GcideContent gcide = ReadGcide(GcideDir());
    for (const DictLine& line : gcide.Lines)
        lines.push_back(line.Headword + "|" + line.WordClass + "|" + line.Definition);
    // The lines stand in the order of the dictionary text. The entry "Of" has an opening paragraph
    // before its numbered sense, and that paragraph gives no line. "Tho" names a second spelling
    // in its header, so its one sense appears under both.
    const std::vector<std::string> expected{
        "and|Conjunction|A particle which expresses the relation of connection or addition.",
        "and|Conjunction|In order to; -- used instead of the infinitival to.",
        "Dr.|Abbreviation|a licensed doctor of medicine.",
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
    // Every headword of the index, lower-cased, once: what confirms an inflected form.
    EXPECT_EQ(gcide.Headwords,
              (std::vector<std::string>{"00-database-short", "10", "and", "apple", "apples", "doctor", "dr", "he",
                                        "him", "his", "i", "me", "of", "oh", "tho", "though", "we"}));
}

// What GCIDE's headers say of forms: past tense and participle apart, plurals, and the
// spellings with accents; words marked old or in parentheses left out.
TEST(MkdatGcideForms, HeadersNameTheForms)
{
    // Both containers are filled by repeated calls: ReadEntryForms adds what one entry says and
    // leaves what earlier entries gave. The keys are the lower-case headwords, so "See" is found
    // under "see".
    GcideForms forms;
    std::vector<AccentedSpelling> accented;
    for (const std::string_view entry : {
             std::string_view("See \\See\\ (s[=e]), v. t. [imp. {Saw} (s[add]); p. p. {Seen}\n"
                              "   (s[=e]n); p. pr. & vb. n. {Seeing}.] [OE. seen, sen, seon.]\n"
                              "   1. To perceive by the eye.\n"
                              "      [1913 Webster]\n"),
             std::string_view("Put \\Put\\, v. t. [imp. & p. p. {Put}; p. pr. & vb. n.\n"
                              "   {Putting}.] [AS. potian to thrust.]\n"
                              "   1. To move in any direction.\n"),
             std::string_view("Learn \\Learn\\ (l[~e]rn), v. t. [imp. & p. p. {Learned}\n"
                              "   (l[~e]rnd), or {Learnt} (l[~e]rnt); p. pr. & vb. n.\n"
                              "   {Learning}.] [OE. lernen.]\n"
                              "   1. To gain knowledge of.\n"),
             std::string_view("Speak \\Speak\\, v. i. [imp. {Spoke}({Spake}Archaic); p. p.\n"
                              "   {Spoken}({Spoke}, Obs. or Colloq.); p. pr. & vb. n.\n"
                              "   {Speaking}.] [OE. speken.]\n"
                              "   1. To utter words.\n"),
             std::string_view("Eat \\Eat\\ ([=e]t), v. t. [imp. {Ate} ([=a]t; 277), Obsolescent &\n"
                              "   Colloq. {Eat} ([e^]t); p. p. {Eaten} ([=e]t\"'n), Obs. or\n"
                              "   Colloq. {Eat} ([e^]t); p. pr. & vb. n. {Eating}.] [OE. eten.]\n"
                              "   1. To chew and swallow.\n"),
             std::string_view("Brother \\Broth\"er\\ (br[u^][th]\"[~e]r), n.; pl. {Brothers}\n"
                              "   (br[u^][th]\"[~e]rz) or {Brethren} (br[e^][th]\"r[e^]n). See\n"
                              "   {Brethren}. [OE. brother.]\n"
                              "   1. A male person who has the same father and mother.\n"),
             std::string_view("Cafe \\Ca`f['e]\"\\, n. [F.]\n"
                              "   A coffee house; a restaurant.\n"),
         })
        ReadEntryForms(entry, forms, accented);
    using Words = std::vector<std::string>;
    // Looking up with square brackets creates an empty record for a word that is not there, so a
    // header that was not understood shows as an empty list compared with the expected forms.
    EXPECT_EQ(forms.Verbs["see"].Past, Words{"saw"});
    EXPECT_EQ(forms.Verbs["see"].Participle, Words{"seen"});
    EXPECT_EQ(forms.Verbs["put"].Past, Words{"put"});
    // The header names one form for "imp. & p. p.", so it must be entered in both lists. The form
    // equals the base, which is the reason it can be known from the header alone and not by adding
    // an ending.
    EXPECT_EQ(forms.Verbs["put"].Participle, Words{"put"});
    EXPECT_EQ(forms.Verbs["learn"].Past, (Words{"learned", "learnt"}));
    EXPECT_EQ(forms.Verbs["speak"].Past, Words{"spoke"});   // "Spake" is archaic
    EXPECT_EQ(forms.Verbs["speak"].Participle, Words{"spoken"});
    EXPECT_EQ(forms.Verbs["eat"].Past, Words{"ate"});       // the obsolescent "eat" goes
    EXPECT_EQ(forms.Verbs["eat"].Participle, Words{"eaten"});
    // Two plurals joined by "or" are both taken, in the order of the header. The pronunciations in
    // parentheses between them and the "See {Brethren}" that follows are not forms.
    EXPECT_EQ(forms.Plurals["brother"], (Words{"brothers", "brethren"}));
    // Seven entries were read and just one has an accent in its spelling. Pronunciations with
    // accent codes, as in "s[=e]", must not be counted. The check stops the test when the list is
    // empty, because the next lines use its first element.
    ASSERT_EQ(accented.size(), 1u);
    EXPECT_EQ(accented[0].Spelling, "caf\u00E9");
    EXPECT_EQ(accented[0].Classes, Words{"Noun"});
    EXPECT_EQ(WithoutAccents("caf\u00E9 na\u00EFve r\u00E9sum\u00E9 fa\u00E7ade encyclop\u00E6dia"),
              "cafe naive resume facade encyclopaedia");
}

// The computing dictionaries in the format dict-foldoc and dict-vera install.
TEST(MkdatComputing, FoldocEntries)
{
    // An entry starts with its names, one a line, then an empty line and the body. The first
    // paragraph with a definition is used, so the remark on extended use and the date under "grep"
    // are dropped, as are subject tags in angle brackets and braces around references. Numbered
    // paragraphs give one line apiece.
    const struct {
        std::string_view Entry;
        std::vector<std::string> Lines; // "headword|class|definition"
    } cases[] = {
        {"grep\n\n"
         "   <tool, information science> <tool> A {Unix} command for\n"
         "   searching files for lines matching a given {regular\n"
         "   expression} (RE).\n\n"
         "   Used by extension to mean \"to look for something\".\n\n"
         "   (2008-12-09)\n",
         {"grep|Noun|A Unix command for searching files for lines matching a given regular expression (RE)."}},
        // Another name of the entry that the short form spells: an Initialism, its expansion first.
        {"API\nApplication Programming Interface\n\n"
         "   <programming> (API, or \"application programming interface\")\n"
         "   The interface by which an {application program} accesses\n"
         "   {operating system} services {(http://example.org/api)}.\n\n"
         "   (2003-06-19)\n",
         {"API|Initialism|Application Programming Interface: The interface by which an application program "
          "accesses operating system services.",
          "Application Programming Interface|Noun|The interface by which an application program accesses "
          "operating system services."}},
        // Numbered senses, each a line; a note before them and a list of links are left out.
        {"kernel\n\n"
         "   (Note: NOT \"kernal\").\n\n"
         "   1. <operating system> The essential part of {Unix}.\n\n"
         "   2. <mathematics> The set of elements mapped to zero.\n\n"
         "   See also {microkernel}, {nanokernel}.\n",
         {"kernel|Noun|The essential part of Unix.", "kernel|Noun|The set of elements mapped to zero."}},
        // The Jargon File's pronunciation goes; a quoted brace stays.
        {"120 reset\n\n"
         "   /wuhn-twen'tee ree'set/ (After 120 volts) To cycle power.\n",
         {"120 reset|Noun|(After 120 volts) To cycle power."}},
        {"close brace\n\n   \"}\".  {ASCII} character 125.\n",
         {"close brace|Noun|\"}\". ASCII character 125."}},
        // The parenthesis names the entry by its short name, which stands second.
        {"HyperText Transfer Protocol, Secure\nHTTPS\n\n   <protocol> (HTTPS) A variant of {HTTP}.\n",
         {"HyperText Transfer Protocol, Secure|Noun|A variant of HTTP.",
          "HTTPS|Initialism|HyperText Transfer Protocol, Secure: A variant of HTTP."}},
        {"00-database-short\n     The Free On-line Dictionary of Computing\n", {}},
    };
    // The lines are compared as a list, since an entry with a second name gives a line for each
    // name and the order follows the names at the top of the entry. The whole entry is printed on
    // failure because the cases have no names.
    for (const auto& c : cases) {
        std::vector<std::string> lines;
        for (const DictLine& line : FoldocEntryLines(c.Entry)) {
            EXPECT_EQ(line.From, Source::Foldoc);
            lines.push_back(line.Headword + "|" + line.WordClass + "|" + line.Definition);
        }
        EXPECT_EQ(lines, c.Lines) << c.Entry;
    }
}

TEST(MkdatComputing, VeraEntries)
{
    // VERA gives an expansion in place of a definition, so the class depends on the letters:
    // spelled out from the phrase they make an Initialism, read as a word they make an
    // Abbreviation. An empty second string means that the entry must give no line.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"       \nAAT\n       Average Access Time\n", "AAT|Initialism|Average Access Time"},
        {"ABI\n       Application Binary Interface (POE)\n", "ABI|Initialism|Application Binary Interface (POE)"},
        {"NASA\n       National Aeronautics and Space Administration (org., USA)\n",
         "NASA|Abbreviation|National Aeronautics and Space Administration (org., USA)"}, // read as a word
        {"ABAP4\n       Advanced Business Application Programming/4 (SAP, R/3, 4GL),\n\"ABAP/4\"\n",
         "ABAP4|Abbreviation|Advanced Business Application Programming/4 (SAP, R/3, 4GL), \"ABAP/4\""},
        {"ABC\n       Atanasoff-Berry-Computer\n", "ABC|Abbreviation|Atanasoff-Berry-Computer"}, // spells no phrase
        {"ZZZ\n       ??? (org.)\n", ""},                                  // VERA does not know it
        {"00databaseinfo\n       This file was converted\n", ""},
    };
    for (const auto& [entry, expected] : cases) {
        // The lines are joined without a separator, so an entry that gave two of them would not
        // match the expected text. The same string stays empty for an entry that gives none.
        std::string line;
        for (const DictLine& l : VeraEntryLines(entry)) {
            EXPECT_EQ(l.From, Source::Vera);
            line += l.Headword + "|" + l.WordClass + "|" + l.Definition;
        }
        EXPECT_EQ(line, expected) << entry;
    }
}

// Without FOLDOC or VERA the rest is written and one message says what is left out; a broken
// one stops the run like any other source.
TEST_F(MkdatTest, ComputingDictionariesAreOptional)
{
    // The sample directory has neither of the two dictionaries, so this first run shows the status
    // and the notes for their absence. Both are looked for beside GCIDE's files.
    ASSERT_EQ(Run(), 0) << err_;
    EXPECT_NE(err_.find("no FOLDOC in " + GcideDir().string() + " (package dict-foldoc): its part is left out"),
              std::string::npos)
        << err_;
    EXPECT_NE(err_.find("no VERA in"), std::string::npos) << err_;
    const std::string vera = "       \nAAT\n       Average Access Time\n";
    const std::string foldoc = "grep\n\n   <tool> A {Unix} command for searching files.\n";
    WriteFile(GcideDir() / "vera.dict.dz", Gzip(vera));
    // "A" is offset 0 and the length is that of the whole text, so the file consists of one entry.
    // The leading line of blanks belongs to the entry and must be skipped before the headword is
    // read.
    WriteFile(GcideDir() / "vera.index", "AAT\tA\t" + IndexNumber(vera.size()) + "\n");
    WriteFile(GcideDir() / "foldoc.dict.dz", Gzip(foldoc));
    WriteFile(GcideDir() / "foldoc.index", "grep\tA\t" + IndexNumber(foldoc.size()) + "\n");
    ASSERT_EQ(Run(), 0) << err_;
    // With both dictionaries in place nothing is left to report, so this shows that the notes of
    // the first run came from their absence and that a successful run keeps the error stream
    // empty.
    EXPECT_EQ(err_, "");
    DictionaryTable table;
    LoadDictionaryFile(Output(), table);
    EXPECT_EQ(LookUp(table, u"AAT"), std::vector<std::string>{"Initialism: Average Access Time"});
    EXPECT_EQ(LookUp(table, u"grep"), std::vector<std::string>{"Noun: A Unix command for searching files."});

    WriteFile(GcideDir() / "foldoc.index", "grep\tA\tZZZZZZ\n");
    EXPECT_EQ(Run(), 1);
    EXPECT_NE(err_.find("foldoc.index:1:"), std::string::npos) << err_;
}

// The hand-written lines: contractions as typed (both apostrophes), numerals, "I" as written.
TEST(MkdatHandWritten, ContractionsAndNumerals)
{
    // The two hand-written lists are joined with the function words in front, so a word that stood
    // in both would be answered from the function words. The order inside a list counts as well,
    // because the helper below returns the first match.
    std::vector<DictLine> lines = FunctionWordLines();
    const std::vector<DictLine> numerals = NumeralLines();
    lines.insert(lines.end(), numerals.begin(), numerals.end());
    // Compares the headword exactly, case included, and returns an empty string when there is no
    // such line. The check for "i" below uses that: the pronoun must exist as "I" alone.
    const auto first = [&](std::string_view headword) {
        const auto found =
            std::find_if(lines.begin(), lines.end(), [&](const DictLine& line) { return line.Headword == headword; });
        return found == lines.end() ? std::string() : found->WordClass + ": " + found->Definition;
    };
    EXPECT_EQ(first("don't"), "Verb: do not (\"I don't know\", \"don't touch it\")");
    // The same word typed with a typographic apostrophe must have a line of its own with the same
    // text, since a look-up compares characters and would not find the other spelling.
    EXPECT_EQ(first("don\u2019t"), first("don't"));
    EXPECT_TRUE(first("it's").starts_with("Pronoun: it is; it has")) << first("it's");
    EXPECT_TRUE(first("o'clock").starts_with("Adverb: ")) << first("o'clock");
    EXPECT_TRUE(first("I").starts_with("Pronoun: the speaker")) << first("I");
    EXPECT_EQ(first("i"), "");
    EXPECT_EQ(first("seven"), "Numeral: the cardinal number 7, one more than six");
    EXPECT_EQ(first("thirty"), "Numeral: the cardinal number 30, ten more than twenty");
    EXPECT_EQ(first("million"), "Numeral: the cardinal number 1,000,000, a thousand thousands");
    EXPECT_EQ(first("first"), "Numeral: the ordinal number of one (1st): coming before all others in order");
    EXPECT_EQ(first("twelfth"), "Numeral: the ordinal number of twelve (12th): coming next after the eleventh in order");
    EXPECT_EQ(first("ninetieth"), "Numeral: the ordinal number of ninety (90th): in place 90 of a series");
    std::size_t contractions = 0;
    for (const DictLine& line : lines) {
        EXPECT_EQ(line.From, Source::HandWritten);
        // Tidying a hand-written text must change nothing. These texts are thus already in the
        // form the tool gives to the other sources, and a stray blank or an unclosed quote in the
        // list shows up here.
        EXPECT_EQ(TidyDefinition(line.Definition), line.Definition) << line.Headword;
        // Adds 1 for a headword with the straight apostrophe. The typographic twins are not
        // counted, so the lower limit below speaks of distinct contractions and not of spellings.
        contractions += line.Headword.find('\'') != std::string::npos;
    }
    EXPECT_GE(contractions, 40u);
}

// ---------------------------------------------------------------------------------------

DictLine Line(Source from, std::string headword, std::string wordClass, std::string definition,
              std::uint32_t use = 0, bool dated = false)
{
    // The source stands first in the helper's parameters and fourth in DictLine. This line puts
    // the values in the order of the structure's fields, so a new or moved field there must be
    // followed here. A use of 0 and no dating are the defaults because most samples need neither.
    return {std::move(headword), std::move(wordClass), std::move(definition), from, use, dated};
}

// Leaves out the class and the source to keep the expected lists short. Where two lines differ in
// these alone, as the noun and verb "earth" below, the result shows the same text twice.
std::vector<std::string> HeadwordsAndTexts(const std::vector<DictLine>& lines)
{
    std::vector<std::string> texts;
    for (const DictLine& line : lines)
        texts.push_back(line.Headword + ":" + line.Definition);
    return texts;
}

// One rule for every headword: the hand-written lines, then the senses in use by their
// count (a tie by source, then the source's order), then the dated senses.
TEST(MkdatWriter, ArrangeOrdersByUse)
{
    using enum Source;
    // Traced for "run": v1 has 40, n1 and v2 have 3 each, n2 has 0. The tie between n1 and v2 is
    // settled by their order in the input, which gives v1, n1, v2, n2. For "soft" the count of 50
    // does not help, as the sense is dated and goes behind two senses with a count of 0.
    const std::vector<DictLine> lines{
        Line(WordNet, "run", "Noun", "n1", 3),      Line(WordNet, "run", "Noun", "n2", 0),
        Line(WordNet, "OH", "Noun", "Ohio", 0),     Line(WordNet, "run", "Verb", "v1", 40),
        Line(WordNet, "run", "Verb", "v2", 3),      Line(WordNet, "apple", "Noun", "a1", 0),
        Line(Gcide, "oh", "Interjection", "i1"),    Line(Gcide, "of", "Preposition", "p1 [Obs.]", 0, true),
        Line(Gcide, "of", "Preposition", "p2"),     Line(Inflection, "runs", "Verb", "r1", 40),
        Line(Inflection, "apples", "Noun", "a2"),   Line(HandWritten, "of", "Preposition", "f1"),
        Line(Inflection, "runs", "Noun", "r2", 3),  Line(WordNet, "runs", "Noun", "r0", 0),
        // "saw": the past of "see" carries the count of "see"'s sense, above the tool's
        Line(WordNet, "saw", "Noun", "a hand tool", 4), Line(WordNet, "saw", "Verb", "cut with a saw", 2),
        Line(Inflection, "saw", "Verb", "past tense of \"see\"", 500),
        // a sense dated by its source goes last, however much it is used
        Line(WordNet, "soft", "Adjective", "yielding", 50, true), Line(Gcide, "soft", "Interjection", "be quiet"),
        Line(Foldoc, "soft", "Noun", "software", 0),
    };
    // The limit of 100 is far above the 20 lines given, so this test is about order alone, and the
    // check at the end confirms that nothing was dropped.
    const Arranged arranged = ArrangeLines(lines, 100);
    EXPECT_EQ(HeadwordsAndTexts(arranged.Lines),
              (std::vector<std::string>{"apple:a1", "apples:a2", "of:f1", "of:p2", "of:p1 [Obs.]", "oh:i1",
                                        "OH:Ohio", "run:v1", "run:n1", "run:v2", "run:n2", "runs:r1", "runs:r2",
                                        "runs:r0", "saw:past tense of \"see\"", "saw:a hand tool",
                                        "saw:cut with a saw", "soft:be quiet", "soft:software", "soft:yielding"}));
    EXPECT_EQ(arranged.Dropped, (std::array<std::size_t, SourceCount>{}));
}

TEST(MkdatWriter, ArrangeResolvesSeeReferences)
{
    using enum Source;
    // A definition that merely points to another word is replaced by that word's text, under "same
    // as". For "least" the target "lest" has a noun sense first, yet the conjunction's text is
    // taken because the class agrees. "MSB" finds no sense of its own class and takes the noun's.
    const std::vector<DictLine> lines{
        Line(Gcide, "amid", "Preposition", "See Amidst."),
        Line(Gcide, "amidst", "Preposition", "In the midst of."),
        Line(Gcide, "amidst", "Preposition", "Among."),
        Line(Gcide, "agen", "Preposition", "See Again. [Obs.]", 0, true), // no "again": the line goes
        Line(Gcide, "least", "Conjunction", "See Lest, conj. [Obs.]", 0, true),
        Line(Gcide, "lest", "Noun", "a noun sense"),
        Line(Gcide, "lest", "Conjunction", "For fear that."),
        Line(Gcide, "MSB", "Abbreviation", "See mutual savings bank."),
        Line(WordNet, "mutual savings bank", "Noun", "a savings bank owned by its depositors"),
        Line(WordNet, "look", "Verb", "See with attention"), // WordNet's own words are no reference
    };
    // "amid" takes the first sense of "amidst" and not both. "agen" does not appear, as its target
    // has no line and a bare pointer would leave the reader with nothing. The words it pointed to
    // keep their own lines unchanged.
    EXPECT_EQ(HeadwordsAndTexts(ArrangeLines(lines, 100).Lines),
              (std::vector<std::string>{
                  "amid:same as \"amidst\": In the midst of.", "amidst:In the midst of.", "amidst:Among.",
                  "least:same as \"lest\": For fear that.", "lest:a noun sense", "lest:For fear that.",
                  "look:See with attention",
                  "MSB:same as \"mutual savings bank\": a savings bank owned by its depositors",
                  "mutual savings bank:a savings bank owned by its depositors"}));
}

TEST(MkdatWriter, ArrangeDropsDuplicatesKeepingTheLowerCaseSpelling)
{
    using enum Source;
    // Two lines count as the same when headword apart from case, class and definition agree. The
    // noun "Earth" therefore falls to "earth", while the verb with the same text stays. "Ohio" and
    // "OH" are different words and both remain.
    const std::vector<DictLine> lines{
        Line(WordNet, "Earth", "Noun", "the planet we live on"),
        Line(WordNet, "earth", "Noun", "the planet we live on"),
        Line(WordNet, "earth", "Verb", "the planet we live on"), // another class stays
        Line(Gcide, "tho", "Conjunction", "However."),
        Line(Gcide, "tho", "Conjunction", "However."),
        Line(WordNet, "Ohio", "Noun", "a state"),
        Line(WordNet, "OH", "Noun", "a state"),
    };
    EXPECT_EQ(HeadwordsAndTexts(ArrangeLines(lines, 100).Lines),
              (std::vector<std::string>{"earth:the planet we live on", "earth:the planet we live on", "OH:a state",
                                        "Ohio:a state", "tho:However."}));
}

TEST(MkdatWriter, ArrangeKeepsSourcesByPriorityWhenOverCapacity)
{
    using enum Source;
    // The lines stand mixed on purpose: neither the order of the input nor the alphabet gives the
    // expected choice. "run" comes before "apple" in the input, so with room for one WordNet line
    // "run" is kept.
    const std::vector<DictLine> lines{
        Line(Inflection, "runs", "Verb", "i1"), Line(Gcide, "of", "Preposition", "g1"),
        Line(WordNet, "run", "Verb", "w1"),     Line(Gcide, "oh", "Interjection", "g2"),
        Line(WordNet, "apple", "Noun", "w2"),   Line(HandWritten, "the", "Adjective", "f1"),
    };
    // Shows the headwords and texts that survive a given limit. The choice is made by source first
    // and the survivors are then put in dictionary order, which is why "the", the line kept first
    // of all, stands last.
    const auto keeps = [&](std::size_t maxLines) { return HeadwordsAndTexts(ArrangeLines(lines, maxLines).Lines); };
    EXPECT_EQ(keeps(6).size(), 6u);
    // Hand-written lines, WordNet, GCIDE, inflected forms; each source from its own front.
    EXPECT_EQ(keeps(4), (std::vector<std::string>{"apple:w2", "of:g1", "run:w1", "the:f1"}));
    // The hand-written line takes one of the two places and WordNet's first line the other, so
    // GCIDE and the inflected forms get nothing.
    EXPECT_EQ(keeps(2), (std::vector<std::string>{"run:w1", "the:f1"}));
    const Arranged tight = ArrangeLines(lines, 4);
    // With four places for six lines, the second GCIDE line and the inflected form are lost. The
    // counts stand at positions 1 and 3, so the array does not follow the order of priority, in
    // which position 1 would belong to WordNet, none of whose lines was dropped.
    EXPECT_EQ(tight.Dropped, (std::array<std::size_t, SourceCount>{0, 1, 0, 1, 0, 0}));
}

TEST(MkdatWriter, LoaderField)
{
    // Makes a text fit for one field of a tab-separated line. Tab, CR, LF, NUL and the control
    // character 0x1a turn into a blank one by one, so "\r\n" leaves two. Two samples give their
    // length explicitly, because a view made from a literal would end at the NUL.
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

TEST(MkdatInflections, RegularForms)
{
    using enum Inflection;
    // These are candidates and not yet answers. Where spelling alone cannot decide, as with "hero"
    // or "visit", both forms are returned and the evidence passed to InflectedFormLines picks the
    // real one. Where the rule is certain a single form is returned, so that "hop" cannot claim
    // "hoped".
    const struct {
        std::string_view Base;
        Inflection Kind;
        std::vector<std::string> Forms;
    } cases[] = {
        {"file", Plural, {"files"}},
        {"box", Plural, {"boxes"}},
        {"match", Plural, {"matches"}},
        {"city", Plural, {"cities"}},
        {"day", Plural, {"days"}},           // a vowel before the y
        {"hero", Plural, {"heros", "heroes"}}, // the word list tells which
        {"call", Past, {"called"}},
        {"include", Past, {"included"}},
        {"copy", Past, {"copied"}},
        {"stop", Past, {"stopped"}},         // one syllable: the consonant doubles, never "stoped"
        {"hop", Past, {"hopped"}},           // not "hoped", which is "hope"'s
        {"visit", Past, {"visited", "visitted"}},
        {"panic", Past, {"panicked", "paniced"}},
        {"fix", Past, {"fixed"}},            // x never doubles
        {"include", PresentParticiple, {"including", "includeing"}},
        {"see", PresentParticiple, {"seeing"}},
        {"die", PresentParticiple, {"dying"}},
        {"run", PresentParticiple, {"running"}},
        {"copy", PresentParticiple, {"copying"}},
        {"fix", ThirdPerson, {"fixes"}},
        {"big", Comparative, {"bigger"}},
        {"late", Superlative, {"latest"}},
        {"happy", Comparative, {"happier"}},
        {"chairman", Plural, {"chairmen", "chairmans"}}, // the word list tells which
        {"human", Plural, {"humen", "humans"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> forms = RegularForms(c.Base, c.Kind);
        // The two candidates for "panic" are sorted in descending order, which puts "panicked"
        // before "paniced" because "k" comes after "e". The other rows are compared as returned,
        // so their order is part of what is tested.
        if (c.Base == "panic") // the order among the candidates does not matter
            std::sort(forms.begin(), forms.end(), std::greater<>());
        EXPECT_EQ(forms, c.Forms) << c.Base;
    }
}

// The forms as text; what the word list holds and GCIDE's index holds confirm a form alike,
// but only the word list confirms a regular form beside an irregular one.
std::vector<std::string> FormLinesOf(const std::vector<DictLine>& wordNet,
                                     const std::vector<InflectionException>& exceptions,
                                     const std::vector<std::string>& wordList, const GcideForms& gcide,
                                     const std::vector<DictLine>& handWritten = {},
                                     const std::vector<std::string>& gcideHeadwords = {})
{
    std::vector<std::string> lines;
    // Two bodies of evidence are built: the word list together with GCIDE's headwords, and the
    // word list by itself. A form beside an irregular one needs the second, stricter set.
    std::vector<std::string> confirming = wordList;
    confirming.insert(confirming.end(), gcideHeadwords.begin(), gcideHeadwords.end());
    const WordSet confirmed(confirming);
    const WordSet words(wordList);
    // Holds pointers to the two sets and to the GCIDE forms, so these must stay alive until
    // InflectedFormLines has returned. They are locals of this function and a parameter, which
    // outlive the loop.
    const FormEvidence evidence{&confirmed, &words, &gcide};
    for (const DictLine& line : InflectedFormLines(wordNet, exceptions, evidence, handWritten)) {
        EXPECT_EQ(line.From, Source::Inflection);
        // The use is part of the text, because a form inherits it from the sense it quotes and it
        // later decides the order under a headword.
        lines.push_back(line.Headword + "|" + line.WordClass + "|" + std::to_string(line.Use) + "|" + line.Definition);
    }
    // Sorted so that the expected lists can be written alphabetically and do not depend on the
    // order in which the forms are made.
    std::sort(lines.begin(), lines.end());
    return lines;
}

TEST(MkdatInflections, ConfirmedFormsWithTheirBasesMostUsedSense)
{
    using enum Source;
    // Sets up the choice of the quoted sense. For the verb "file" the uses are 9 and 2, so its
    // forms quote the first sense and carry 9. For "voucher" they are 0 and 1, so the plural
    // quotes the second sense though it stands later.
    const std::vector<DictLine> wordNet{
        Line(WordNet, "file", "Noun", "a set of related records; \"the files were lost\"", 4),
        Line(WordNet, "file", "Verb", "record in a public office", 9),
        Line(WordNet, "file", "Verb", "smooth with a file", 2),
        Line(WordNet, "voucher", "Noun", "someone who vouches", 0),
        Line(WordNet, "voucher", "Noun", "a document that serves as evidence", 1), // more used than the first
        Line(WordNet, "mouse", "Noun", "a small rodent"),
        Line(WordNet, "good", "Adjective", "having desirable qualities"),
        Line(WordNet, "well", "Adjective", "in good health"),
        Line(WordNet, "well", "Adjective", "resulting favorably"),
        Line(WordNet, "run", "Verb", "move fast"),
        Line(WordNet, "be", "Verb", "have the quality of being"),
        Line(WordNet, "earth", "Noun", "the planet"),
        Line(WordNet, "Earth", "Noun", "the planet"), // not a plain word: no forms made
        Line(WordNet, "FBI", "Initialism", "Federal Bureau of Investigation: an agency"),
        Line(WordNet, "red", "Adjective", "of the color of blood"),
    };
    // "better" is listed for two bases and must give two lines. "goose" has no WordNet line here,
    // so there is no definition to quote and its pair has to be passed over without an error.
    const std::vector<InflectionException> exceptions{
        {"mice", "mouse", "Noun"}, {"ran", "run", "Verb"},         {"better", "good", "Adjective"},
        {"better", "well", "Adjective"}, {"is", "be", "Verb"},     {"geese", "goose", "Noun"}, // no "goose" here
    };
    // "Earths" is in the list with a capital, and that must not confirm "earths", since case
    // counts in the word list. "FBIs" is there too, but the base is a short form and no plural is
    // made from it.
    const std::vector<std::string> words{"files", "filed", "filing", "Earths", "earth's", "redder", "reddest",
                                         "FBIs", "good", "well", "runs", "vouchers"};
    const std::vector<DictLine> handWritten{Line(HandWritten, "is", "Verb", "third person of \"be\"")};
    // "runned" is handed in as a GCIDE headword and is therefore confirmed in the wider sense. It
    // still must not appear, as "run" already has an irregular past and a regular one beside it
    // needs the word list or a header.
    EXPECT_EQ(FormLinesOf(wordNet, exceptions, words, {}, handWritten, {"runned"}),
              (std::vector<std::string>{
                  // A form of two bases: a line for each.
                  "better|Adjective|0|comparative of \"good\": having desirable qualities",
                  "better|Adjective|0|comparative of \"well\": in good health",
                  "filed|Verb|9|past tense and past participle of \"file\": record in a public office",
                  "files|Noun|4|plural of \"file\": a set of related records", // examples left out
                  "files|Verb|9|third person singular present of \"file\": record in a public office",
                  "filing|Verb|9|present participle of \"file\": record in a public office",
                  "mice|Noun|0|plural of \"mouse\": a small rodent",
                  // No header of "run" here to tell tense from participle.
                  "ran|Verb|0|past tense or past participle of \"run\": move fast",
                  "redder|Adjective|0|comparative of \"red\": of the color of blood",
                  "reddest|Adjective|0|superlative of \"red\": of the color of blood",
                  "runs|Verb|0|third person singular present of \"run\": move fast",
                  "vouchers|Noun|1|plural of \"voucher\": a document that serves as evidence",
              }));
    // Not written: "runned" (the exception list gives "run" its past; GCIDE's index is no
    // word list and no header names "runned"), "earths" (no source confirms it), "is" (the hand-written line describes it),
    // "geese" (WordNet has no "goose").
}

// Forms next to irregular ones, as WordNet's exception lists, GCIDE's headers and the word
// list give them.
TEST(MkdatInflections, EveryFormAndWhichFormItIs)
{
    using enum Source;
    // The bases are chosen so that forms collide: "seed" is a noun and also "see" with a d,
    // "leaves" belongs to two nouns and a verb, and "mans" and "foots" are verb forms that look
    // like plurals.
    const std::vector<DictLine> wordNet{
        Line(WordNet, "go", "Verb", "change location", 300),  Line(WordNet, "see", "Verb", "perceive by sight", 500),
        Line(WordNet, "seed", "Noun", "a small grain", 3),    Line(WordNet, "learn", "Verb", "gain knowledge", 80),
        Line(WordNet, "work", "Verb", "exert oneself", 90),   Line(WordNet, "put", "Verb", "put into a place", 200),
        Line(WordNet, "man", "Noun", "an adult male", 100),   Line(WordNet, "man", "Verb", "take charge of", 1),
        Line(WordNet, "chairman", "Noun", "the officer who presides", 5),
        Line(WordNet, "human", "Noun", "any living person", 10),
        Line(WordNet, "leaf", "Noun", "the main organ of photosynthesis", 20),
        Line(WordNet, "leave", "Verb", "go away from a place", 60),
        Line(WordNet, "leave", "Noun", "the period of absence", 8),
        Line(WordNet, "brother", "Noun", "a male sibling", 40),
        Line(WordNet, "coordinate", "Verb", "bring into order", 7),
        Line(WordNet, "bus", "Noun", "a vehicle carrying many passengers", 30),
        Line(WordNet, "bus", "Verb", "send or move around by bus", 1),
        Line(WordNet, "foot", "Noun", "the part of the leg below the ankle", 70),
        Line(WordNet, "foot", "Verb", "pay for something", 2),
    };
    // The pairs do not say which form a word is. "went" and "gone" both stand for the verb "go",
    // and the headers must tell tense from participle. "co-ordinate" is listed like a form but has
    // no verb ending, so the line calls it another spelling.
    const std::vector<InflectionException> exceptions{
        {"went", "go", "Verb"},        {"gone", "go", "Verb"},          {"saw", "see", "Verb"},
        {"seen", "see", "Verb"},       {"learnt", "learn", "Verb"},     {"wrought", "work", "Verb"},
        {"men", "man", "Noun"},        {"leaves", "leaf", "Noun"},      {"leaves", "leave", "Noun"},
        {"brethren", "brother", "Noun"}, {"co-ordinate", "coordinate", "Verb"},
        {"busses", "bus", "Noun"},     {"feet", "foot", "Noun"},
    };
    // "mans" and "foots" are confirmed as words, yet a word list cannot tell a plural from a verb
    // form. "brothers" and "buses" are there to show that a regular plural may stand beside an
    // irregular one when no header speaks against it.
    const std::vector<std::string> words{"seed", "learned", "worked", "chairmen", "humans", "mans", "brothers",
                                         "leaves", "gone", "man's", "buses", "foots"};
    GcideForms gcide;
    // Go \Go\, v. i. [imp. {Went}; p. p. {Gone}; ...]  See \See\, v. t. [imp. {Saw}; p. p. {Seen}; ...]
    gcide.Verbs["go"] = {{"went"}, {"gone"}};
    // The first list holds the past tense and the second the participle. With different words in
    // them the lines can say "past tense" and "past participle" separately, as they do for "saw"
    // and "seen".
    gcide.Verbs["see"] = {{"saw"}, {"seen"}};
    // Both forms stand in both lists, so each is called "past tense and past participle".
    // "wrought" has no header in this test, and its line can say no more than "past tense or past
    // participle".
    gcide.Verbs["learn"] = {{"learned", "learnt"}, {"learned", "learnt"}};
    // The form is the same as the base. The ordinary endings would not produce it, so the line for
    // "put" comes from the header alone.
    gcide.Verbs["put"] = {{"put"}, {"put"}};
    // Man \Man\, n.; pl. {Men}.  Foot \Foot\, n.; pl. {Feet}.  ("Bus" gives no plural.)
    gcide.Plurals["man"] = {"men"};
    // A header that names the plural settles the noun: "feet" is written and "foots" is left to
    // the verb, although the word list holds "foots". "bus" has no record here, so its regular
    // plural is still accepted.
    gcide.Plurals["foot"] = {"feet"};
    EXPECT_EQ(FormLinesOf(wordNet, exceptions, words, gcide),
              (std::vector<std::string>{
                  "brethren|Noun|40|plural of \"brother\": a male sibling",
                  "brothers|Noun|40|plural of \"brother\": a male sibling", // the word list's, beside "brethren"
                  "buses|Noun|30|plural of \"bus\": a vehicle carrying many passengers", // beside "busses"
                  "buses|Verb|1|third person singular present of \"bus\": send or move around by bus",
                  "busses|Noun|30|plural of \"bus\": a vehicle carrying many passengers",
                  "chairmen|Noun|5|plural of \"chairman\": the officer who presides",
                  "co-ordinate|Verb|7|another spelling of \"coordinate\": bring into order",
                  "feet|Noun|70|plural of \"foot\": the part of the leg below the ankle",
                  "foots|Verb|2|third person singular present of \"foot\": pay for something",
                  "gone|Verb|300|past participle of \"go\": change location",
                  "humans|Noun|10|plural of \"human\": any living person",
                  "learned|Verb|80|past tense and past participle of \"learn\": gain knowledge",
                  "learnt|Verb|80|past tense and past participle of \"learn\": gain knowledge",
                  "leaves|Noun|20|plural of \"leaf\": the main organ of photosynthesis",
                  "leaves|Noun|8|plural of \"leave\": the period of absence",
                  "leaves|Verb|60|third person singular present of \"leave\": go away from a place",
                  "mans|Verb|1|third person singular present of \"man\": take charge of", // the verb's
                  "men|Noun|100|plural of \"man\": an adult male",
                  "put|Verb|200|past tense and past participle of \"put\": put into a place",
                  "saw|Verb|500|past tense of \"see\": perceive by sight",
                  "seen|Verb|500|past participle of \"see\": perceive by sight",
                  "went|Verb|300|past tense of \"go\": change location",
                  "worked|Verb|90|past tense and past participle of \"work\": exert oneself",
                  "wrought|Verb|90|past tense or past participle of \"work\": exert oneself",
              }));
    // Not written: "seed" (a word of its own that no header names as "see"'s past), "mans"
    // and "foots" as the nouns' plurals beside the plurals GCIDE names (they are the verbs'
    // -s), "humen" (not in the word list).
}

TEST(MkdatShortForms, ClassAndExpansion)
{
    // The synonyms are the other spellings in the same synset. A phrase counts as the expansion
    // when the letters can be found in it: "FBI" skips the little word "of", and "DNA" takes two
    // letters from one long word. A dotted form is an Abbreviation even without a phrase, while a
    // form in plain capitals without one is no short form.
    const struct {
        std::string_view Headword;
        std::vector<std::string> Synonyms;
        std::string_view WordClass; // empty: no short form
        std::string_view Expansion;
    } cases[] = {
        {"FBI", {"Federal Bureau of Investigation", "FBI"}, "Initialism", "Federal Bureau of Investigation"},
        {"DNA", {"deoxyribonucleic acid", "desoxyribonucleic acid", "DNA"}, "Initialism", "deoxyribonucleic acid"},
        {"CPU", {"central processing unit", "C.P.U.", "central processor", "processor", "CPU"}, "Initialism",
         "central processing unit"},
        {"USSR", {"Soviet Union", "Union of Soviet Socialist Republics", "USSR"}, "Initialism",
         "Union of Soviet Socialist Republics"},
        {"NATO", {"North Atlantic Treaty Organization", "NATO"}, "Abbreviation", "North Atlantic Treaty Organization"},
        {"AIDS", {"acquired immune deficiency syndrome", "AIDS"}, "Abbreviation", "acquired immune deficiency syndrome"},
        {"U.S.", {"United States government", "United States", "U.S."}, "Abbreviation", "United States"},
        {"e.g.", {"for example", "for instance", "e.g."}, "Abbreviation", ""},
        {"Dr.", {"doctor", "Dr."}, "Abbreviation", ""},
        {"OH", {"Ohio", "Buckeye State", "OH"}, "", ""},              // spells no synonym
        {"TV", {"television", "TV"}, "", ""},                         // one word is no expansion
        {"Earth", {"earth", "Earth", "globe"}, "", ""},
        {"St. Louis", {"St. Louis", "Gateway to the West"}, "", ""}, // a name with a dot is no abbreviation
    };
    for (const auto& c : cases) {
        const std::optional<ShortForm> shortForm = ShortFormOf(c.Headword, c.Synonyms);
        // No result is compared as two empty strings, which is how the table marks a word that is
        // no short form. "e.g." differs from that: it has a class and just its expansion is empty.
        EXPECT_EQ(shortForm ? shortForm->WordClass : "", c.WordClass) << c.Headword;
        EXPECT_EQ(shortForm ? shortForm->Expansion : "", c.Expansion) << c.Headword;
    }
    // Decides between the two classes when the letters spell a phrase: read as a word gives
    // Abbreviation, read letter by letter gives Initialism. This is why "NATO" and "FBI" part ways
    // above.
    for (const std::string_view word : {"NATO", "NASA", "AIDS", "OPEC", "UNESCO", "SCUBA"})
        EXPECT_TRUE(ReadsAsAWord(word)) << word;
    // Vowels alone do not make a word, as "IOU" and "NAACP" show, and a group such as "HTML" has
    // none to speak.
    for (const std::string_view letters : {"FBI", "DNA", "USSR", "HTML", "NAACP", "BBC", "IOU"})
        EXPECT_FALSE(ReadsAsAWord(letters)) << letters;
}

TEST(MkdatDefinitionText, QuotesBlanksAndReferences)
{
    // Quotation marks are repaired from what stands around them. With a closing mark and no
    // opening one, the text after the last "; " becomes the example, as in "darkness enclosed
    // him"; without such a break the stray mark is dropped. An author after a dash goes when a
    // name follows the closing quote, while "- not an author" stays.
    const std::pair<std::string_view, std::string_view> tidy[] = {
        {" having an open chain structure", "having an open chain structure"}, // WordNet's leading blank
        {"express admiration by uttering `ooh' or `aah'", "express admiration by uttering \"ooh\" or \"aah\""},
        {"\"`ane' is Scottish\"", "\"'ane' is Scottish\""}, // a quote inside a quote takes single marks
        {"mark with a dot; \"dot your `i's\"", "mark with a dot; \"dot your `i's\""}, // never closed
        {"one's own; the users' files", "one's own; the users' files"},
        {"a mark (`) over a vowel", "a mark (`) over a vowel"}, // a lone backtick is a character
        {"meaningless; \"The absurd is the first truth\"--Albert Camus", "meaningless; \"The absurd is the first truth\""},
        {"\"eat him last\"--Winston Churchill; \"more\"", "\"eat him last\"; \"more\""},
        {"\"Got me--I don't know!\"", "\"Got me--I don't know!\""},
        {"two  blanks ", "two blanks"},
        // Authors after a dash, however WordNet spaces it
        {"free; \"Poor Tom's acold\"- Shakespeare", "free; \"Poor Tom's acold\""},
        {"royal; \"We are not amused\" -Queen Victoria; \"more\"", "royal; \"We are not amused\"; \"more\""},
        {"\"a well-known fact\" - not an author", "\"a well-known fact\" - not an author"},
        // Quotes left open or closed twice are closed where the example ends
        {"move up; \"She ascended from a life of poverty", "move up; \"She ascended from a life of poverty\""},
        {"parts; \"compound leaves are lobed; \"compound heads\"", "parts; \"compound leaves are lobed\"; \"compound heads\""},
        {"close in; darkness enclosed him\"", "close in; \"darkness enclosed him\""},
        {"a branch where services are available\"", "a branch where services are available"},
        {"take sides; \"I\"m siding against him\"", "take sides; \"I'm siding against him\""},
        {"purchases; \"she loaded it into the car\"women carrying it\"",
         "purchases; \"she loaded it into the car\"; \"women carrying it\""},
        {"prevent this: \"Take this out until the \"time_t's wrap around.\"",
         "prevent this: \"Take this out until the time_t's wrap around.\""},
        {"a unit; \"The bond is arbitrary\"--de Saussure", "a unit; \"The bond is arbitrary\""},
        {"'\"' ASCII character 34", "'\"' ASCII character 34"}, // a quotation mark named, not opened
        // No loose punctuation at either end
        {"the work of applying something; \"a topical application\";", "the work of applying something; \"a topical application\""},
        {"As an exclamatory word:", "As an exclamatory word"},
        {", but properly a participle. With rejection of; excluding.", "With rejection of; excluding."},
        {". In view of the fact (that); since.", "In view of the fact (that); since."},
    };
    for (const auto& [raw, text] : tidy)
        EXPECT_EQ(TidyDefinition(raw), text) << raw;

    // The whole definition must be a pointer for a target to be returned. A number as in "1st" is
    // skipped and a class as in ", conj." is allowed, but other text after the comma, a long
    // sentence or an earlier remark means the definition says something itself and must be kept as
    // it is.
    const std::pair<std::string_view, std::optional<std::string>> references[] = {
        {"See Amongst.", "Amongst"},
        {"Same as Baccare.", "Baccare"},
        {"Same as bug-compatible, with the additional implication.", std::nullopt},
        {"See Again. [Obs.]", "Again"},
        {"See 1st Himself.", "Himself"},
        {"See Lest, conj. [Obs.]", "Lest"},
        {"See mutual savings bank.", "mutual savings bank"},
        {"See the Note under O.", "O"},
        {"See Her, their. [Obs.]", std::nullopt},
        {"See with attention", std::nullopt},
        {"See the Note under {O}, and the rest of a long sentence.", std::nullopt},
        {"An exclamation. See O.", std::nullopt},
    };
    // No target and an empty target are different results here, so the comparison is made on the
    // optional and not on its text.
    for (const auto& [definition, target] : references)
        EXPECT_EQ(SeeReferenceTarget(definition), target) << definition;
}

TEST(MkdatFunctionWords, EveryLineFitsTheWindow)
{
    // Remembers headword, class and definition together, so one word may have several lines as
    // long as they differ in one of the three.
    std::set<std::string> seen;
    for (const DictLine& line : FunctionWordLines()) {
        EXPECT_EQ(line.From, Source::HandWritten);
        const std::u16string wordClass = DecodeUtf8(line.WordClass);
        // The names of the classes are UTF-16 strings, so the line's class is decoded before it is
        // searched. A class that is not among them would have no place in the window's order of
        // classes.
        EXPECT_NE(std::find(WordClassNames.begin(), WordClassNames.end(), wordClass), WordClassNames.end())
            << line.Headword << ": " << line.WordClass;
        EXPECT_EQ(TidyDefinition(line.Definition), line.Definition) << line.Headword;
        // The insertion itself is the test: its second value is false when the same line was
        // already there.
        EXPECT_TRUE(seen.insert(line.Headword + "|" + line.WordClass + "|" + line.Definition).second) << line.Headword;
    }
    // Articles are adjectives, as traditional grammar files them.
    for (const std::string_view article : {"the", "a", "an"}) {
        // The list is kept in a variable because the search returns an iterator into it, which is
        // used on the lines below.
        const auto lines = FunctionWordLines();
        const auto first = std::find_if(lines.begin(), lines.end(), [&](const DictLine& l) { return l.Headword == article; });
        ASSERT_NE(first, lines.end()) << article;
        EXPECT_EQ(first->WordClass, "Adjective") << article;
    }
}

TEST(MkdatWordList, WordsOneALine)
{
    const fs::path path = fs::temp_directory_path() / ("lexorin_mkdat_words_" + std::to_string(std::random_device()()));
    WriteFile(path, "A\nAachen\nfiles\r\n\nfile's\n\u00e9clair\n");
    const std::vector<std::string> words = ReadWordList(path);
    // The file is removed before the first check, so nothing stays in the temporary directory when
    // one fails.
    fs::remove(path);
    // The CR of a line ended by CR and LF is cut off and the empty line is passed over, while
    // possessives, capitals and accented words are kept as they are.
    EXPECT_EQ(words, (std::vector<std::string>{"A", "Aachen", "files", "file's", "\u00e9clair"}));
    const WordSet set(words);
    EXPECT_TRUE(set.Contains("files"));
    EXPECT_FALSE(set.Contains("file"));
    EXPECT_FALSE(set.Contains("a")); // case counts
}

// ---------------------------------------------------------------------------------------

TEST_F(MkdatTest, OutputLoadsAndAnswersTheUsualLookUps)
{
    // Gives the noun 3 and the verb's first sense 40, and leaves the second without a count.
    // Without these the order for "run" and "runs" would fall back on the order of the source,
    // with the noun first.
    wordNet_.CountList = "run%1:04:00:: 1 3\nrun%2:38:00:: 1 40\n";
    wordNet_.Write(WordNetDir());
    ASSERT_EQ(Run(), 0) << err_;
    EXPECT_NE(out_.find("lexorin-mkdat: wrote " + Output().string()), std::string::npos) << out_;
    EXPECT_TRUE(Leftovers().empty());

    const std::string content = ReadFile(Output());
    // Three fields need exactly two tabs. One more inside a headword or definition would shift the
    // fields when the file is loaded.
    for (const std::string& line : FileLines(content))
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 2) << line;
    EXPECT_EQ(content.find('\r'), std::string::npos);
    // Decoding and encoding again must give back the same bytes, which a byte sequence that is not
    // valid UTF-8 would not survive.
    EXPECT_EQ(EncodeUtf8(DecodeUtf8(content)), content) << "not well-formed UTF-8";

    DictionaryTable table;
    // From here on the questions go through the program's own loader and look-up, so the test
    // covers the file format and the order of the lines and not just the text of the file.
    LoadDictionaryFile(Output(), table);
    using Lines = std::vector<std::string>;
    EXPECT_EQ(LookUp(table, u"apple"), (Lines{"Noun: fruit with red or yellow or green skin",
                                              "Noun: native Eurasian tree widely cultivated"}));
    // By the counts of cntlist.rev: verb sense 1 (40), the noun (3), the verb's second (none).
    EXPECT_EQ(LookUp(table, u"run"),
              (Lines{"Verb: move fast by using one's feet; \"Don't run--you'll be out of breath\"",
                     "Noun: a score in baseball made by a runner", "Verb: flee; take to one's heels"}));
    // The first and the last line are compared because their sources show the order: the
    // hand-written pronoun leads, and WordNet's rare noun closes the list after GCIDE's lines.
    EXPECT_EQ(LookUp(table, u"he").front(), "Pronoun: the man, boy or male animal already mentioned");
    EXPECT_EQ(LookUp(table, u"he").back(), "Noun: the 5th letter of the Hebrew alphabet");
    // Position 0 belongs to the hand-written line, and GCIDE's follows. With at(), an answer that
    // is too short ends in an exception and not in a read past the end.
    EXPECT_EQ(LookUp(table, u"of").at(1),
              "Preposition: Denoting that from which anything proceeds; as, he is of a race of kings.");
    const std::string oh = "Interjection: An exclamation expressing various emotions, according to the tone and "
                           "manner. See the Note under O.";
    EXPECT_EQ(LookUp(table, u"oh"), (Lines{oh}));
    // Without regard to case the word also meets "OH", and the line of the spelling that was typed
    // comes first.
    EXPECT_EQ(LookUp(table, u"oh", false), (Lines{oh, "Noun: a midwestern state"}));
    EXPECT_EQ(LookUp(table, u"Apple"), Lines{}); // GCIDE's nouns are left to WordNet
    EXPECT_EQ(LookUp(table, u"FBI"),
              (Lines{"Initialism: Federal Bureau of Investigation: a federal law enforcement agency"}));

    // Inflected forms: irregular ones from the exception lists, regular ones confirmed by the
    // word list or GCIDE's index, in the order of their base's classes.
    EXPECT_EQ(LookUp(table, u"ran"),
              (Lines{"Verb: past tense or past participle of \"run\": move fast by using one's feet"}));
    EXPECT_EQ(LookUp(table, u"mice"), (Lines{"Noun: plural of \"mouse\": any of numerous small rodents"}));
    // The forms keep the order of their bases: the verb carries 40 and the noun 3, so the verb's
    // line comes first though nouns are read before verbs.
    EXPECT_EQ(LookUp(table, u"runs"),
              (Lines{"Verb: third person singular present of \"run\": move fast by using one's feet",
                     "Noun: plural of \"run\": a score in baseball made by a runner"}));
    EXPECT_EQ(LookUp(table, u"running"),
              (Lines{"Verb: present participle of \"run\": move fast by using one's feet"}));
    // The word list of the sample lacks "apples". The form is confirmed by GCIDE's index, where
    // "Apples" is a key of the entry "Apple".
    EXPECT_EQ(LookUp(table, u"apples"), (Lines{"Noun: plural of \"apple\": fruit with red or yellow or green skin"}));
    EXPECT_EQ(LookUp(table, u"stopped"), (Lines{"Verb: past tense and past participle of \"stop\": come to a halt"}));
    EXPECT_EQ(LookUp(table, u"remoter"), (Lines{"Adjective: comparative of \"remote\": located far away spatially"}));
    // The function words' own line for "was" stands alone: the exception list's pair adds none.
    EXPECT_EQ(LookUp(table, u"was"), (Lines{"Verb: first and third person singular past of \"be\" (\"it was late\")"}));
    // These fail for different reasons. "earths" is in neither source, "runned" stands beside an
    // irregular past, and "stoped" is not even a candidate. "stopper" is in the word list, but no
    // rule makes it from a verb. "rans" would be a form of a form.
    for (const std::u16string_view unconfirmed : {u"earths", u"runned", u"stoped", u"stopper", u"rans"})
        EXPECT_EQ(LookUp(table, unconfirmed), Lines{}) << Utf8(std::u16string(unconfirmed));
}

TEST_F(MkdatTest, SameInputSameBytes)
{
    // The second run writes over the first file, and the bytes must match. An order that depended
    // on hashing or on addresses in memory could show up as a difference here.
    ASSERT_EQ(Run(), 0) << err_;
    const std::string first = ReadFile(Output());
    ASSERT_EQ(Run(), 0) << err_;
    EXPECT_EQ(ReadFile(Output()), first);
}

TEST_F(MkdatTest, CapacityKeepsFunctionWordsAndWordNetFirst)
{
    // Calls BuildDataFile directly, because the tests' command line has no argument for the number
    // of lines. The output has a name of its own in the test's directory.
    MkdatOptions options;
    options.WordNetDir = WordNetDir();
    options.GcideDir = GcideDir();
    options.WordList = WordList();
    options.Output = dir_ / "small.dat";
    // The hand-written lines fill all places but one, so exactly one line from WordNet can follow.
    options.MaxLines = FunctionWordLines().size() + NumeralLines().size() + 1;
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(BuildDataFile(options, out, err), 0) << err.str();
    // The sample's 28 WordNet lines become 27 when "Earth" falls to "earth", and one of these is
    // kept, which leaves 26. GCIDE gives 11 lines and the inflected forms 11, none of which finds
    // room. A change to the sample entries has to be followed in these numbers.
    EXPECT_NE(err.str().find("dropped 0 hand-written, 26 WordNet, 11 GCIDE, 11 inflected-form, 0 FOLDOC and 0 "
                             "VERA lines"),
              std::string::npos)
        << err.str();
    const std::vector<std::string> lines = FileLines(ReadFile(options.Output));
    EXPECT_EQ(lines.size(), options.MaxLines);
    // The one place goes to WordNet's first line, the fruit sense of "apple". The count also shows
    // that the tree sense was not kept.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& line) { return line.starts_with("apple\t"); }), 1);
}

TEST_F(MkdatTest, ReplacesAnEarlierOutputWhole)
{
    fs::create_directories(Output().parent_path());
    WriteFile(Output(), "old\tNoun\tline\n");
    ASSERT_EQ(Run(), 0) << err_;
    const std::string content = ReadFile(Output());
    // The old line must be gone, which would not be so if the tool appended to the file or wrote
    // over just its beginning.
    EXPECT_EQ(content.find("old\tNoun"), std::string::npos);
    EXPECT_NE(content.find("apple\tNoun\t"), std::string::npos);
    EXPECT_TRUE(Leftovers().empty());
}

TEST_F(MkdatTest, Arguments)
{
    // Status 2 stands for a command line that cannot be used, in contrast to 1 for a source that
    // cannot be read. The cases are no arguments, no output, an option without its value and an
    // unknown option.
    EXPECT_EQ(Run({}), 2);
    EXPECT_NE(err_.find("usage: lexorin-mkdat"), std::string::npos);
    EXPECT_EQ(Run({"--wordnet", WordNetDir().string()}), 2); // no -o
    EXPECT_EQ(Run({"-o"}), 2);
    EXPECT_EQ(Run({"--bogus", "x", "-o", Output().string()}), 2);
    EXPECT_EQ(Run({"--help"}), 0);
    EXPECT_NE(out_.find("-o FILE"), std::string::npos);
    // Help that was asked for goes to the standard output and is no error. The usage text after a
    // mistake goes to the error stream instead.
    EXPECT_EQ(err_, "");
    EXPECT_FALSE(fs::exists(Output()));
}

// --help and --version answer on stdout with status 0 wherever they stand, and write nothing.
TEST_F(MkdatTest, HelpAndVersionWinOverTheRest)
{
    // Out is the beginning of the expected output, not the whole of it: the version line is
    // complete, but the usage text goes on. In two cases the option stands beside a valid output
    // path, and the file must still not be written.
    const struct {
        std::vector<std::string> Arguments;
        std::string Out;
    } cases[] = {
        {{"--version"}, "lexorin-mkdat " LEXORIN_MKDAT_VERSION "\n"},
        {{"-o", Output().string(), "--version"}, "lexorin-mkdat " LEXORIN_MKDAT_VERSION "\n"},
        {{"--gcide", GcideDir().string(), "--help", "-o", Output().string()}, "usage: lexorin-mkdat"},
    };
    for (const auto& c : cases) {
        // Adds the last argument of the case to each failure message in this round, since the
        // checks below are the same for all cases.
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
    // Names the test, so it follows the same limits as the names of the GCIDE cases: unique, and
    // without blanks or punctuation.
    const char* Name;
    // A plain function pointer, so the lambdas in the table cannot capture anything. They get the
    // two source directories as arguments and reach the word list through the parent of the first.
    void (*Break)(const fs::path& wordNet, const fs::path& gcide);
    std::vector<std::string> Message; // parts the message holds
};

// MkdatTest already derives from ::testing::Test, so the parameter is added through
// WithParamInterface. TestWithParam would bring in a second Test base.
class MkdatBrokenSource : public MkdatTest, public ::testing::WithParamInterface<BrokenSource> {};

TEST_P(MkdatBrokenSource, FailsCleanly)
{
    // SetUp has just written a valid set of sources, so the damage done here is the one reason the
    // run can fail.
    GetParam().Break(WordNetDir(), GcideDir());
    EXPECT_EQ(Run(), 1);
    for (const std::string& part : GetParam().Message)
        EXPECT_NE(err_.find(part), std::string::npos) << "message: " << err_ << "\nmissing: " << part;
    // Searching backwards from position 0 can match at the very start alone, so this checks that
    // the message begins with the program's name.
    EXPECT_EQ(err_.rfind("lexorin-mkdat: ", 0), 0u) << err_;
    // Checked before an output exists, so a half-written file under the final name would be seen
    // here, and one under a temporary name by the check after it.
    EXPECT_FALSE(fs::exists(Output()));
    EXPECT_TRUE(Leftovers().empty());

    // The same with an earlier output in place: it stays as it was.
    WriteFile(Output(), "mine\tNoun\tmy own word list\n");
    // The sources are still broken from the first run. Reading the file back shows that the tool
    // does not open or empty the old output before it knows that the sources are good.
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(ReadFile(Output()), "mine\tNoun\tmy own word list\n");
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
}

// Changes the first occurrence and no other. If the text is not found, the assertion leaves this
// helper and marks the test as failed, so a sample that has changed cannot turn a case into one
// that breaks nothing.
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
                         // The line now promises three synsets but goes on with the same sense
                         // count and two offsets, so the fields no longer add up.
                         ReplaceInFile(wn / "index.noun", "apple n 2 1 @ 2 1", "apple n 3 1 @ 2 1");
                     },
                     {"index.noun:3: malformed index line"}},
        BrokenSource{"IndexOfAnotherPartOfSpeech",
                     [](const fs::path& wn, const fs::path&) {
                         // The letter is valid in itself, but it belongs to nouns and the file to
                         // adverbs.
                         ReplaceInFile(wn / "index.adv", "apace r", "apace n");
                     },
                     {"index.adv:3:", "part of speech 'n'"}},
        BrokenSource{"OffsetInsideALine",
                     [](const fs::path& wn, const fs::path&) {
                         // Raises the offset by 1000 and keeps its eight digits, so the index line
                         // is still well formed and the fault can be found only by looking for the
                         // data line.
                         ReplaceInFile(wn / "index.adv", "apace r 1 0 1 0 00000", "apace r 1 0 1 0 00001");
                     },
                     {"data.adv", "no data line starts there"}},
        BrokenSource{"IndexAndDataDisagree",
                     [](const fs::path& wn, const fs::path&) {
                         // The two words have the same length, so the offsets of the lines after
                         // it still hold. What is left wrong is that the synset does not contain
                         // the word that led to it.
                         ReplaceInFile(wn / "data.adv", "apace 0", "swift 0");
                     },
                     {"index.adv:3:", "has no word 'apace'"}},
        BrokenSource{"EmptyIndex",
                     [](const fs::path& wn, const fs::path&) { WriteFile(wn / "index.verb", ""); },
                     {"index.verb", "no index entries"}},
        BrokenSource{"MalformedCountList",
                     [](const fs::path& wn, const fs::path&) {
                         // The count is not a number. The file may be absent, but one that is
                         // there has to be readable, or the order of senses would be wrong without
                         // any sign of it.
                         WriteFile(wn / "cntlist.rev", "run%2:38:00:: 1 many\n");
                     },
                     {"cntlist.rev:1:", "malformed"}},
        BrokenSource{"ExceptionListMissing",
                     [](const fs::path& wn, const fs::path&) { fs::remove(wn / "verb.exc"); },
                     {"verb.exc", "No such file or directory"}},
        BrokenSource{"ExceptionLineWithoutBase",
                     [](const fs::path& wn, const fs::path&) { WriteFile(wn / "noun.exc", "mice mouse\ngeese\n"); },
                     {"noun.exc:2:", "malformed exception line"}},
        BrokenSource{"WordListMissing",
                     [](const fs::path& wn, const fs::path&) { fs::remove(wn.parent_path() / "american-english"); },
                     {"american-english", "No such file or directory"}},
        BrokenSource{"WordListEmpty",
                     [](const fs::path& wn, const fs::path&) { WriteFile(wn.parent_path() / "american-english", "\n"); },
                     {"american-english", "holds no words"}},
        BrokenSource{"WordListNotText",
                     [](const fs::path& wn, const fs::path&) {
                         WriteFile(wn.parent_path() / "american-english", std::string("word\nbin\0ary\n", 13));
                     },
                     {"american-english:2:", "not a word list"}},
        BrokenSource{"GcideDirectoryMissing",
                     [](const fs::path&, const fs::path& gc) { fs::remove_all(gc); },
                     {"gcide.dict.dz", "No such file or directory"}},
        BrokenSource{"DictionaryNotGzip",
                     [](const fs::path&, const fs::path& gc) {
                         // Puts the plain text under the name of the compressed file. It has no
                         // gzip header and must be refused, not read as it stands.
                         WriteFile(gc / "gcide.dict.dz", SampleGcide().Text);
                     },
                     {"gcide.dict.dz", "not a valid gzip"}},
        BrokenSource{"DictionaryTruncated",
                     [](const fs::path&, const fs::path& gc) {
                         // Keeps the valid beginning of the gzip stream and cuts its end, so the
                         // fault appears while unpacking. The message differs from the one for a
                         // file that is no gzip at all.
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
    // Removes the directory that SetUp made. The sources are fine, and the run must fail when it
    // comes to writing.
    fs::remove_all(Output().parent_path());
    EXPECT_EQ(Run(), 1);
    EXPECT_NE(err_.find("cannot write " + Output().string() + ": No such file or directory"), std::string::npos)
        << err_;

    // A directory in the output's place is left as it is, and so is its directory.
    fs::create_directories(Output() / "inside");
    // A directory stands where the file should go, and it has content, so any attempt to clear the
    // way would show in the check for "inside".
    EXPECT_EQ(Run(), 1);
    EXPECT_NE(err_.find("cannot write " + Output().string()), std::string::npos) << err_;
    EXPECT_TRUE(fs::is_directory(Output() / "inside"));
    // The run got as far as the output before it failed, so this is where a temporary file would
    // be left behind if the failure were not cleaned up.
    EXPECT_TRUE(Leftovers().empty());
}

// ---------------------------------------------------------------------------------------

// The whole of the installed sources: the file the run script writes beside the program,
// generated once for the suite into a temporary directory.
class MkdatInstalledSources : public ::testing::Test {
protected:
    // Runs once for the suite because the full sources take far more work than the samples. It
    // keeps the status, the messages, the text and the loaded table in static members, and each
    // test's SetUp turns a failure or an absent source into its own result.
    static void SetUpTestSuite()
    {
        for (const fs::path& source : {fs::path("/usr/share/wordnet/index.noun"), fs::path("/usr/share/wordnet/verb.exc"),
                                       fs::path("/usr/share/dictd/gcide.index"),
                                       fs::path("/usr/share/dict/american-english")}) {
            if (!fs::exists(source)) {
                // A dictionary that is not installed is no fault of the program. The name of the
                // first one found to be absent is kept, and the tests are skipped with it as the
                // reason.
                missing_ = source.string() + " is not installed (scripts/deps.sh dict)";
                return;
            }
        }
        const fs::path dir =
            fs::temp_directory_path() / ("lexorin_mkdat_full_" + std::to_string(std::random_device()()));
        fs::create_directories(dir);
        std::ostringstream out;
        std::ostringstream err;
        // Gives the output alone, so the tool must find the sources at its default places. The
        // sources tested for above are the ones it is expected to read.
        status_ = RunMkdat({"-o", (dir / "en.dat").string()}, out, err);
        messages_ = err.str();
        if (status_ == 0) {
            content_ = ReadFile(dir / "en.dat");
            // The table lives on the heap so that it can be released when the suite ends and
            // exists just when the tool has succeeded.
            table_ = std::make_unique<DictionaryTable>();
            LoadDictionaryFile(dir / "en.dat", *table_);
        }
        // The text and the table are in memory by now, so the directory can go before the first
        // test runs.
        fs::remove_all(dir);
    }

    static void TearDownTestSuite() { table_.reset(); }

    // Skipping here keeps the test body from running, and so does a failed assertion. The bodies
    // may therefore use table_ without checking the pointer.
    void SetUp() override
    {
        if (!missing_.empty())
            GTEST_SKIP() << missing_;
        ASSERT_EQ(status_, 0) << messages_;
    }

    static inline std::string missing_;
    // Starts at a value that is not success, so the assertion in SetUp fails if the tool was never
    // run.
    static inline int status_ = -1;
    static inline std::string messages_;
    static inline std::string content_;
    static inline std::unique_ptr<DictionaryTable> table_;
};

// The text defects a reader would see: a quote collapsed into the next one (""rich" is),
// an author's name after an example ("..."- Shakespeare), a quote never closed, a definition
// that stops at ";", "," or ":" or opens with punctuation.
bool IsCleanText(std::string_view text)
{
    std::size_t quotes = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A quotation mark between two single ones is a mark being talked about, as in the
        // definition of ASCII character 34, and is left out of the count. The two bounds checks
        // keep the neighbours inside the text.
        if (text[i] == '"' && !(i > 0 && i + 1 < text.size() && text[i - 1] == '\'' && text[i + 1] == '\''))
            ++quotes;
    }
    const bool collapsed = text.starts_with("\"\"") || text.find("; \"\"") != std::string_view::npos;
    bool authorTail = false;
    for (std::size_t at = text.find("\"- "); at != std::string_view::npos; at = text.find("\"- ", at + 1)) {
        // Counts the marks up to and including this one. An even number means that it closes a
        // quote: in "\"a\"- B" the mark at index 2 is the second, and the capital at index 5 then
        // makes an author's name. After an opening mark the same characters are part of the
        // example.
        const bool closing = std::count(text.begin(), text.begin() + std::ptrdiff_t(at) + 1, '"') % 2 == 0;
        authorTail = authorTail ||
                     (closing && at + 3 < text.size() && std::isupper(static_cast<unsigned char>(text[at + 3])));
    }
    // An odd number of marks means a quote left open or closed twice. Since hyphens directly after
    // a mark are refused whatever follows, "\"--" needs no look at the capital letter, unlike the
    // single hyphen above.
    return !collapsed && !authorTail && text.find("\"--") == std::string_view::npos && quotes % 2 == 0 &&
           !text.ends_with(';') && !text.ends_with(',') && !text.ends_with(':') && !text.starts_with(',') &&
           !text.starts_with('.') && !text.starts_with(';');
}

TEST_F(MkdatInstalledSources, FitsTheTableWithRoomLeftAndEveryLineIsClean)
{
    const std::vector<std::string> lines = FileLines(content_);
    // A lower limit for the whole output, so that a source that was read but gave almost nothing
    // does not pass.
    EXPECT_GT(lines.size(), 200000u);
    // The rest of the table is the room a user has for words of their own.
    EXPECT_LE(lines.size() + 100000, std::size_t(DictionaryCapacity));
    std::set<std::string> seen;
    std::size_t faults = 0;
    for (const std::string& line : lines) {
        const std::size_t tab1 = line.find('\t');
        // Without a first tab the second search is not made, because adding 1 to npos would wrap
        // to 0 and start again at the front of the line.
        const std::size_t tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
        // True for exactly two tabs. The fields below are cut out just in that case and are empty
        // otherwise, so a malformed line is counted as a fault and does not lead to a bad
        // substring.
        const bool entry = tab2 != std::string::npos && line.find('\t', tab2 + 1) == std::string::npos;
        const std::string headword = entry ? line.substr(0, tab1) : "";
        const std::u16string wordClass = entry ? DecodeUtf8(line.substr(tab1 + 1, tab2 - tab1 - 1)) : u"";
        const std::string definition = entry ? line.substr(tab2 + 1) : "";
        std::string folded = line;
        // Raises the headword to upper case and leaves class and definition alone. Two lines that
        // differ in the case of the headword become equal, and the set then reports the second.
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which UTF-8 bytes may be.
        for (std::size_t i = 0; i < tab1 && entry; ++i)
            folded[i] = char(std::toupper(static_cast<unsigned char>(folded[i])));
        // The order of the conditions matters: front() and back() are reached only when the
        // definition is not empty, and the insertion stands last, so a line that fails an earlier
        // condition is not remembered.
        const bool clean = entry && !headword.empty() && !definition.empty() &&
                           std::find(WordClassNames.begin(), WordClassNames.end(), wordClass) != WordClassNames.end() &&
                           definition.front() != ' ' && definition.back() != ' ' &&
                           definition.find("[abbr.]") == std::string::npos &&
                           definition.find("--Shak.") == std::string::npos &&
                           definition.find("--Chaucer.") == std::string::npos &&
                           !SeeReferenceTarget(definition) && // "See X.", "Same as X." resolved or gone
                           IsCleanText(definition) &&
                           seen.insert(folded).second; // no duplicate, nor one in another case
        // Each fault is counted but just the first ten are printed, so a mistake that touches many
        // lines does not flood the report. The counter goes up only for a line that is not clean,
        // since the test of that stands first.
        if (!clean && ++faults <= 10)
            ADD_FAILURE() << "line " << line;
    }
    EXPECT_EQ(faults, 0u);
}

// What a reader types, and what the first line of the answer must be.
TEST_F(MkdatInstalledSources, LookUpsAReaderTries)
{
    // Fixes the first line of the answer for words where several sources compete. Carries lists
    // parts of the text and not all of it, because the wording comes from the installed
    // dictionaries, while class and base must be right.
    const struct {
        std::u16string_view Word;
        std::string_view WordClass;
        std::vector<std::string_view> Carries;
    } cases[] = {
        {u"ran", "Verb", {"past tense", "\"run\"", "move fast"}},
        {u"mice", "Noun", {"plural of \"mouse\"", "rodent"}},
        {u"is", "Verb", {"third person", "\"be\""}},
        {u"the", "Adjective", {"definite article"}},
        {u"a", "Adjective", {"indefinite article"}},
        {u"are", "Verb", {"\"be\""}},
        {u"that", "Pronoun", {"person or thing"}},
        {u"but", "Conjunction", {"contrasts"}},
        {u"better", "Adjective", {"comparative of \"good\""}},
        {u"children", "Noun", {"plural of \"child\"", "young person"}},
        {u"FBI", "Initialism", {"Federal Bureau of Investigation"}},
        {u"U.S.", "Abbreviation", {"United States"}},
        // The participle carries the use of "run", far above the adjective's own.
        {u"running", "Verb", {"present participle of \"run\""}},
        // WordNet's sense counts use "file" more as a verb; its forms follow that order.
        {u"files", "Verb", {"third person singular present of \"file\""}},
        {u"was", "Verb", {"past of \"be\""}},
        {u"would", "Verb", {"\"will\""}},
        {u"when", "Adverb", {"at what time"}},
        {u"our", "Pronoun", {"belonging to us"}},
        {u"something", "Pronoun", {"thing"}},
        {u"cannot", "Verb", {"can not"}},
        {u"called", "Verb", {"past tense and past participle of \"call\""}},
        {u"including", "Verb", {"present participle of \"include\""}},
        {u"DNA", "Initialism", {"deoxyribonucleic acid"}},
        {u"10", "Numeral", {"one more than nine"}},
        // Every form, and which form it is: regular beside irregular, -men, tense or participle
        {u"worked", "Verb", {"past tense and past participle of \"work\""}},
        {u"learned", "Verb", {"past tense and past participle of \"learn\""}},
        {u"women", "Noun", {"plural of \"woman\"", "female"}},
        {u"chairmen", "Noun", {"plural of \"chairman\""}},
        {u"brothers", "Noun", {"plural of \"brother\""}},
        {u"buses", "Noun", {"plural of \"bus\"", "vehicle"}},
        {u"went", "Verb", {"past tense of \"go\""}},
        {u"gone", "Verb", {"past participle of \"go\""}},
        {u"took", "Verb", {"past tense of \"take\""}},
        // The sense in use first: the form of the much used word before the word's own senses
        {u"saw", "Verb", {"past tense of \"see\"", "perceive by sight"}},
        {u"found", "Verb", {"\"find\""}},
        {u"felt", "Verb", {"\"feel\""}},
        {u"men", "Noun", {"plural of \"man\""}},
        {u"also", "Adverb", {"in addition"}},
        {u"soft", "Adjective", {"yielding"}},
        {u"cause", "Verb", {"give rise to"}},
        // What people type
        {u"don't", "Verb", {"do not"}},
        {u"don\u2019t", "Verb", {"do not"}},
        {u"it's", "Pronoun", {"it is", "it has"}},
        {u"I'm", "Pronoun", {"I am"}},
        {u"can't", "Verb", {"cannot"}},
        {u"won't", "Verb", {"will not"}},
        {u"let's", "Verb", {"let us"}},
        {u"o'clock", "Adverb", {"hour"}},
        {u"I", "Pronoun", {"speaker or writer"}},
        {u"hers", "Pronoun", {"belonging to her"}},
        {u"caf\u00E9", "Noun", {"restaurant"}},
        // Numerals
        {u"seven", "Numeral", {"7", "one more than six"}},
        {u"hundred", "Numeral", {"100"}},
        {u"first", "Numeral", {"1st"}},
        {u"twelfth", "Numeral", {"12th"}},
        // Computing's words
        {u"grep", "Noun", {"Unix", "regular expression"}},
        {u"namespace", "Noun", {"identifiers"}},
        {u"GCC", "Noun", {"GNU Compiler Collection"}},
        {u"HTTPS", "Initialism", {"Secure"}},
        {u"AAT", "Initialism", {"Average Access Time"}},
    };
    for (const auto& c : cases) {
        const std::string word = Utf8(std::u16string(c.Word));
        const std::vector<std::string> answer = LookUp(*table_, c.Word);
        // An empty answer ends the test, since front() on an empty list is undefined. The words
        // after it are then not tried in that run.
        ASSERT_FALSE(answer.empty()) << word;
        const std::string& first = answer.front();
        // The colon and blank belong to the comparison, so the class has to match in full and not
        // just at its beginning.
        EXPECT_TRUE(first.starts_with(std::string(c.WordClass) + ": ")) << word << ": " << first;
        for (const std::string_view part : c.Carries)
            EXPECT_NE(first.find(part), std::string::npos) << word << ": " << first << "\nmissing: " << part;
    }
    // "running" is also the verb's participle, after the word's own senses.
    const std::vector<std::string> running = LookUp(*table_, u"running");
    EXPECT_NE(std::find(running.begin(), running.end(),
                        "Verb: present participle of \"run\": move fast by using one's feet, with one foot off the "
                        "ground at any given time"),
              running.end());
    const std::vector<std::string> files = LookUp(*table_, u"files");
    // The second line is read next, so there must be two. The first, from the verb, was checked in
    // the table above, and the noun's plural follows because its base is used less.
    ASSERT_GE(files.size(), 2u);
    EXPECT_TRUE(files[1].starts_with("Noun: plural of \"file\": a set of related records")) << files[1];
    // Numerals once: not again as adjectives with the same text.
    const std::vector<std::string> ten = LookUp(*table_, u"10");
    // WordNet has "10" as an adjective with the same meaning. Any such line left in the answer
    // would show the number twice.
    EXPECT_EQ(std::count_if(ten.begin(), ten.end(), [](const std::string& l) { return l.starts_with("Adjective: "); }), 0);
    // The other senses of a numeral stay, after its Numeral line.
    const std::vector<std::string> one = LookUp(*table_, u"one");
    EXPECT_TRUE(std::any_of(one.begin(), one.end(), [](const std::string& l) { return l.starts_with("Pronoun: "); }));
    // A form of two bases: a line for each.
    const std::vector<std::string> leaves = LookUp(*table_, u"leaves");
    // The lines may stand anywhere in the answer, as other senses of "leaves" can come between
    // them. What matters is that neither base pushes out the other.
    for (const std::string_view base : {"plural of \"leaf\"", "third person singular present of \"leave\""})
        EXPECT_TRUE(std::any_of(leaves.begin(), leaves.end(),
                                [&](const std::string& l) { return l.find(base) != std::string::npos; }))
            << base;
    // Modern senses first: the obsolete preposition "a" comes after every current sense.
    const std::vector<std::string> a = LookUp(*table_, u"a");
    // The last line is the one to look at, because dated senses are placed behind the current ones
    // whatever their count. The label is still in the text, so it can be used to recognise the
    // sense.
    EXPECT_EQ(a.back().find("[Obs.]") != std::string::npos, true) << a.back();
}

} // namespace
