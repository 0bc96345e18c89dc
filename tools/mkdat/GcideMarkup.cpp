/*
 * Turns marked-up dictionary text into plain UTF-8 by scanning it from left to right and copying
 * what is kept into a new string. The functions share only constant tables and hold no other
 * state. CleanGcideText comes first: it removes citations, decodes bracket codes and collapses
 * white space. CleanGcideSense then works on its result, because the word scan there splits at
 * blanks alone and would run across a line break. CleanGcideSpelling strips its marks and ends in
 * CleanGcideText, while WithoutAccents reads the code table backwards, from character to letter.
 */
#include "GcideMarkup.h"

#include "DefinitionText.h"

#include <algorithm>
#include <array>
#include <utility>

namespace lexorin::mkdat {

namespace {

// The codes GCIDE writes inside its text. Codes that only occur in pronunciations and
// etymologies, which are not kept, are left out; an unknown code stays as it is written.
constexpr std::pair<std::string_view, std::string_view> Codes[] = {
    // acute, grave, diaeresis, circumflex, tilde, cedilla
    {"'a", "\u00E1"}, {"'e", "\u00E9"}, {"'i", "\u00ED"}, {"'o", "\u00F3"}, {"'u", "\u00FA"},
    {"'y", "\u00FD"}, {"'A", "\u00C1"}, {"'E", "\u00C9"}, {"'I", "\u00CD"}, {"'O", "\u00D3"},
    {"'U", "\u00DA"}, {"`a", "\u00E0"}, {"`e", "\u00E8"}, {"`i", "\u00EC"}, {"`o", "\u00F2"},
    {"`u", "\u00F9"}, {"`A", "\u00C0"}, {"`E", "\u00C8"}, {"\"a", "\u00E4"}, {"\"e", "\u00EB"},
    {"\"i", "\u00EF"}, {"\"o", "\u00F6"}, {"\"u", "\u00FC"}, {"\"y", "\u00FF"}, {"\"A", "\u00C4"},
    {"\"E", "\u00CB"}, {"\"O", "\u00D6"}, {"\"U", "\u00DC"}, {"^a", "\u00E2"}, {"^e", "\u00EA"},
    {"^i", "\u00EE"}, {"^o", "\u00F4"}, {"^u", "\u00FB"}, {"~a", "\u00E3"}, {"~e", "\u1EBD"},
    {"~n", "\u00F1"}, {"~o", "\u00F5"}, {"~N", "\u00D1"}, {",c", "\u00E7"}, {",C", "\u00C7"},
    // macron and breve, as the pronunciations mark long and short vowels
    {"=a", "\u0101"}, {"=e", "\u0113"}, {"=i", "\u012B"}, {"imac", "\u012B"}, {"=o", "\u014D"},
    {"=u", "\u016B"}, {"=y", "\u0233"}, {"=ae", "\u01E3"}, {"=oo", "o\u035Eo"}, {"a^", "\u0103"},
    {"e^", "\u0115"}, {"i^", "\u012D"}, {"o^", "\u014F"}, {"u^", "\u016D"}, {"y^", "y\u0306"},
    {"oo^", "o\u035Do"}, {".a", "\u0227"}, {".n", "\u1E45"}, {".t", "\u1E6B"}, {".h", "\u1E23"},
    // letters and ligatures
    {"ae", "\u00E6"}, {"AE", "\u00C6"}, {"oe", "\u0153"}, {"OE", "\u0152"}, {"eth", "\u00F0"},
    {"thorn", "\u00FE"}, {"yogh", "\u021D"}, {"ng", "\u014B"}, {"th", "th"}, {"ss", "\u00DF"},
    // Greek
    {"alpha", "\u03B1"}, {"beta", "\u03B2"}, {"gamma", "\u03B3"}, {"delta", "\u03B4"},
    {"epsilon", "\u03B5"}, {"zeta", "\u03B6"}, {"eta", "\u03B7"}, {"theta", "\u03B8"},
    {"iota", "\u03B9"}, {"kappa", "\u03BA"}, {"lambda", "\u03BB"}, {"mu", "\u03BC"}, {"nu", "\u03BD"},
    {"xi", "\u03BE"}, {"omicron", "\u03BF"}, {"pi", "\u03C0"}, {"rho", "\u03C1"},
    {"sigma", "\u03C3"}, {"sigmat", "\u03C2"}, {"tau", "\u03C4"}, {"upsilon", "\u03C5"},
    {"phi", "\u03C6"}, {"chi", "\u03C7"}, {"psi", "\u03C8"}, {"omega", "\u03C9"},
    {"digamma", "\u03DD"},
    // symbols
    {"deg", "\u00B0"}, {"sect", "\u00A7"}, {"para", "\u00B6"}, {"pounds", "\u00A3"},
    {"cents", "\u00A2"}, {"times", "\u00D7"}, {"div", "\u00F7"}, {"divby", "\u00F7"},
    {"middot", "\u00B7"}, {"dagger", "\u2020"}, {"dag", "\u2020"}, {"ddagger", "\u2021"},
    {"hand", "\u261E"}, {"flat", "\u266D"}, {"sharp", "\u266F"}, {"prime", "\u2032"},
    {"bprime", "\u2033"}, {"root", "\u221A"}, {"cuberoot", "\u221B"}, {"rarr", "\u2192"},
    {"ldquo", "\u201C"}, {"rdquo", "\u201D"}, {"nbsp", " "},
};

// Sources GCIDE cites, and the words that go with them ("Suppl.", years, sense numbers).
bool IsSourceName(std::string_view word)
{
    // Words are compared whole and case-sensitively, with their full stop still attached, so a
    // source written both with and without one needs two entries, like "PJC" and "PJC.".
    static constexpr std::array<std::string_view, 18> Names{
        "Webster", "WordNet", "PJC", "PJC.", "AS", "RDH", "RP", "GG", "Century", "MW10",
        "MI11", "RHUD", "WE1", "JG", "CM", "PC", "Dictionary", "Dict."};
    return std::find(Names.begin(), Names.end(), word) != Names.end();
}

bool IsCitationFiller(std::string_view word)
{
    if (word == "Suppl." || word == "sense" || word == "&")
        return true;
    // Accepts years and versions such as "1913" and "1.5". The test for empty is needed because
    // all_of is true for an empty range.
    return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
        return (c >= '0' && c <= '9') || c == '.';
    });
}

bool IsBlank(char c) noexcept { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Adds a blank only after something that is not a blank, so runs collapse to one and the output
// never starts with one added here.
void AppendBlank(std::string& out)
{
    if (!out.empty() && out.back() != ' ')
        out.push_back(' ');
}

bool IsUpperOrDigit(char c) noexcept { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// Takes lower-case chapter numbers as in "Heb. xi. 21."; capital ones already pass IsUpperOrDigit.
// Only the letters are checked, not their order.
bool IsRomanNumeral(std::string_view word)
{
    while (!word.empty() && (word.back() == '.' || word.back() == ','))
        word.remove_suffix(1);
    return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
        return c == 'i' || c == 'v' || c == 'x' || c == 'l' || c == 'c';
    });
}

bool IsSmallWord(std::string_view word) { return word == "of" || word == "the" || word == "de" || word == "in"; }

// The word from i up to the next blank, punctuation included; empty when i is at a blank or at the
// end. i must not exceed text.size(), or substr throws, which is why EndOfAuthor clamps it with
// std::min.
std::string_view WordAt(std::string_view text, std::size_t i)
{
    const std::size_t end = text.find(' ', i);
    return text.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i);
}

// The end of an author's name cited after "--" at i: "Shak.", "B. Jonson.", "Heb. xi. 21.",
// "Robynson (More's Utopia).", "Motto of the Mackintoshes.": capitalised words, numbers,
// chapter numerals, a parenthesis opening on a capital, and small words between capitals.
std::size_t EndOfAuthor(std::string_view text, std::size_t i)
{
    // Moves only when a whole word has been accepted, so it ends just behind the last part of the
    // name and before the blank that follows.
    std::size_t end = i;
    for (std::size_t k = i; k < text.size();) {
        const std::string_view word = WordAt(text, k);
        std::size_t next = k + word.size();
        bool part = !word.empty() && (IsUpperOrDigit(word[0]) || word == "&" || IsRomanNumeral(word));
        // A parenthesis is taken as one unit, since the words in it need not be capitalised.
        // Without a closing one it is no part of the name.
        if (!part && word.size() >= 2 && word[0] == '(' && IsUpperOrDigit(word[1])) {
            const std::size_t close = text.find(')', k);
            part = close != std::string_view::npos;
            if (part) {
                next = close + 1;
                // Takes punctuation attached to the parenthesis too, such as the full stop in
                // "(More's Utopia).".
                while (next < text.size() && text[next] != ' ')
                    ++next;
            }
        }
        // A small word counts only if a capital or digit follows the whole run of small words. In
        // "Motto of the Mackintoshes.", "of" looks past "the" to the capital M and is accepted;
        // "the" is then tested in its own turn. At the end of the text the following word is empty
        // and the run is refused.
        if (!part && IsSmallWord(word)) {
            std::size_t after = next + 1;
            std::string_view following = WordAt(text, std::min(text.size(), after));
            while (IsSmallWord(following)) {
                after += following.size() + 1;
                following = WordAt(text, std::min(text.size(), after));
            }
            part = !following.empty() && IsUpperOrDigit(following[0]);
        }
        if (!part)
            break;
        end = next;
        k = next + 1;
    }
    return end;
}

bool IsClassLabel(std::string_view item)
{
    return item == "abbr." || item == "abbrev." || item == "abbr" || item == "abbrev" || item == "Abbr." ||
           item == "Abbrev.";
}

// "[abbr.]" goes; "[informal, abbrev.]" keeps "[informal]".
std::string WithoutClassLabels(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A bracket that is never closed is copied like any other character.
        const std::size_t close = text[i] == '[' ? text.find(']', i) : std::string_view::npos;
        if (close == std::string_view::npos) {
            out.push_back(text[i]);
            continue;
        }
        std::string kept;
        std::string_view content = text.substr(i + 1, close - i - 1);
        bool dropped = false;
        // Splits the bracket at its commas. For "informal, abbrev." the first item ends at 8 and
        // the second starts at 9 with a blank, which must be stripped before the comparison;
        // "informal" is kept and "abbrev." dropped.
        for (std::size_t start = 0; start <= content.size();) {
            std::size_t comma = content.find(',', start);
            if (comma == std::string_view::npos)
                comma = content.size();
            std::string_view item = content.substr(start, comma - start);
            while (!item.empty() && item.front() == ' ')
                item.remove_prefix(1);
            if (IsClassLabel(item))
                dropped = true;
            else
                kept.append(kept.empty() ? "" : ", ").append(item);
            start = comma + 1;
        }
        // Without a class label the bracket is copied from the source, so its own spacing
        // survives. If labels were all it held, the brackets go as well.
        if (!dropped)
            out.append(text.substr(i, close - i + 1));
        else if (!kept.empty())
            out.append("[").append(kept).append("]");
        i = close;
    }
    return out;
}

// "[Perhaps corrupted fr. hold.] Stop!": a sense may open with its own etymology, a bracket
// of more words than a label ("[Obs.]", "[Scot. & Prov. Eng.]") has.
std::string_view WithoutLeadingEtymology(std::string_view text)
{
    // Removes the bracket only if it holds at least four blanks, that is, about five words;
    // "[Scot. & Prov. Eng.]" has three and stays. The result is a view into the argument and lives
    // no longer than it does.
    if (!text.starts_with('['))
        return text;
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos || std::count(text.begin(), text.begin() + std::ptrdiff_t(close), ' ') < 4)
        return text;
    return text.substr(close + 1);
}

} // namespace

std::string CleanGcideSense(std::string_view cleanText)
{
    std::string withoutAuthors;
    for (std::size_t i = 0; i < cleanText.size(); ++i) {
        // A capital or digit must follow the dashes directly, so a dash within a sentence, as in
        // "-- as connective", is kept.
        if (cleanText.substr(i).starts_with("--") && i + 2 < cleanText.size() && IsUpperOrDigit(cleanText[i + 2])) {
            // Lands on the blank after the name, which is then copied below and keeps the
            // neighbouring words apart.
            i = EndOfAuthor(cleanText, i + 2);
            if (i >= cleanText.size())
                break;
        }
        withoutAuthors.push_back(cleanText[i]);
    }
    // WithoutLeadingEtymology returns a view into the temporary string from WithoutClassLabels.
    // That string lives until the end of this statement, so the view must not be stored in a
    // variable for later use.
    return TidyDefinition(WithoutLeadingEtymology(WithoutClassLabels(withoutAuthors)));
}

bool HasDatedLabel(std::string_view text)
{
    static constexpr std::array<std::string_view, 16> Labels{
        "Obs.", "Obs", "Obsolete", "Archaic", "Archaic.", "R.", "Rare", "Rare.",
        "Prov.", "Dial.", "Dialect", "Dialect.", "Scot.", "Scotch", "Scotch.", "Local"};
    // Looks at every opening bracket, nested ones included, and compares the words inside one by
    // one. "[Local, U.S.]" splits at blanks and commas into "Local" and "U.S.", and the first is a
    // label.
    for (std::size_t open = text.find('['); open != std::string_view::npos; open = text.find('[', open + 1)) {
        const std::size_t close = text.find(']', open);
        if (close == std::string_view::npos)
            return false;
        const std::string_view content = text.substr(open + 1, close - open - 1);
        for (std::size_t i = 0; i < content.size();) {
            while (i < content.size() && (content[i] == ' ' || content[i] == ','))
                ++i;
            std::size_t end = i;
            while (end < content.size() && content[end] != ' ' && content[end] != ',')
                ++end;
            if (end > i && std::find(Labels.begin(), Labels.end(), content.substr(i, end - i)) != Labels.end())
                return true;
            i = end;
        }
    }
    return false;
}

std::string WithoutAccents(std::string_view text)
{
    std::string plain;
    for (std::size_t i = 0; i < text.size();) {
        bool replaced = false;
        // The characters looked for all begin with a byte from 0x80 up, so ASCII skips the table
        // search.
        if (static_cast<unsigned char>(text[i]) >= 0x80) {
            for (const auto& [name, character] : Codes) {
                // An accent code is a mark followed by its letter, so dropping the mark gives the
                // plain letter: "é" matches "'e", becomes "e", and i moves on by its two bytes.
                // Macron, breve and dot codes do not fit this pattern, and their characters stay
                // as they are.
                const bool accent = name.size() == 2 && std::string_view("'`\"^~,").find(name[0]) != std::string_view::npos;
                const bool ligature = name == "ae" || name == "AE" || name == "oe" || name == "OE";
                if ((accent || ligature) && text.substr(i).starts_with(character)) {
                    plain.append(accent ? name.substr(1) : name);
                    i += character.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            plain.push_back(text[i++]);
    }
    return plain;
}

// The match is exact and case-sensitive, as "'e" and "'E" differ. The view returned points at a
// string literal and stays valid for the whole run.
std::optional<std::string_view> CharacterOfCode(std::string_view code)
{
    for (const auto& [name, character] : Codes) {
        if (name == code)
            return character;
    }
    return std::nullopt;
}

bool IsCitation(std::string_view content)
{
    bool namesSource = false;
    std::size_t i = 0;
    while (i < content.size()) {
        while (i < content.size() && (IsBlank(content[i]) || content[i] == '+' || content[i] == ','))
            ++i;
        const std::size_t start = i;
        while (i < content.size() && !IsBlank(content[i]) && content[i] != '+' && content[i] != ',')
            ++i;
        // Only separators were left, so the content is finished.
        if (i == start)
            break;
        const std::string_view word = content.substr(start, i - start);
        if (IsSourceName(word))
            namesSource = true;
        else if (!IsCitationFiller(word))
            return false;
    }
    // Years and fillers alone are not enough: "1913 Webster" is a citation, "1913" is not.
    return namesSource;
}

std::string CleanGcideText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '[') {
            const std::size_t close = text.find(']', i + 1);
            if (close != std::string_view::npos) {
                const std::string_view content = text.substr(i + 1, close - i - 1);
                if (IsCitation(content)) {
                    // The blank stands in for the citation, so that text directly before and after
                    // it does not run together.
                    AppendBlank(out);
                    i = close;
                    continue;
                }
                if (const auto character = CharacterOfCode(content)) {
                    out.append(*character);
                    i = close;
                    continue;
                }
            }
            // Only the bracket itself is copied and the scan goes on inside it, so a code within a
            // longer bracket is still decoded: "[OE. [thorn]at]" gives "[OE. þat]".
            out.push_back(c);
        } else if (c == '{' || c == '}') {
            continue;
        } else if (static_cast<unsigned char>(c) < 0x20 || c == ' ') {
            // Line breaks and tabs become blanks here. The cast to unsigned in the condition keeps
            // UTF-8 bytes, negative where char is signed, from passing as control characters.
            AppendBlank(out);
        } else {
            out.push_back(c);
        }
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    // AppendBlank adds no blank at the front, but a leading "[nbsp]" code is appended directly and
    // can.
    if (!out.empty() && out.front() == ' ')
        out.erase(0, 1);
    return out;
}

// Marks must go before the codes are decoded, and brackets must be copied whole, because codes use
// the same signs. Ab"b['e]` becomes Abb['e] and then "Abbé".
std::string CleanGcideSpelling(std::string_view spelling)
{
    std::string marksRemoved;
    for (std::size_t i = 0; i < spelling.size(); ++i) {
        const char c = spelling[i];
        if (c == '[') {
            // A code keeps its own marks: "['e]" is not a stress mark before an e.
            const std::size_t close = spelling.find(']', i + 1);
            if (close != std::string_view::npos) {
                marksRemoved.append(spelling.substr(i, close - i + 1));
                i = close;
                continue;
            }
        }
        // The apostrophe is not among the marks, so a headword like "'Neath" keeps its own.
        if (c != '*' && c != '"' && c != '`')
            marksRemoved.push_back(c);
    }
    return CleanGcideText(marksRemoved);
}

} // namespace lexorin::mkdat
