#include "DefinitionText.h"

#include <algorithm>


namespace lexorin::mkdat {

namespace {

bool IsLetter(char c) noexcept { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The apostrophe that closes a `quote': the first one after the opening that no letter
// follows, so that "`one's own'" closes at the last one.
std::size_t ClosingApostrophe(std::string_view text, std::size_t open)
{
    for (std::size_t j = open + 1; j < text.size() && text[j] != '`' && text[j] != '"'; ++j) {
        if (text[j] == '\'' && (j + 1 == text.size() || !IsLetter(text[j + 1])))
            return j;
    }
    return std::string_view::npos;
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

bool IsUpper(char c) noexcept { return c >= 'A' && c <= 'Z'; }

// WordNet names the author of a quoted example after it: "...eat him last"--Winston
// Churchill, "Poor Tom's acold"- Shakespeare, "We are not amused" -Queen Victoria, "..."--de
// Saussure. The name runs to the next example or the end.
std::string WithoutQuotedAuthors(std::string_view text)
{
    std::string out;
    std::size_t quotes = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        out.push_back(text[i]);
        if (text[i] != '"' || ++quotes % 2 != 0)
            continue;
        std::size_t k = i + 1;
        if (k < text.size() && text[k] == ' ')
            ++k;
        const std::size_t dashes = k;
        while (k < text.size() && text[k] == '-')
            ++k;
        if (k == dashes || k - dashes > 2)
            continue;
        const bool closeDashes = k - dashes == 2 && dashes == i + 1; // "..."--de Saussure
        if (k < text.size() && text[k] == ' ')
            ++k;
        if (k < text.size() && (IsUpper(text[k]) || (closeDashes && IsLetter(text[k])))) {
            i = std::min(text.find(';', k), text.size()) - 1;
        }
    }
    return out;
}

// A definition that ends in the middle of a list (";", ",", ":") or opens with a piece of
// punctuation left from a header (", but properly a participle. With rejection of").
std::string_view WithoutLooseEnds(std::string_view text)
{
    text = Trimmed(text);
    if (text.starts_with(',')) {
        const std::size_t sentence = text.find(". ");
        text = sentence == std::string_view::npos ? std::string_view() : text.substr(sentence + 2);
    }
    while (!text.empty() && (text.front() == '.' || text.front() == ',' || text.front() == ';' ||
                             text.front() == ':' || text.front() == ' '))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ';' || text.back() == ',' || text.back() == ':' || text.back() == ' '))
        text.remove_suffix(1);
    return text;
}

} // namespace

std::string NormaliseQuotes(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    bool insideQuote = false; // within a "..." passage: a quote inside it takes single marks
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.substr(i).starts_with("``") || text.substr(i).starts_with("''")) {
            out.push_back('"');
            insideQuote = !insideQuote;
            ++i;
            continue;
        }
        if (text[i] == '`') {
            const std::size_t close = ClosingApostrophe(text, i);
            if (close != std::string_view::npos) {
                const char mark = insideQuote ? '\'' : '"';
                out.push_back(mark);
                out.append(text.substr(i + 1, close - i - 1));
                out.push_back(mark);
                i = close;
                continue;
            }
        }
        if (text[i] == '"')
            insideQuote = !insideQuote;
        out.push_back(text[i]);
    }
    return out;
}

// Quotes that open and never close: a WordNet example cut short ("...; \"She ascended from a
// life of poverty to one of great"). The quote is closed at the end. A quotation mark that
// stands for itself between apostrophes ('"') does not count.
// Each example ("; " before it) is closed on its own, so that the next one keeps its quotes.
std::size_t CountQuotes(std::string_view text)
{
    std::size_t quotes = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool itself = i > 0 && i + 1 < text.size() && text[i - 1] == '\'' && text[i + 1] == '\'';
        if (text[i] == '"' && !itself)
            ++quotes;
    }
    return quotes;
}

bool IsLetterAt(std::string_view text, std::size_t i) { return i < text.size() && IsLetter(text[i]); }

// One quotation mark too many or too few, where the examples themselves do not show it: an
// apostrophe typed as a quote ("I\"m"), two examples run together ("...the car\"women
// carrying..."), a quote opened inside a quotation and never closed ("until the \"time_t's wrap
// around."), or the last example left open.
void MendStrayQuote(std::string& text)
{
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        if (text[i] == '"' && IsLetterAt(text, i - 1) &&
            (text[i + 1] == 'm' || text[i + 1] == 's' || text[i + 1] == 't') && !IsLetterAt(text, i + 2)) {
            text[i] = '\''; // "I"m", "it"s", "don"t"
            return;
        }
    }
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        if (text[i] == '"' && text[i - 1] != ' ' && CountQuotes(std::string_view(text).substr(0, i + 1)) % 2 == 0 &&
            IsLetterAt(text, i + 1)) {
            text.insert(i + 1, "; \""); // "...the car\"women..."
            return;
        }
    }
    for (std::size_t i = text.size(); i-- > 1;) {
        if (text[i] == '"' && text[i - 1] == ' ' && IsLetterAt(text, i + 1) &&
            CountQuotes(std::string_view(text).substr(0, i)) % 2 != 0) {
            text.erase(i, 1); // a quote opened inside a quotation
            return;
        }
    }
    if (!text.ends_with('"'))
        text.push_back('"');
    else if (text.find('"') + 1 == text.size()) // "...are available\""
        text.pop_back();
}

void CloseOpenQuote(std::string& text)
{
    if (CountQuotes(text) % 2 == 0)
        return;
    std::string closed;
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find("; ", start);
        if (end == std::string::npos)
            end = text.size();
        const std::string_view part = std::string_view(text).substr(start, end - start);
        const bool open = CountQuotes(part) % 2 != 0;
        if (open && part.ends_with('"') && !part.starts_with('"') && start > 0) // "...; darkness enclosed him\""
            closed.push_back('"');
        closed.append(part);
        if (open && part.starts_with('"') && !part.ends_with('"'))
            closed.push_back('"');
        if (end < text.size())
            closed.append("; ");
        start = end + 2;
    }
    if (CountQuotes(closed) % 2 != 0)
        MendStrayQuote(closed);
    text = std::move(closed);
}

std::string TidyDefinition(std::string_view text)
{
    const std::string quoted = WithoutQuotedAuthors(NormaliseQuotes(text));
    std::string out;
    out.reserve(quoted.size());
    for (const char c : WithoutLooseEnds(quoted)) {
        if (c == ' ' && !out.empty() && out.back() == ' ')
            continue;
        out.push_back(c);
    }
    CloseOpenQuote(out);
    return out;
}

std::optional<std::string> SeeReferenceTarget(std::string_view definition)
{
    std::string_view rest = Trimmed(definition);
    for (const std::string_view label : {" [Obs.]", " [R.]", " [Archaic]"}) {
        if (rest.ends_with(label))
            rest.remove_suffix(label.size());
    }
    std::size_t openingSize = 0;
    for (const std::string_view opening : {"See ", "Same as "}) {
        if (rest.starts_with(opening))
            openingSize = opening.size();
    }
    if (openingSize == 0 || !rest.ends_with('.'))
        return std::nullopt;
    rest = rest.substr(openingSize, rest.size() - openingSize - 1);
    for (const std::string_view lead : {"1st ", "2d ", "3d ", "under ", "the Note under "}) {
        if (rest.starts_with(lead))
            rest.remove_prefix(lead.size());
    }
    // "Lest, conj." names the entry of a part of speech; the word is what matters here.
    if (const std::size_t comma = rest.find(", "); comma != std::string_view::npos) {
        const std::string_view pos = rest.substr(comma + 2);
        static constexpr std::string_view Parts[] = {"n", "v", "a", "adv", "pron", "prep", "conj", "interj"};
        if (std::find(std::begin(Parts), std::end(Parts), pos) == std::end(Parts))
            return std::nullopt;
        rest = rest.substr(0, comma);
    }
    // A word or a short phrase ("See mutual savings bank."), not a sentence.
    if (rest.empty() || !IsLetter(rest.front()) || std::count(rest.begin(), rest.end(), ' ') > 3)
        return std::nullopt;
    for (const char c : rest) {
        if (!IsLetter(c) && c != '-' && c != '\'' && c != ' ')
            return std::nullopt;
    }
    return std::string(rest);
}

} // namespace lexorin::mkdat
