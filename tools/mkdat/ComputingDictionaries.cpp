/*
 * Turns two dictd dictionaries, FOLDOC and VERA, into lists of DictLine. ReadDictd is the common
 * path: DictdEntries inflates the text and cuts it by the index, then a function for each
 * dictionary takes one entry apart at a time, with no state passed between entries. Both entry
 * functions trim the lines, take the headwords from the first non-empty ones, clean the text and
 * end in ShortFormLine, which settles the word class. Parsing works on views into the entry and
 * into local strings, so those must outlive the views.
 */
#include "ComputingDictionaries.h"

#include "DefinitionText.h"
#include "GcideArchive.h"
#include "ShortForms.h"
#include "SourceFile.h"

#include <algorithm>
#include <string>

namespace lexorin::mkdat {

namespace {

bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }
bool IsLower(char c) noexcept { return c >= 'a' && c <= 'z'; }

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// A line that holds nothing but blanks comes out empty, which is what the entry parsers test for
// to find the end of a paragraph. The indent goes too, so it cannot tell names from body.
std::vector<std::string_view> Lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    ForEachLine(text, [&](std::string_view line, std::size_t) { lines.push_back(Trimmed(line)); });
    return lines;
}

// The entries of a dictd dictionary as its index delimits them; nullopt when the pair of
// files is not in dir.
std::optional<std::vector<std::string>> DictdEntries(const std::filesystem::path& dir, std::string_view name)
{
    const std::filesystem::path index = dir / (std::string(name) + ".index");
    const std::filesystem::path text = dir / (std::string(name) + ".dict.dz");
    // The error_code form returns false instead of throwing, so a path that cannot be examined
    // counts as a dictionary that is not there.
    std::error_code ec;
    if (!std::filesystem::exists(index, ec) || !std::filesystem::exists(text, ec))
        return std::nullopt;
    const std::string content = InflateGzipFile(text);
    const DictIndex spans = ReadDictIndex(index, content.size());
    std::vector<std::string> entries;
    for (const EntrySpan& span : spans.Spans)
        entries.emplace_back(std::string_view(content).substr(std::size_t(span.Offset), std::size_t(span.Length)));
    return entries;
}

// dictd's own entries describe the database ("00-database-short", "00databaseinfo").
bool IsDatabaseEntry(std::string_view headword)
{
    return headword.starts_with("00-database") || headword.starts_with("00database");
}

// "<tool, information science>": a category tag, lower-case words between angle brackets.
std::size_t TagLength(std::string_view text)
{
    if (!text.starts_with('<'))
        return 0;
    const std::size_t close = text.find('>');
    if (close == std::string_view::npos || close < 2)
        return 0;
    const std::string_view inside = text.substr(1, close - 1);
    // At least one lower-case letter is required, so "<3>" stays in the text. For "<tool,
    // information science>" close is 26 and the result 27, the tag with both brackets.
    const bool tag = std::any_of(inside.begin(), inside.end(), IsLower) &&
                     std::all_of(inside.begin(), inside.end(), [](char c) {
                         return IsLower(c) || IsDigit(c) || c == ' ' || c == ',' || c == '-' || c == '/';
                     });
    return tag ? close + 1 : 0;
}

// "(http://foldoc.org/)", "(2008-12-09)": a parenthesis that holds only a URL or a date.
std::size_t ReferenceLength(std::string_view text)
{
    if (!text.starts_with('('))
        return 0;
    const std::size_t close = text.find(')');
    if (close == std::string_view::npos)
        return 0;
    const std::string_view inside = text.substr(1, close - 1);
    const bool url = inside.find("://") != std::string_view::npos && inside.find(' ') == std::string_view::npos;
    // Ten characters with hyphens at 4 and 7; the size is tested first so that the fixed positions
    // exist. "(2008-12-09)" gives a length of 12.
    const bool date = inside.size() == 10 && IsDigit(inside[0]) && inside[4] == '-' && inside[7] == '-';
    return url || date ? close + 1 : 0;
}

// A parenthesis at the front that names the entry again: "(TCP)", "(CPU, processor)".
std::string_view WithoutRepeatedName(std::string_view text, const std::vector<std::string>& names)
{
    if (!text.starts_with('('))
        return text;
    // Counts nesting, so that "(TCP (old))" ends at its last parenthesis. If the parentheses never
    // balance, close runs up to text.size() and the text is returned as it came.
    int depth = 0;
    std::size_t close = 0;
    for (; close < text.size(); ++close) {
        if (text[close] == '(')
            ++depth;
        else if (text[close] == ')' && --depth == 0)
            break;
    }
    const std::string_view inside = text.substr(1, close == text.size() ? 0 : close - 1);
    if (close == text.size() || std::none_of(names.begin(), names.end(), [&](const std::string& name) {
            return inside.find(name) != std::string_view::npos;
        }))
        return text;
    return Trimmed(text.substr(close + 1));
}

// "/wuhn-twen'tee ree'set/", "/siks dub*l oh wun/, /dub*l oh wun/ or rarely /.../": the
// pronunciations the Jargon File's entries open with.
std::string_view WithoutPronunciations(std::string_view text)
{
    while (text.starts_with('/')) {
        const std::size_t close = text.find('/', 1);
        if (close == std::string_view::npos || text.substr(1, close - 1).find("  ") != std::string_view::npos)
            break;
        text = Trimmed(text.substr(close + 1));
        // A joiner goes only when another "/" follows it; in "/x/ or more" the words "or more"
        // belong to the definition and stay.
        for (const std::string_view joiner : {", ", "or rarely ", "or "}) {
            if (text.starts_with(joiner) && text.substr(joiner.size()).starts_with('/'))
                text.remove_prefix(joiner.size());
        }
    }
    return text;
}

// A name in capitals that spells another name of the entry: its class and expansion.
DictLine ShortFormLine(std::string headword, const std::vector<std::string>& names, std::string definition,
                       Source from, std::string_view otherwise)
{
    if (const std::optional<ShortForm> shortForm = ShortFormOf(headword, names)) {
        // With the expansion "Average Access Time" the text "A delay." becomes "Average Access
        // Time: A delay."; a text that already opens with those words is left alone.
        if (!shortForm->Expansion.empty() && !definition.starts_with(shortForm->Expansion))
            definition = shortForm->Expansion + ": " + definition;
        return {std::move(headword), std::string(shortForm->WordClass), std::move(definition), from};
    }
    return {std::move(headword), std::string(otherwise), std::move(definition), from};
}

std::size_t SenseNumberLength(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    // The stop must be followed by a blank, so "1. A" gives 3 and "12. A" gives 4, but "3.5 inch"
    // gives 0 and keeps its number.
    return i > 0 && i + 1 < text.size() && text[i] == '.' && text[i + 1] == ' ' ? i + 2 : 0;
}

} // namespace

// At each position whole tags and references are skipped first, and the rest is copied character
// by character. Blanks never enter an empty out, so several tags in a row all count as standing at
// the start.
std::string FoldocText(std::string_view paragraph, const std::vector<std::string>& names)
{
    std::string out;
    for (std::size_t i = 0; i < paragraph.size();) {
        const std::string_view rest = paragraph.substr(i);
        if (const std::size_t tag = out.empty() ? TagLength(rest) : 0; tag != 0) { // tags open a sense
            i += tag;
            continue;
        }
        if (rest.starts_with("{(")) { // a link that is only a URL: "{(http://wikipedia.org/)}"
            if (const std::size_t reference = ReferenceLength(rest.substr(1)); reference != 0) {
                // The brace, the reference and a closing brace right after it go together: for
                // "{(2008-12-09)}" that is 1 + 12 + 1 = 14 characters.
                i += 1 + reference + (rest.size() > reference + 1 && rest[reference + 1] == '}' ? 1 : 0);
                continue;
            }
        }
        if (const std::size_t reference = ReferenceLength(rest); reference != 0) {
            i += reference;
            continue;
        }
        const char c = paragraph[i++];
        // A link's brace, but not a brace quoted as a character: "{" or "}"
        const bool quoted = i >= 2 && i < paragraph.size() && paragraph[i - 2] == '"' && paragraph[i] == '"';
        if ((c == '{' || c == '}') && !quoted)
            continue;
        if (c == '\n' || c == '\t' || c == '\r' || c == ' ') {
            if (!out.empty() && out.back() != ' ')
                out.push_back(' ');
            continue;
        }
        out.push_back(c);
    }
    // A blank left where a reference stood before a stop: "Home (http://...)." -> "Home."
    for (std::size_t at; (at = out.find(" .")) != std::string::npos;)
        out.erase(at, 1);
    for (std::size_t at; (at = out.find(" ,")) != std::string::npos;)
        out.erase(at, 1);
    // Pronunciations are tried on both sides of the name because either may come first: in "(TCP)
    // /x/ A protocol" the second look finds what the parenthesis hid from the first.
    // TidyDefinition comes last, since these removals can leave loose punctuation at the front.
    return TidyDefinition(WithoutPronunciations(WithoutRepeatedName(WithoutPronunciations(Trimmed(out)), names)));
}

std::vector<DictLine> FoldocEntryLines(std::string_view entry)
{
    const std::vector<std::string_view> lines = Lines(entry);
    std::size_t i = 0;
    while (i < lines.size() && lines[i].empty())
        ++i;
    std::vector<std::string> names;
    for (; i < lines.size() && !lines[i].empty(); ++i)
        names.emplace_back(lines[i]);
    if (names.empty() || IsDatabaseEntry(names.front()))
        return {};
    // Paragraphs of the body; a numbered one starts a sense.
    std::vector<std::string> paragraphs;
    // Runs parallel to paragraphs: numbered[p] belongs to paragraphs[p], so both must grow
    // together.
    std::vector<bool> numbered;
    for (; i < lines.size(); ++i) {
        if (lines[i].empty())
            continue;
        std::string paragraph;
        const std::size_t number = SenseNumberLength(lines[i]);
        numbered.push_back(number != 0);
        // The sense number is cut from the paragraph's first line only. The loop stops on the
        // empty line that ends the paragraph, and the outer loop steps over it.
        for (std::size_t first = i; i < lines.size() && !lines[i].empty(); ++i)
            paragraph.append(paragraph.empty() ? "" : "\n").append(lines[i].substr(i == first ? number : 0));
        paragraphs.push_back(std::move(paragraph));
    }
    // One numbered paragraph is enough to make the entry a numbered one; its unnumbered
    // paragraphs, such as an introduction, then give no line.
    const bool anyNumbered = std::find(numbered.begin(), numbered.end(), true) != numbered.end();
    std::vector<DictLine> result;
    // Lines are grouped by name: two names and three usable numbered senses give six lines, the
    // three of the first name before those of the second.
    for (const std::string& name : names) {
        for (std::size_t p = 0; p < paragraphs.size(); ++p) {
            // Notes and lists of related entries say nothing of the term itself.
            const bool list = paragraphs[p].starts_with("See ") && paragraphs[p].find(", ") != std::string::npos;
            if (anyNumbered != numbered[p] || paragraphs[p].starts_with("(Note:") || list)
                continue;
            std::string text = FoldocText(paragraphs[p], names);
            // A paragraph that was nothing but a tag or a date is empty by now; skipping it before
            // the break below lets the next paragraph stand for an unnumbered entry.
            if (text.empty() || ReferenceLength(paragraphs[p]) == paragraphs[p].size())
                continue;
            result.push_back(ShortFormLine(name, names, std::move(text), Source::Foldoc, "Noun"));
            if (!anyNumbered)
                break;
        }
    }
    return result;
}

std::vector<DictLine> VeraEntryLines(std::string_view entry)
{
    const std::vector<std::string_view> lines = Lines(entry);
    std::size_t i = 0;
    while (i < lines.size() && lines[i].empty())
        ++i;
    if (i == lines.size() || IsDatabaseEntry(lines[i]))
        return {};
    std::string headword(lines[i]);
    std::string text;
    // An empty line adds a second blank here, which TidyDefinition folds into one.
    for (++i; i < lines.size(); ++i)
        text.append(text.empty() ? "" : " ").append(lines[i]);
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '{' || c == '}'; }), text.end());
    text = TidyDefinition(text);
    if (text.empty() || text.starts_with("???")) // VERA's mark for an expansion nobody knows
        return {};
    // The expansion is the text up to a remark in parentheses: "Application Binary Interface
    // (POE)" gives "Application Binary Interface", and without " (" the whole text is taken. It
    // has to be copied out before text is moved into the call below.
    const std::vector<std::string> expansion{text.substr(0, text.find(" ("))};
    return {ShortFormLine(std::move(headword), expansion, std::move(text), Source::Vera, "Abbreviation")};
}

namespace {

std::optional<std::vector<DictLine>> ReadDictd(const std::filesystem::path& dir, std::string_view name,
                                               std::vector<DictLine> (*entryLines)(std::string_view))
{
    // nullopt and an empty list differ: the first means that the pair of files was not found, the
    // second that the entries gave no lines.
    const std::optional<std::vector<std::string>> entries = DictdEntries(dir, name);
    if (!entries)
        return std::nullopt;
    std::vector<DictLine> lines;
    for (const std::string& entry : *entries) {
        std::vector<DictLine> more = entryLines(entry);
        std::move(more.begin(), more.end(), std::back_inserter(lines));
    }
    return lines;
}

} // namespace

std::optional<std::vector<DictLine>> ReadFoldoc(const std::filesystem::path& dir)
{
    return ReadDictd(dir, "foldoc", FoldocEntryLines);
}

std::optional<std::vector<DictLine>> ReadVera(const std::filesystem::path& dir)
{
    return ReadDictd(dir, "vera", VeraEntryLines);
}

} // namespace lexorin::mkdat
