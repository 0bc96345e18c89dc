// lexorin-gendat: writes a full-size data file of made-up entries shaped like a real English word
// list, for the benchmarks. The output is the same bytes on every machine and with every compiler
// and standard library: the random numbers come from our own generator and only integer
// arithmetic decides anything (the standard distributions' algorithms differ between libraries).
// Two draws never share one expression, since the order in which operands and arguments are
// evaluated is the compiler's choice.
//
//   lexorin-gendat [--lines N] [--bytes B] OUTPUT
//
// Defaults: 383,735 lines (every slot of the table) and about 37,000,000 bytes. What is in it:
// - English-like headwords of 2 to 15 letters; some of several words, some capitalised, some in
//   capitals (abbreviations), a few with letters outside ASCII; one headword per group of senses.
// - Classes from the window's eleven, Noun most common, plus a few in another case ("noun") and a
//   few outside the list ("Proper noun", "Phrase", ...), which load but never show.
// - Common words ("run", "set", ...) with 30 to 60 senses each; "run" is always there and
//   "zzzzqx" never is, as a headword in any case.
// - About 3 % of definitions hold non-ASCII text (é, ß, an en dash, CJK, an emoji).
// - About 2.5 % of lines make no entry: empty, no TAB, one TAB, three TABs; a handful of entries
//   have an empty headword.
// - About 1 % of lines end in CR LF. Every line ends in LF; there is no 0x1A and no BOM.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::uint64_t DefaultLines = 383735;
constexpr std::uint64_t DefaultBytes = 37'000'000;
constexpr std::uint64_t Seed = 0x4C65786F72696E31ULL; // fixed: the file must never change

// splitmix64 (Steele, Lea, Flood 2014): small and fully specified.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}

    std::uint64_t Next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    // 0 .. n - 1. The modulo bias is far below anything that matters here.
    std::uint32_t Below(std::uint32_t n) { return std::uint32_t((Next() >> 16) % n); }

    std::uint32_t Between(std::uint32_t low, std::uint32_t high) { return low + Below(high - low + 1); }

    bool Chance(std::uint32_t perTenThousand) { return Below(10000) < perTenThousand; }

    template <typename T, std::size_t N>
    const T& Pick(const std::array<T, N>& items)
    {
        return items[Below(std::uint32_t(N))];
    }

private:
    std::uint64_t state_;
};

struct Weighted {
    std::string_view text;
    std::uint32_t weight;
};

template <std::size_t N>
std::string_view PickWeighted(Random& random, const std::array<Weighted, N>& items)
{
    std::uint32_t total = 0;
    for (const Weighted& item : items)
        total += item.weight;
    std::uint32_t roll = random.Below(total);
    for (const Weighted& item : items) {
        if (roll < item.weight)
            return item.text;
        roll -= item.weight;
    }
    return items[N - 1].text;
}

// Per mille. The eleven classes of the window take 91 %, Noun the most; the rest are other
// spellings of them and classes outside the list.
constexpr std::array<Weighted, 22> Classes{{
    {"Noun", 470},        {"Verb", 170},         {"Adjective", 160},  {"Adverb", 45},
    {"Abbreviation", 20}, {"Initialism", 10},    {"Numeral", 10},     {"Interjection", 8},
    {"Preposition", 7},   {"Pronoun", 6},        {"Conjunction", 4},  {"noun", 4},
    {"verb", 2},          {"NOUN", 2},           {"adjective", 2},    {"Proper noun", 40},
    {"Phrase", 20},       {"Prefix", 5},         {"Suffix", 5},       {"Symbol", 4},
    {"Contraction", 3},   {"Particle", 3},
}};

// Headword lengths in letters, weighted like a general English word list.
constexpr std::array<std::uint32_t, 16> LengthWeights{0, 0, 2, 6, 10, 13, 14, 14, 12, 10, 7, 5, 3, 2, 1, 1};

constexpr std::array<std::string_view, 46> Onsets{
    "",   "",   "",   "b",  "c",  "d",  "f",  "g",  "h",  "j",  "k",  "l",  "m",  "n",  "p",  "r",
    "s",  "t",  "v",  "w",  "y",  "z",  "bl", "br", "ch", "cl", "cr", "dr", "fl", "fr", "gl", "gr",
    "pl", "pr", "sc", "sh", "sk", "sl", "sm", "sn", "sp", "st", "str", "th", "tr", "wh",
};
constexpr std::array<std::string_view, 16> Vowels{
    "a", "e", "i", "o", "u", "a", "e", "i", "o", "ea", "ee", "ai", "oa", "ou", "io", "y",
};
constexpr std::array<std::string_view, 26> Codas{
    "",   "",   "",   "",  "b",  "ck", "d",  "g",  "l",  "ll", "m",  "n", "nd",
    "ng", "nt", "p",  "r", "rd", "rk", "rt", "s",  "ss", "st", "t",  "th", "x",
};
constexpr std::array<std::string_view, 16> Suffixes{
    "ing", "ed", "er", "ly", "ness", "tion", "able", "ment", "ous", "ful", "less", "ism", "ist", "ity", "al", "ive",
};

// The glue of definitions, so that they read like text and have English word lengths.
constexpr std::array<std::string_view, 96> CommonWords{
    "a",        "an",       "the",     "of",       "to",       "in",      "or",       "and",
    "that",     "which",    "with",    "for",      "by",       "as",      "on",       "from",
    "is",       "be",       "being",   "having",   "used",     "its",     "one",      "any",
    "some",     "person",   "thing",   "act",      "state",    "quality", "kind",     "form",
    "part",     "place",    "small",   "large",    "piece",    "made",    "especially", "usually",
    "often",    "something", "someone", "cause",   "move",     "water",   "body",     "plant",
    "animal",   "made",     "relating", "having",  "out",      "up",      "into",     "over",
    "quickly",  "manner",   "number",  "group",    "food",     "time",    "line",     "light",
    "used",     "who",      "not",     "more",     "than",     "other",   "such",     "also",
    "become",   "make",     "take",    "give",     "hold",     "set",     "turn",     "run",
    "way",      "order",    "point",   "side",     "end",      "head",    "hand",     "heavy",
    "colour",   "sound",    "figurative", "informal", "archaic", "obsolete", "slang", "dialect",
};

// Bits of non-ASCII text: Latin-1 letters, an en dash, CJK and an emoji (a surrogate pair).
constexpr std::array<std::string_view, 14> ForeignBits{
    "café",  "naïve", "façade", "résumé", "Zürich", "straße", "–",
    "漢字",  "日本語", "😀",     "°C",     "€5",     "Ångström", "señor",
};
constexpr std::array<std::string_view, 8> ForeignHeadwords{
    "café", "résumé", "straße", "naïve", "Ångström", "señor", "smörgåsbord", "jalapeño",
};

// Headwords with many senses, as in any real dictionary. "run" is the one the benchmarks query.
constexpr std::array<std::string_view, 20> CommonHeadwords{
    "run",  "set",   "go",   "take",  "get",   "make", "put",  "turn",  "break", "cut",
    "play", "hold",  "draw", "line",  "head",  "point", "back", "call", "light", "pass",
};

constexpr std::string_view AbsentWord = "zzzzqx"; // must never be a headword

std::string MakeWord(Random& random, std::uint32_t letters)
{
    std::string word;
    while (word.size() < letters) {
        word += random.Pick(Onsets);
        word += random.Pick(Vowels);
        word += random.Pick(Codas);
        if (word.size() + 3 < letters && random.Chance(2500))
            word += random.Pick(Suffixes);
    }
    word.resize(letters);
    return word;
}

std::uint32_t HeadwordLength(Random& random)
{
    std::uint32_t total = 0;
    for (const std::uint32_t w : LengthWeights)
        total += w;
    std::uint32_t roll = random.Below(total);
    for (std::uint32_t length = 0; length < LengthWeights.size(); ++length) {
        if (roll < LengthWeights[length])
            return length;
        roll -= LengthWeights[length];
    }
    return 7;
}

bool EqualsFoldingAToZ(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto fold = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 0x20) : c; };
        if (fold(a[i]) != fold(b[i]))
            return false;
    }
    return true;
}

std::string MakeHeadword(Random& random)
{
    for (;;) {
        std::string word;
        const std::uint32_t kind = random.Below(1000);
        if (kind < 60) { // several words: "kick off", "salt and pepper"
            // One call per statement: the order in which operands of + are evaluated is up to
            // the compiler, and with it the order of the random numbers.
            word = MakeWord(random, random.Between(2, 8));
            word += ' ';
            word += MakeWord(random, random.Between(2, 7));
            if (kind < 6) {
                word += ' ';
                word += MakeWord(random, random.Between(2, 6));
            }
        } else if (kind < 80) { // hyphenated
            word = MakeWord(random, random.Between(2, 7));
            word += '-';
            word += MakeWord(random, random.Between(2, 7));
        } else if (kind < 86) { // abbreviations in capitals
            word = MakeWord(random, random.Between(2, 5));
            for (char& c : word)
                c = char(c - 0x20);
        } else if (kind < 89) {
            word = std::string(random.Pick(ForeignHeadwords));
        } else {
            word = MakeWord(random, HeadwordLength(random));
            if (kind < 140) // names and other capitalised words
                word[0] = char(word[0] - 0x20);
        }
        if (!EqualsFoldingAToZ(word, AbsentWord))
            return word;
    }
}

// About `target` bytes of definition text; never a TAB, CR, LF or 0x1A.
std::string MakeDefinition(Random& random, std::uint32_t target)
{
    std::string text;
    const bool foreign = random.Chance(300);
    const std::uint32_t foreignAt = foreign ? random.Below(target) : UINT32_MAX;
    bool inserted = false;
    while (text.size() < target) {
        if (!text.empty())
            text += random.Chance(600) ? (random.Chance(5000) ? "; " : ", ") : " ";
        if (!inserted && text.size() >= foreignAt) {
            text += random.Pick(ForeignBits);
            inserted = true;
        } else if (random.Chance(6000)) {
            text += random.Pick(CommonWords);
        } else {
            text += MakeWord(random, random.Between(3, 11));
        }
    }
    if (foreign && !inserted)
        text += random.Pick(ForeignBits);
    text += '.';
    return text;
}

// A definition length around `mean`, spread like real definitions: many short, a long tail.
std::uint32_t DefinitionLength(Random& random, std::uint32_t mean)
{
    // Percent of the mean and per-mille weights; the weighted mean is 100 %.
    constexpr std::array<std::array<std::uint32_t, 2>, 6> shape{{
        {30, 100}, {55, 200}, {80, 350}, {130, 200}, {180, 100}, {300, 50},
    }};
    std::uint32_t roll = random.Below(1000);
    std::uint32_t percent = 100;
    for (const auto& [p, w] : shape) {
        if (roll < w) {
            percent = p;
            break;
        }
        roll -= w;
    }
    percent = percent * random.Between(80, 120) / 100;
    const std::uint32_t length = mean * percent / 100;
    return length < 3 ? 3 : length;
}

class Writer {
public:
    Writer(std::uint64_t lines, std::uint64_t bytes) : lines_(lines), bytes_(bytes) { out_.reserve(bytes + bytes / 8); }

    bool Full() const { return written_ == lines_; }
    std::uint64_t Lines() const { return written_; }
    const std::string& Text() const { return out_; }
    std::uint64_t Entries() const { return entries_; }
    std::uint64_t RunEntries() const { return runEntries_; }

    // The definition length that keeps the file on course for its byte target.
    std::uint32_t MeanDefinition(std::size_t fixedBytes) const
    {
        const std::uint64_t left = lines_ - written_;
        const std::uint64_t room = bytes_ > out_.size() ? (bytes_ - out_.size()) / left : 0;
        const std::uint64_t mean = room > fixedBytes + 12 ? room - fixedBytes : 12;
        return std::uint32_t(mean > 2000 ? 2000 : mean);
    }

    void Line(Random& random, std::string_view text)
    {
        out_ += text;
        if (random.Chance(100))
            out_ += '\r';
        out_ += '\n';
        ++written_;
    }

    void Entry(Random& random, std::string_view headword, std::string_view wordClass, std::string_view definition)
    {
        std::string line;
        line.reserve(headword.size() + wordClass.size() + definition.size() + 2);
        line.append(headword).append(1, '\t').append(wordClass).append(1, '\t').append(definition);
        Line(random, line);
        ++entries_;
        if (headword == "run")
            ++runEntries_;
    }

private:
    std::string out_;
    std::uint64_t lines_;
    std::uint64_t bytes_;
    std::uint64_t written_ = 0;
    std::uint64_t entries_ = 0;
    std::uint64_t runEntries_ = 0;
};

// Lines that make no entry, each with its own rule of the loader.
void NoEntryLine(Random& random, Writer& writer, std::string_view headword)
{
    const std::string definition = MakeDefinition(random, writer.MeanDefinition(headword.size() + 8));
    switch (random.Below(4)) {
    case 0: writer.Line(random, ""); break;
    case 1: writer.Line(random, std::string(headword) + ' ' + definition); break;
    case 2: writer.Line(random, std::string(headword) + '\t' + definition); break;
    default:
        writer.Line(random, std::string(headword) + "\tNoun\t" + definition + '\t' + MakeWord(random, 6));
        break;
    }
}

void SenseGroup(Random& random, Writer& writer, std::string_view headword, std::uint32_t senses)
{
    std::string_view wordClass = PickWeighted(random, Classes);
    for (std::uint32_t s = 0; s < senses && !writer.Full(); ++s) {
        if (s > 0 && !random.Chance(6000))
            wordClass = PickWeighted(random, Classes);
        const std::uint32_t mean = writer.MeanDefinition(headword.size() + wordClass.size() + 3);
        writer.Entry(random, headword, wordClass, MakeDefinition(random, DefinitionLength(random, mean)));
    }
}

std::uint32_t SenseCount(Random& random)
{
    const std::uint32_t roll = random.Below(1000);
    if (roll < 560) return 1;
    if (roll < 760) return 2;
    if (roll < 860) return 3;
    if (roll < 910) return 4;
    if (roll < 940) return 5;
    if (roll < 960) return 6;
    if (roll < 972) return 7;
    if (roll < 980) return 8;
    return random.Between(9, 16);
}

void Generate(Writer& writer, std::uint64_t lines)
{
    Random random(Seed);
    // The common words are spread evenly through the file, each once.
    std::size_t nextCommon = 0;
    const auto commonAt = [&](std::size_t k) { return lines * (k + 1) / (CommonHeadwords.size() + 1); };
    while (!writer.Full()) {
        if (nextCommon < CommonHeadwords.size() && writer.Lines() >= commonAt(nextCommon)) {
            SenseGroup(random, writer, CommonHeadwords[nextCommon++], random.Between(30, 60));
            continue;
        }
        const std::uint32_t roll = random.Below(100000);
        if (roll < 2500) {
            NoEntryLine(random, writer, MakeHeadword(random));
        } else if (roll < 2502) { // an entry with an empty headword
            SenseGroup(random, writer, "", 1);
        } else {
            const std::string headword = MakeHeadword(random);
            SenseGroup(random, writer, headword, SenseCount(random));
        }
    }
}

bool WriteFile(const std::string& path, const std::string& text)
{
    const std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        std::perror(temporary.c_str());
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (std::fclose(file) != 0 || !written) {
        std::perror(temporary.c_str());
        std::remove(temporary.c_str());
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::perror(path.c_str());
        return false;
    }
    return true;
}

int Usage()
{
    std::fputs("usage: lexorin-gendat [--lines N] [--bytes B] OUTPUT\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::uint64_t lines = DefaultLines;
    std::uint64_t bytes = DefaultBytes;
    std::string output;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if ((argument == "--lines" || argument == "--bytes") && i + 1 < argc) {
            char* end = nullptr;
            const unsigned long long value = std::strtoull(argv[++i], &end, 10);
            if (*end != '\0' || value == 0)
                return Usage();
            (argument == "--lines" ? lines : bytes) = value;
        } else if (output.empty() && !argument.empty() && argument[0] != '-') {
            output = argument;
        } else {
            return Usage();
        }
    }
    if (output.empty())
        return Usage();

    Writer writer(lines, bytes);
    Generate(writer, lines);
    if (!WriteFile(output, writer.Text()))
        return 1;
    std::printf("%s: %llu lines, %llu entries, %zu bytes, %llu entries of \"run\"\n", output.c_str(),
                static_cast<unsigned long long>(writer.Lines()), static_cast<unsigned long long>(writer.Entries()),
                writer.Text().size(), static_cast<unsigned long long>(writer.RunEntries()));
    return 0;
}
