#include "GcideReader.h"

#include "GcideArchive.h"
#include "GcideMarkup.h"
#include "ShortForms.h"
#include "SourceFile.h"
#include "TextCursor.h"

#include <algorithm>
#include <optional>
#include <string>

namespace lexorin::mkdat {

namespace {

bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }
bool IsLower(char c) noexcept { return c >= 'a' && c <= 'z'; }
bool IsUpper(char c) noexcept { return c >= 'A' && c <= 'Z'; }

// The end of the line on which every bracket and parenthesis opened from i on is closed and
// a sentence ends ("; but properly a / participle."), or of the last line before an empty one.
std::size_t EndOfBracketedLine(std::string_view text, std::size_t i)
{
    int depth = 0;
    for (std::size_t j = i; j < text.size(); ++j) {
        if (text[j] == '[' || text[j] == '(') {
            ++depth;
        } else if ((text[j] == ']' || text[j] == ')') && depth > 0) {
            --depth;
        } else if (text[j] == '\n') {
            TextCursor next(text, j + 1);
            next.SkipSpaces();
            std::size_t last = j;
            while (last > i && text[last - 1] == ' ')
                --last;
            const bool sentenceEnds =
                last > i && (text[last - 1] == '.' || text[last - 1] == ']' || text[last - 1] == ')');
            if ((depth == 0 && sentenceEnds) || next.AtEnd() || next.Front() == '\n')
                return j;
        }
    }
    return text.size();
}

bool EndsName(char c) noexcept { return c == '\\' || c == '\n' || c == ',' || c == '(' || c == '[' || c == '{'; }

// One "Name \Spel*ling\" of the headword list, and the pronunciation in parentheses that may
// follow it. The name is dictd's plain key; the spelling is the dictionary's own.
bool ReadHeadword(TextCursor& cursor, std::string& spelling)
{
    TextCursor k = cursor;
    const std::string_view name = k.ConsumeWhile([](char c) { return !EndsName(c); });
    if (name.size() > 80 || !k.ConsumeFront('\\'))
        return false;
    const std::size_t close = k.Rest().find('\\');
    if (close == std::string_view::npos || k.Rest().substr(0, close).find('\n') != std::string_view::npos)
        return false;
    spelling = CleanGcideSpelling(k.Rest().substr(0, close));
    k.Advance(close + 1);
    cursor = k;
    k.SkipSpaces();
    if (k.Front() == '(' && k.ConsumeGroup())
        cursor = k;
    return !spelling.empty();
}

// "[1913 Webster]" at the start of a line ends a paragraph. Some are never closed, and a few
// are followed by a stray word of the next entry ("[1913 Webster] Leastways").
bool IsCitationLine(std::string_view text)
{
    if (!text.starts_with('['))
        return false;
    const std::size_t close = text.find(']');
    return IsCitation(text.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
}

std::string_view FirstLine(std::string_view text) { return text.substr(0, text.find('\n')); }

struct Header {
    std::vector<std::string> Spellings;
    std::vector<std::string> PartOfSpeech; // "adv.", "conj." ... in the entry's order
    std::size_t PartsEnd = 0;              // where the notes after the parts of speech begin
    std::size_t BodyStart = 0;
};

// "Tho \Tho\, Though \Though\": every "Name \Spelling\" of the entry, with the blanks, commas
// and "or"/"and" between them. Leaves the cursor after the last one.
bool ReadHeadwords(TextCursor& cursor, Header& header)
{
    std::string spelling;
    if (!ReadHeadword(cursor, spelling))
        return false;
    header.Spellings.push_back(spelling);
    for (;;) {
        TextCursor k = cursor;
        k.SkipSpaces();
        k.ConsumeFront(',');
        k.SkipWhiteSpace();
        for (const std::string_view joiner : {"or ", "and "})
            k.ConsumeFront(joiner);
        if (!ReadHeadword(k, spelling))
            return true;
        header.Spellings.push_back(spelling);
        cursor = k;
    }
}

// Moves past what joins two parts of speech: blanks, commas, "&", "or", "and", and the line
// break after a joiner ("pron. &" / "a.") or before one ("prep." / "and adv.").
void SkipPartOfSpeechJoiner(TextCursor& cursor, bool afterFirst)
{
    cursor.SkipSpaces();
    if (afterFirst && cursor.Front() == '\n') {
        TextCursor next = cursor;
        next.Advance(1);
        next.SkipSpaces();
        if (next.StartsWith("& ") || next.StartsWith("and ") || next.StartsWith("or "))
            cursor = next;
    }
    const std::string_view marks = cursor.ConsumeWhile([](char c) { return c == ' ' || c == ',' || c == '&'; });
    bool joined = marks.find_first_not_of(' ') != std::string_view::npos;
    for (const std::string_view joiner : {"or ", "and "})
        joined = cursor.ConsumeFront(joiner) || joined;
    cursor.SkipSpaces();
    if (joined && cursor.ConsumeFront('\n'))
        cursor.SkipSpaces();
}

// "prep., adv. & conj.": the abbreviations in lower case that follow the headwords, in order.
void ReadPartsOfSpeech(TextCursor& cursor, Header& header)
{
    for (;;) {
        TextCursor k = cursor;
        SkipPartOfSpeechJoiner(k, !header.PartOfSpeech.empty());
        // "conj., or (strictly) p. p.": a remark in parentheses between two parts of speech
        if (TextCursor after = k; !header.PartOfSpeech.empty() && after.Front() == '(' && after.ConsumeGroup()) {
            after.SkipSpaces();
            if (IsLower(after.Front()))
                k = after;
        }
        const std::string_view pos = k.ConsumeWhile(IsLower); // lower case: "Above." is a definition
        if (pos.empty() || !k.ConsumeFront('.'))
            return;
        header.PartOfSpeech.push_back(std::string(pos) + ".");
        cursor = k;
    }
}

// "pron.; pl. of I. [Poss. ...]": grammar notes after a semicolon run to the end of the line
// on which their brackets close.
void SkipGrammarNote(TextCursor& cursor)
{
    TextCursor k = cursor;
    k.SkipSpaces();
    if (k.Front() == ';')
        cursor.MoveTo(EndOfBracketedLine(k.Text(), k.Position()));
}

// Etymologies and field labels in brackets or parentheses. An etymology may follow a bracket
// of inflections on a line of its own; a bracket that opens a line is no citation there,
// which would end the entry's first paragraph.
void SkipEtymology(TextCursor& cursor)
{
    for (;;) {
        TextCursor k = cursor;
        k.SkipSpaces();
        const bool lineStart = k.ConsumeFront('\n');
        if (lineStart)
            k.SkipSpaces();
        if (k.AtEnd())
            return;
        const bool group =
            k.Front() == '[' ? !(lineStart && IsCitationLine(FirstLine(k.Rest()))) : !lineStart && k.Front() == '(';
        if (!group || !k.ConsumeGroup())
            return;
        cursor = k;
    }
}

// "Tho \Tho\, Though \Though\, conj. [AS. ...]": the headwords, the parts of speech, and the
// grammar notes, etymology and field labels that may follow up to the end of the line.
std::optional<Header> ReadHeader(std::string_view entry)
{
    Header header;
    TextCursor cursor(entry);
    if (!ReadHeadwords(cursor, header))
        return std::nullopt;
    ReadPartsOfSpeech(cursor, header);
    header.PartsEnd = cursor.Position();
    SkipGrammarNote(cursor);
    SkipEtymology(cursor);
    header.BodyStart = cursor.Position();
    return header;
}

struct BodyLine {
    std::size_t Indent = 0;
    std::string_view Text; // without the indentation
};

std::vector<BodyLine> BodyLines(std::string_view body)
{
    std::vector<BodyLine> lines;
    for (std::size_t start = 0; start <= body.size();) {
        std::size_t end = body.find('\n', start);
        if (end == std::string_view::npos)
            end = body.size();
        const std::size_t text = std::min(body.find_first_not_of(' ', start), end);
        // The rest of the header's line continues at the body's own indentation.
        const std::size_t indent = lines.empty() ? 3 : text - start;
        lines.push_back({indent, body.substr(text, end - text)});
        start = end + 1;
    }
    return lines;
}

// "12. Denoting ..." -> the length of "12. "; 0 for a line that starts no numbered sense.
std::size_t SenseNumberLength(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    if (i == 0 || i + 1 >= text.size() || text[i] != '.' || text[i + 1] != ' ')
        return 0;
    return i + 2;
}

// "(a) Used absolutely ..." -> the length of "(a) "; 0 for a line that starts no sub-sense.
std::size_t SubSenseMarkLength(std::string_view text)
{
    if (text.size() < 4 || text[0] != '(' || !(IsLower(text[1]) || IsDigit(text[1])) || text[2] != ')' ||
        text[3] != ' ')
        return 0;
    return 4;
}

// Layout of an entry's body: senses and notes start at the margin (column 3), a sense's text
// and its sub-senses hang at column 6 or 7, a sub-sense's text at column 10; quotations stand
// several columns deeper than the text they illustrate.
constexpr std::size_t MarginIndent = 4;
constexpr std::size_t HangingSlack = 2;

// A line at the margin that opens something other than the paragraph before it.
bool StartsOtherBlock(std::string_view text)
{
    return text.starts_with("Note:") || text.starts_with("Syn:") || SenseNumberLength(text) != 0;
}

// Appends to text the paragraph whose first line is lines[first], from its column
// textColumn on: the lines that follow at that column, until a blank line, a citation, a
// quotation or, in a numbered sense, a sub-sense or anything back at the margin. Returns the
// line after it.
std::size_t AppendParagraph(const std::vector<BodyLine>& lines, std::size_t first, std::string_view firstText,
                            std::size_t textColumn, bool numbered, std::string& text)
{
    text.append(" ").append(firstText);
    std::size_t j = first + 1;
    for (; j < lines.size(); ++j) {
        const BodyLine& line = lines[j];
        if (line.Text.empty() || IsCitationLine(line.Text) || line.Indent > textColumn + HangingSlack)
            break;
        if (line.Indent <= MarginIndent && (numbered || StartsOtherBlock(line.Text)))
            break;
        if (numbered && SubSenseMarkLength(line.Text) != 0)
            break;
        text.append(" ").append(line.Text);
    }
    return j;
}

// A numbered sense with its sub-senses "(a)", "(b)" ..., which may stand after quotations,
// up to the next line at the margin.
std::string NumberedSense(const std::vector<BodyLine>& lines, std::size_t first, std::size_t numberLength)
{
    std::string text;
    std::size_t j = AppendParagraph(lines, first, lines[first].Text.substr(numberLength),
                                    lines[first].Indent + numberLength, true, text);
    while (j < lines.size() && (lines[j].Text.empty() || lines[j].Indent > MarginIndent)) {
        const std::size_t mark = SubSenseMarkLength(lines[j].Text);
        if (mark != 0 && lines[j].Indent <= lines[first].Indent + numberLength + HangingSlack)
            j = AppendParagraph(lines, j, lines[j].Text, lines[j].Indent + mark, true, text);
        else
            ++j;
    }
    return CleanGcideText(text);
}

std::vector<std::string> Definitions(std::string_view body)
{
    const std::vector<BodyLine> lines = BodyLines(body);
    std::vector<std::string> senses;
    for (std::size_t j = 0; j < lines.size(); ++j) {
        const std::size_t number = lines[j].Indent <= MarginIndent ? SenseNumberLength(lines[j].Text) : 0;
        if (number != 0)
            senses.push_back(NumberedSense(lines, j, number));
    }
    if (senses.empty()) {
        for (std::size_t j = 0; j < lines.size(); ++j) {
            if (lines[j].Text.empty())
                continue;
            if (lines[j].Indent <= MarginIndent && !StartsOtherBlock(lines[j].Text) && !IsCitationLine(lines[j].Text)) {
                std::string text;
                AppendParagraph(lines, j, lines[j].Text, lines[j].Indent, false, text);
                senses.push_back(CleanGcideText(text));
            }
            break;
        }
    }
    std::erase_if(senses, [](const std::string& s) { return s.empty(); });
    return senses;
}

std::string Lower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower) {
        if (IsUpper(c))
            c = char(c - 'A' + 'a');
    }
    return lower;
}

// "[abbr.]", "[informal, abbrev.]": a label that marks the entry as an abbreviation, unlike
// an etymology such as "[Prob. abbrev. from debate.]".
bool HasAbbreviationLabel(std::string_view entry)
{
    for (std::size_t open = entry.find('['); open != std::string_view::npos; open = entry.find('[', open + 1)) {
        const std::size_t close = entry.find(']', open);
        if (close == std::string_view::npos)
            break;
        std::string_view content = entry.substr(open + 1, close - open - 1);
        while (!content.empty()) {
            const std::size_t comma = content.find(',');
            std::string_view item = content.substr(0, comma);
            while (!item.empty() && item.front() == ' ')
                item.remove_prefix(1);
            while (!item.empty() && item.back() == ' ')
                item.remove_suffix(1);
            if (item.find(' ') != std::string_view::npos)
                break; // a sentence, not a list of labels
            if (item == "abbr." || item == "abbrev." || item == "abbr" || item == "abbrev")
                return true;
            if (comma == std::string_view::npos)
                break;
            content.remove_prefix(comma + 1);
        }
    }
    return false;
}

std::optional<WordClass> ClassOfPartOfSpeech(std::string_view pos)
{
    using enum WordClass;
    static constexpr std::pair<std::string_view, WordClass> Classes[] = {
        {"pron.", Pronoun},        {"prep.", Preposition},   {"conj.", Conjunction},
        {"interj.", Interjection}, {"abbr.", Abbreviation},  {"abbrev.", Abbreviation},
        {"a.", Adjective},         {"adj.", Adjective},      {"adv.", Adverb},
        {"n.", Noun},              {"v.", Verb},
    };
    const std::string lower = Lower(pos);
    for (const auto& [abbreviation, wordClass] : Classes) {
        if (lower == abbreviation)
            return wordClass;
    }
    return std::nullopt;
}

bool IsTakenFromGcide(WordClass wordClass)
{
    using enum WordClass;
    return wordClass == Pronoun || wordClass == Preposition || wordClass == Conjunction ||
           wordClass == Interjection || wordClass == Abbreviation;
}

// The classes of an entry's senses: those of its parts of speech in the header's order, the
// first class taken from GCIDE in front (the class of every sense that names no other);
// empty when the entry has none of GCIDE's classes. An entry without one is an
// Abbreviation when it carries the label "[abbr.]", and a Numeral when it is an adjective
// written in digits.
std::vector<WordClass> ClassesOf(const Header& header, std::string_view entry)
{
    std::vector<WordClass> classes;
    for (const std::string& pos : header.PartOfSpeech) {
        const std::optional<WordClass> wordClass = ClassOfPartOfSpeech(pos);
        if (wordClass && std::find(classes.begin(), classes.end(), *wordClass) == classes.end())
            classes.push_back(*wordClass);
    }
    const auto taken = std::find_if(classes.begin(), classes.end(), IsTakenFromGcide);
    if (taken != classes.end()) {
        std::rotate(classes.begin(), taken, taken + 1);
        return classes;
    }
    if (HasAbbreviationLabel(entry))
        return {WordClass::Abbreviation};
    const bool adjective = !header.PartOfSpeech.empty() &&
                           (header.PartOfSpeech[0] == "a." || header.PartOfSpeech[0] == "adj.");
    if (adjective && std::all_of(header.Spellings.begin(), header.Spellings.end(), IsSpelledInDigits))
        return {WordClass::Numeral};
    return {};
}

// The class of one sense of an entry of several parts of speech: the one the sense names
// first ("As a relative pronoun", "-- as connective of sentences"), among the entry's own;
// otherwise the entry's first.
WordClass SenseClass(std::string_view sense, const std::vector<WordClass>& classes)
{
    using enum WordClass;
    static constexpr std::pair<std::string_view, WordClass> Names[] = {
        {"pronoun", Pronoun},        {"adjective", Adjective}, {"conjunction", Conjunction},
        {"connective", Conjunction}, {"adverb", Adverb},       {"preposition", Preposition},
        {"interjection", Interjection},
    };
    if (classes.size() == 1)
        return classes.front();
    const std::string lower = Lower(sense);
    std::size_t earliest = std::string::npos;
    WordClass named = classes.front();
    for (const auto& [name, wordClass] : Names) {
        std::size_t at = lower.find(name);
        // A whole word: "Used adjectively" names no adjective.
        while (at != std::string::npos && at + name.size() < lower.size() && IsLower(lower[at + name.size()]))
            at = lower.find(name, at + 1);
        if (at < earliest && std::find(classes.begin(), classes.end(), wordClass) != classes.end()) {
            earliest = at;
            named = wordClass;
        }
    }
    return named;
}

// The 1913 dictionary capitalises every headword, so "And" is written as a reader types it,
// "and", and "'Neath" as "'neath". "I" and "O" keep their capital, and so does a word whose
// second letter is one too ("QED"); abbreviations are kept as they are spelled ("Dr.").
std::string ReaderHeadword(const std::string& spelling, bool abbreviation)
{
    const std::size_t first = spelling.find_first_not_of('\'');
    if (abbreviation || first == std::string::npos || !IsUpper(spelling[first]))
        return spelling;
    if (spelling == "I" || spelling == "O" || (first + 1 < spelling.size() && !IsLower(spelling[first + 1])))
        return spelling;
    std::string headword = spelling;
    headword[first] = char(headword[first] - 'A' + 'a');
    return headword;
}

// "Hir \Hir\, pron. [Obs.]": a label among the header's notes dates every sense. Only short
// brackets count: an etymology may quote an obsolete word ("[Obs. form of ...]" is rare, but
// "[OE. ... R. ...]" is not).
bool HeaderIsDated(std::string_view entry, const Header& header)
{
    const std::string_view notes = entry.substr(header.PartsEnd, header.BodyStart - header.PartsEnd);
    for (std::size_t open = notes.find('['); open != std::string_view::npos; open = notes.find('[', open + 1)) {
        const std::size_t close = notes.find(']', open);
        if (close == std::string_view::npos)
            break;
        const std::string_view bracket = notes.substr(open, close - open + 1);
        if (std::count(bracket.begin(), bracket.end(), ' ') < 4 && HasDatedLabel(bracket))
            return true;
    }
    return false;
}

// The words in braces of one part of a header's note ("imp. {Ran} or {Run}"), lower-cased,
// but those in parentheses ("({Spake}Archaic)") and those after a mark of old use
// ("Obs. or Colloq. {Eat}").
std::vector<std::string> BracedForms(std::string_view segment)
{
    std::vector<std::string> words;
    int depth = 0;
    std::size_t since = 0;
    for (std::size_t i = 0; i < segment.size(); ++i) {
        if (segment[i] == '(') {
            ++depth;
        } else if (segment[i] == ')' && depth > 0) {
            --depth;
        } else if (segment[i] == '{') {
            const std::size_t close = segment.find('}', i);
            if (close == std::string_view::npos)
                break;
            const std::string_view before = segment.substr(since, i - since);
            const bool old = before.find("Obs") != std::string_view::npos ||
                             before.find("Archaic") != std::string_view::npos;
            if (depth == 0 && !old)
                words.push_back(Lower(CleanGcideText(segment.substr(i + 1, close - i - 1))));
            since = close + 1;
            i = close;
        }
    }
    return words;
}

// The parts of a note separated by semicolons outside parentheses.
std::vector<std::string_view> NoteParts(std::string_view note)
{
    std::vector<std::string_view> parts;
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= note.size(); ++i) {
        if (i < note.size() && note[i] == '(')
            ++depth;
        else if (i < note.size() && note[i] == ')' && depth > 0)
            --depth;
        else if (i == note.size() || (note[i] == ';' && depth == 0)) {
            parts.push_back(note.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

// "[imp. {Saw}; p. p. {Seen}; p. pr. & vb. n. {Seeing}.]"
void ReadVerbNote(std::string_view notes, VerbForms& forms)
{
    std::size_t open = notes.find("[imp.");
    if (open == std::string_view::npos)
        open = notes.find("[p. p.");
    if (open == std::string_view::npos)
        return;
    TextCursor group(notes, open);
    if (!group.ConsumeGroup())
        return;
    const std::size_t end = group.Position();
    for (const std::string_view part : NoteParts(notes.substr(open + 1, end - open - 2))) {
        const std::string_view label = part.substr(0, part.find('{'));
        const bool past = label.find("imp.") != std::string_view::npos;
        const bool participle = label.find("p. p.") != std::string_view::npos;
        if (!past && !participle)
            continue;
        for (std::string& form : BracedForms(part)) {
            if (participle)
                forms.Participle.push_back(form);
            if (past)
                forms.Past.push_back(std::move(form));
        }
    }
}

// "n.; pl. {Brothers} (...) or {Brethren} (...). See ..."
std::vector<std::string> PluralNote(std::string_view notes)
{
    const std::size_t at = notes.find("pl. {");
    if (at == std::string_view::npos)
        return {};
    int depth = 0;
    std::size_t end = at;
    for (; end < notes.size(); ++end) {
        const char c = notes[end];
        if (c == '(') {
            ++depth;
        } else if (c == ')' && depth > 0) {
            --depth;
        } else if (depth == 0 && (c == ';' || c == '[' ||
                                  (c == '.' && end + 2 < notes.size() && notes[end + 1] == ' ' &&
                                   IsUpper(notes[end + 2])))) {
            break;
        }
    }
    return BracedForms(notes.substr(at, end - at));
}

} // namespace

void ReadEntryForms(std::string_view entry, GcideForms& forms, std::vector<AccentedSpelling>& accented)
{
    const std::optional<Header> header = ReadHeader(entry);
    if (!header)
        return;
    for (const std::string& spelling : header->Spellings) {
        if (std::none_of(spelling.begin(), spelling.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
            continue;
        AccentedSpelling found{ReaderHeadword(spelling, false), {}};
        for (const std::string& pos : header->PartOfSpeech) {
            if (const std::optional<WordClass> wordClass = ClassOfPartOfSpeech(pos))
                found.Classes.emplace_back(ClassName(*wordClass));
        }
        accented.push_back(std::move(found));
    }
    const auto has = [&](std::string_view pos) {
        return std::find(header->PartOfSpeech.begin(), header->PartOfSpeech.end(), pos) != header->PartOfSpeech.end();
    };
    const std::string_view notes = entry.substr(header->PartsEnd, header->BodyStart - header->PartsEnd);
    if (has("v.")) {
        VerbForms verb;
        ReadVerbNote(notes, verb);
        if (!verb.Past.empty() || !verb.Participle.empty()) {
            for (const std::string& spelling : header->Spellings) {
                VerbForms& known = forms.Verbs[Lower(spelling)];
                known.Past.insert(known.Past.end(), verb.Past.begin(), verb.Past.end());
                known.Participle.insert(known.Participle.end(), verb.Participle.begin(), verb.Participle.end());
            }
        }
    }
    if (has("n.")) {
        const std::vector<std::string> plurals = PluralNote(notes);
        for (const std::string& spelling : header->Spellings) {
            if (!plurals.empty()) {
                std::vector<std::string>& known = forms.Plurals[Lower(spelling)];
                known.insert(known.end(), plurals.begin(), plurals.end());
            }
        }
    }
}

std::vector<DictLine> GcideEntryLines(std::string_view entry)
{
    const std::optional<Header> header = ReadHeader(entry);
    if (!header)
        return {};
    const std::vector<WordClass> classes = ClassesOf(*header, entry);
    if (classes.empty())
        return {};
    const std::vector<std::string> senses = Definitions(entry.substr(header->BodyStart));
    const bool datedEntry = HeaderIsDated(entry, *header);
    std::vector<DictLine> lines;
    for (const std::string& spelling : header->Spellings) {
        const std::string headword = ReaderHeadword(spelling, classes.front() == WordClass::Abbreviation);
        for (const std::string& sense : senses) {
            DictLine line{headword, std::string(ClassName(SenseClass(sense, classes))), CleanGcideSense(sense),
                          Source::Gcide};
            line.Dated = datedEntry || HasDatedLabel(sense);
            if (!line.Definition.empty())
                lines.push_back(std::move(line));
        }
    }
    return lines;
}

GcideContent ReadGcide(const std::filesystem::path& dir)
{
    const std::string text = InflateGzipFile(dir / "gcide.dict.dz");
    DictIndex index = ReadDictIndex(dir / "gcide.index", text.size());
    GcideContent content;
    for (const EntrySpan& span : index.Spans) {
        const std::string_view entry =
            std::string_view(text).substr(std::size_t(span.Offset), std::size_t(span.Length));
        std::vector<DictLine> entryLines = GcideEntryLines(entry);
        std::move(entryLines.begin(), entryLines.end(), std::back_inserter(content.Lines));
        ReadEntryForms(entry, content.Forms, content.AccentedSpellings);
    }
    content.Headwords = std::move(index.Headwords);
    return content;
}

} // namespace lexorin::mkdat
