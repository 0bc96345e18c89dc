/*
 * Turns WordNet's index and data files into dictionary lines, one for each sense and each spelling
 * of a lemma in it. ReadWordNet reads the indexes and the sense counts first, then follows each
 * index entry's byte offsets into the data file of the same part of speech, where ParseSynset
 * takes the line apart and SynsetLine makes the definition. The position of a part in Parts also
 * serves as its number in the sense counts. ReadWordNetExceptions reads the irregular forms
 * separately. Input that breaks the format throws SourceError with the file named.
 */
#include "WordNetReader.h"

#include "DefinitionText.h"
#include "ShortForms.h"
#include "SourceFile.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <climits>
#include <map>
#include <optional>
#include <tuple>

namespace lexorin::mkdat {

namespace {

// One part of speech with its file names and letters. The adjectives' data lines may carry two
// type letters, "a" and "s", while their index uses "a" alone.
struct PartOfSpeech {
    std::string_view FileSuffix;
    char IndexPos;                  // the pos letter of index.<suffix> lines
    std::string_view SynsetTypes;   // the ss_type letters its data lines may carry
    std::string_view ClassName;
};

// In the order used when a lemma's classes are equally frequent.
constexpr std::array<PartOfSpeech, 4> Parts{{
    {"noun", 'n', "n", "Noun"},
    {"verb", 'v', "v", "Verb"},
    {"adj", 'a', "as", "Adjective"},
    {"adv", 'r', "r", "Adverb"},
}};

// Runs of blanks count as one separator, so no token is empty. The tokens are views into line and
// last only as long as its text.
std::vector<std::string_view> Tokens(std::string_view line)
{
    std::vector<std::string_view> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ')
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ')
            ++i;
        if (i > start)
            tokens.push_back(line.substr(start, i - start));
    }
    return tokens;
}

// The whole token must be a number: "12x" stops before the end and fails, as does a value too
// large for 64 bits.
bool ParseNumber(std::string_view token, std::uint64_t& value, int base = 10)
{
    const char* end = token.data() + token.size();
    const auto result = std::from_chars(token.data(), end, value, base);
    return !token.empty() && result.ec == std::errc() && result.ptr == end;
}

char AsciiLower(char c) noexcept { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

std::string_view WithoutPositionMarker(std::string_view word)
{
    for (const std::string_view marker : {"(a)", "(p)", "(ip)"}) {
        // A word must be longer than the marker, so it is never cut down to nothing. "galore(ip)"
        // becomes "galore".
        if (word.size() > marker.size() && word.ends_with(marker))
            return word.substr(0, word.size() - marker.size());
    }
    return word;
}

// The index keeps lemmas in lower case; a synset keeps each word's own case.
bool IsSpellingOf(std::string_view word, std::string_view lemma)
{
    // Underscores are compared as they stand, since both files use them; the word must therefore
    // come here before ReaderLemma turns them into blanks.
    word = WithoutPositionMarker(word);
    if (word.size() != lemma.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (AsciiLower(word[i]) != lemma[i])
            return false;
    }
    return true;
}

// Every line of a WordNet file: the licence lines at the top begin with a blank.
template <typename OnLine>
void ForEachEntryLine(const std::string& text, OnLine onLine)
{
    // Skipped lines are still counted, so the numbers in messages match the file.
    ForEachLine(text, [&](std::string_view line, std::size_t lineNumber) {
        if (!line.empty() && line[0] != ' ')
            onLine(line, lineNumber);
    });
}

// An index line's lemma in its stored form, with underscores. LineNumber is kept so that a
// mismatch found later in the data file can still point to this line.
struct IndexEntry {
    std::string Lemma;
    std::vector<std::uint32_t> Offsets; // in sense order
    std::size_t LineNumber = 0;
};

// lemma pos synset_cnt p_cnt [ptr_symbol...] sense_cnt tagsense_cnt synset_offset...
IndexEntry ParseIndexLine(std::string_view line, char pos, const std::filesystem::path& path,
                          std::size_t lineNumber)
{
    const std::vector<std::string_view> tokens = Tokens(line);
    const auto malformed = [&](const std::string& what) {
        return SourceError(AtLine(path, lineNumber, "malformed index line: " + what));
    };
    std::uint64_t synsetCount = 0;
    std::uint64_t pointerCount = 0;
    if (tokens.size() < 4 || !ParseNumber(tokens[2], synsetCount) || !ParseNumber(tokens[3], pointerCount))
        throw malformed("expected lemma, pos, synset count and pointer count");
    if (tokens[1].size() != 1 || tokens[1][0] != pos)
        throw malformed("part of speech '" + std::string(tokens[1]) + "' in the index of '" + pos + "'");
    // Six fields are always there: lemma, pos and four counts. With 5 pointer symbols and 7
    // synsets a line must have 18 tokens.
    if (synsetCount == 0 || tokens.size() != 6 + pointerCount + synsetCount)
        throw malformed("the counts do not match the number of fields");
    IndexEntry entry{std::string(tokens[0]), {}, lineNumber};
    // The offsets are the last fields, so they are counted from the end: in a line of 18 tokens
    // with 7 synsets they start at token 11. The pointer symbols and the last two counts are not
    // looked at.
    for (std::size_t i = tokens.size() - synsetCount; i < tokens.size(); ++i) {
        std::uint64_t offset = 0;
        // Eight decimal digits stay below 100,000,000, so the cast to 32 bits loses nothing.
        if (tokens[i].size() != 8 || !ParseNumber(tokens[i], offset))
            throw malformed("synset offset '" + std::string(tokens[i]) + "'");
        entry.Offsets.push_back(std::uint32_t(offset));
    }
    return entry;
}

std::vector<IndexEntry> ReadIndex(const std::filesystem::path& path, char pos)
{
    const std::string text = ReadWholeFile(path);
    std::vector<IndexEntry> entries;
    ForEachEntryLine(text, [&](std::string_view line, std::size_t lineNumber) {
        entries.push_back(ParseIndexLine(line, pos, path, lineNumber));
    });
    if (entries.empty())
        throw SourceError(path.string() + ": holds no index entries");
    return entries;
}

// Views into the text of the data file, which must outlive the synset.
struct Synset {
    std::vector<std::string_view> Words;
    std::string_view Gloss;
};

// The data line that starts at byte offset: offset lex_filenum ss_type w_cnt (hex)
// [word lex_id]... p_cnt [pointer]... [frames] | gloss
Synset ParseSynset(const std::string& data, std::uint32_t offset, const PartOfSpeech& part,
                   const std::filesystem::path& path)
{
    const auto malformed = [&](const std::string& what) {
        return SourceError(path.string() + ": synset at offset " + std::to_string(offset) + ": " + what);
    };
    // An offset must fall on the start of a line: byte 0, or a byte right after an LF.
    if (offset >= data.size() || (offset > 0 && data[offset - 1] != '\n'))
        throw malformed("no data line starts there");
    std::size_t end = data.find('\n', offset);
    if (end == std::string::npos)
        end = data.size();
    const std::string_view line(data.data() + offset, end - offset);
    const std::size_t bar = line.find(" | ");
    if (bar == std::string_view::npos)
        throw malformed("the line has no gloss");
    const std::vector<std::string_view> tokens = Tokens(line.substr(0, bar));
    std::uint64_t lineOffset = 0;
    std::uint64_t wordCount = 0;
    // The line repeats its own offset as the first field. Comparing the two finds an index and a
    // data file that do not belong together.
    if (tokens.size() < 5 || !ParseNumber(tokens[0], lineOffset) || lineOffset != offset)
        throw malformed("the line there belongs to another offset");
    if (tokens[2].size() != 1 || part.SynsetTypes.find(tokens[2][0]) == std::string_view::npos)
        throw malformed("synset type '" + std::string(tokens[2]) + "' in data." + std::string(part.FileSuffix));
    // The word count is hexadecimal: "0a" means 10 words. Four fields stand before the words, each
    // word takes two tokens, and the pointer count follows, so 10 words need at least 25 tokens.
    if (!ParseNumber(tokens[3], wordCount, 16) || wordCount == 0 || tokens.size() < 4 + 2 * wordCount + 1)
        throw malformed("the word count does not match the words");
    Synset synset;
    // The words stand at tokens 4, 6, 8 and so on, with the lex_id of each between them.
    for (std::size_t i = 0; i < wordCount; ++i)
        synset.Words.push_back(tokens[4 + 2 * i]);
    std::string_view gloss = line.substr(bar + 3);
    while (!gloss.empty() && (gloss.back() == ' ' || gloss.back() == '\r'))
        gloss.remove_suffix(1);
    synset.Gloss = gloss;
    return synset;
}

// How often each sense of a lemma was met in WordNet's sense-tagged texts, by (lemma, part of
// speech, sense number).
using SenseKey = std::tuple<std::string, std::uint8_t, std::uint32_t>;
using SenseUses = std::map<SenseKey, std::uint32_t>;

// cntlist.rev: "lemma%ss_type:lex_filenum:lex_id:head_word:head_id sense_number tag_cnt".
// It only refines the order of the senses, so a WordNet without it still builds.
SenseUses ReadTagCounts(const std::filesystem::path& path)
{
    SenseUses uses;
    std::error_code ec;
    // Returns an empty map, and ReadWordNet then gives each sense a use of 0.
    if (!std::filesystem::exists(path, ec))
        return uses;
    const std::string text = ReadWholeFile(path);
    ForEachEntryLine(text, [&](std::string_view line, std::size_t lineNumber) {
        const std::vector<std::string_view> tokens = Tokens(line);
        const std::size_t percent = tokens.empty() ? std::string_view::npos : tokens[0].find('%');
        std::uint64_t sense = 0;
        std::uint64_t count = 0;
        // The test on percent also makes sure that a character follows the '%', since it is read
        // below as the type.
        if (tokens.size() != 3 || percent == std::string_view::npos || percent + 1 >= tokens[0].size() ||
            !ParseNumber(tokens[1], sense) || !ParseNumber(tokens[2], count))
            throw SourceError(AtLine(path, lineNumber, "malformed sense count line"));
        // ss_type 1 noun, 2 verb, 3 adjective, 4 adverb, 5 adjective satellite
        static constexpr std::array<std::uint8_t, 5> PartOfType{0, 1, 2, 3, 2};
        const char type = tokens[0][percent + 1];
        if (type < '1' || type > '5')
            throw SourceError(AtLine(path, lineNumber, "malformed sense key"));
        // "dog%1:05:00:: 1 42" is stored as 42 under ("dog", 0, 1). The numbers in PartOfType are
        // positions in Parts, so the two must be changed together.
        std::uint32_t& use = uses[SenseKey(std::string(tokens[0].substr(0, percent)), PartOfType[type - '1'],
                                           std::uint32_t(sense))];
        // Lines that share a key are added up. The sum is made in 64 bits and then held at the
        // largest 32-bit value.
        use = std::uint32_t(std::min<std::uint64_t>(std::uint64_t(use) + count, UINT32_MAX));
    });
    return uses;
}

// WordNet marks a handful of glosses "(archaic)", "(obsolete)" or "(rare)".
bool IsDatedGloss(std::string_view gloss)
{
    // The open "(archaic" also takes a longer remark such as "(archaic or literary)", and the
    // blank after "archaic" keeps "archaically" out. A mark further inside the gloss does not
    // count.
    for (const std::string_view mark : {"(archaic", "(obsolete", "(rare)", "archaic ", "obsolete "}) {
        if (gloss.starts_with(mark))
            return true;
    }
    return false;
}

std::string_view ClassOfWord(std::string_view headword, const PartOfSpeech& part)
{
    // Applies to adjectives alone: "10th" becomes a Numeral there, while a noun written in digits
    // stays a Noun.
    if (part.IndexPos == 'a' && IsSpelledInDigits(headword))
        return "Numeral";
    return part.ClassName;
}

DictLine SynsetLine(std::string headword, const PartOfSpeech& part, const Synset& synset, std::uint32_t use)
{
    std::vector<std::string> synonyms;
    // The headword is among these words too. That does no harm to the search for an expansion: a
    // headword in capitals or with dots has no blank, so it cannot be taken as its own phrase.
    for (const std::string_view word : synset.Words)
        synonyms.push_back(ReaderLemma(word));
    std::string gloss = TidyDefinition(synset.Gloss);
    // Short forms are settled before the usual class. "FBI" gets the class Initialism and a
    // definition that starts with "Federal Bureau of Investigation: ".
    if (const std::optional<ShortForm> shortForm = ShortFormOf(headword, synonyms)) {
        if (!shortForm->Expansion.empty())
            gloss = shortForm->Expansion + ": " + gloss;
        return {std::move(headword), std::string(shortForm->WordClass), std::move(gloss), Source::WordNet, use};
    }
    // The class and the dated mark are worked out before the return, which moves headword and
    // gloss away.
    std::string wordClass(ClassOfWord(headword, part));
    const bool dated = IsDatedGloss(gloss);
    return {std::move(headword), std::move(wordClass), std::move(gloss), Source::WordNet, use, dated};
}

} // namespace

// Gathers the pairs of form and base from the four .exc files. Unlike cntlist.rev, these files are
// required: a missing one throws.
std::vector<InflectionException> ReadWordNetExceptions(const std::filesystem::path& dir)
{
    std::vector<InflectionException> exceptions;
    for (const PartOfSpeech& part : Parts) {
        const std::filesystem::path path = dir / (std::string(part.FileSuffix) + ".exc");
        const std::string text = ReadWholeFile(path);
        ForEachLine(text, [&](std::string_view line, std::size_t lineNumber) {
            const std::vector<std::string_view> tokens = Tokens(line);
            if (tokens.empty())
                return;
            if (tokens.size() < 2)
                throw SourceError(AtLine(path, lineNumber, "malformed exception line: expected a form and its base"));
            // The first token is the inflected form and each further one a base: "axes ax axis"
            // gives axes with ax and axes with axis. A form listed as its own base says nothing
            // and is skipped.
            for (std::size_t i = 1; i < tokens.size(); ++i) {
                if (tokens[i] != tokens[0])
                    exceptions.push_back({ReaderLemma(tokens[0]), ReaderLemma(tokens[i]), std::string(part.ClassName)});
            }
        });
    }
    return exceptions;
}

// The form in which words are shown: "ice_cream" becomes "ice cream", and a position marker at the
// end is removed.
std::string ReaderLemma(std::string_view word)
{
    std::string lemma(WithoutPositionMarker(word));
    for (char& c : lemma) {
        if (c == '_')
            c = ' ';
    }
    return lemma;
}

std::vector<DictLine> ReadWordNet(const std::filesystem::path& dir)
{
    std::array<std::vector<IndexEntry>, Parts.size()> indexes;
    // Reads the four indexes before any data file, so a malformed index stops the run early.
    for (std::size_t p = 0; p < Parts.size(); ++p)
        indexes[p] = ReadIndex(dir / ("index." + std::string(Parts[p].FileSuffix)), Parts[p].IndexPos);
    const SenseUses uses = ReadTagCounts(dir / "cntlist.rev");

    std::vector<DictLine> lines;
    for (std::size_t p = 0; p < Parts.size(); ++p) {
        const PartOfSpeech& part = Parts[p];
        const std::filesystem::path dataPath = dir / ("data." + std::string(part.FileSuffix));
        const std::filesystem::path indexPath = dir / ("index." + std::string(part.FileSuffix));
        // Lives for one part of speech, so one data file is held at a time. The synsets below
        // point into it, and SynsetLine copies what it keeps.
        const std::string data = ReadWholeFile(dataPath);
        for (const IndexEntry& entry : indexes[p]) {
            // Sense numbers start at 1, as in cntlist.rev, so sense 1 is Offsets[0]. The lines of
            // a lemma are added in this order.
            for (std::uint32_t sense = 1; sense <= entry.Offsets.size(); ++sense) {
                const std::uint32_t offset = entry.Offsets[sense - 1];
                const auto counted = uses.find(SenseKey(entry.Lemma, std::uint8_t(p), sense));
                const std::uint32_t use = counted == uses.end() ? 0 : counted->second;
                const Synset synset = ParseSynset(data, offset, part, dataPath);
                // A synset may hold the lemma in more than one case ("Earth", "earth"): each
                // spelling is a headword of its own for a case-sensitive search.
                std::vector<std::string> spellings;
                for (const std::string_view word : synset.Words) {
                    if (!IsSpellingOf(word, entry.Lemma))
                        continue;
                    std::string headword = ReaderLemma(word);
                    // Two words of the synset can become the same headword once their markers are
                    // gone; the second would repeat the line.
                    if (std::find(spellings.begin(), spellings.end(), headword) != spellings.end())
                        continue;
                    spellings.push_back(headword);
                    lines.push_back(SynsetLine(std::move(headword), part, synset, use));
                }
                // The index promised this lemma in the synset. Going on would lose the sense
                // silently, so the mismatch is reported at the index line that made the promise.
                if (spellings.empty())
                    throw SourceError(AtLine(indexPath, entry.LineNumber,
                                             "synset " + std::to_string(offset) + " in " + dataPath.string() +
                                                 " has no word '" + entry.Lemma + "'"));
            }
        }
    }
    return lines;
}

} // namespace lexorin::mkdat
