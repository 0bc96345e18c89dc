/*
 * Decides whether a headword is a short form by its shape and by whether one of its synonyms
 * spells it out. ShortFormOf sorts the headword by shape, Expansion looks through the synonyms
 * with SpellsShortForm, and Spells does the matching by backtracking over the phrase's words.
 * ReadsAsAWord then parts the capital words that can be spoken from those that are spelled out.
 */
#include "ShortForms.h"

#include <algorithm>
#include <array>

namespace lexorin::mkdat {

namespace {

char Lower(char c) noexcept { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
bool IsUpper(char c) noexcept { return c >= 'A' && c <= 'Z'; }
bool IsLetter(char c) noexcept { return IsUpper(c) || (c >= 'a' && c <= 'z'); }

bool IsVowel(char c, bool first)
{
    const char lower = Lower(c);
    return lower == 'a' || lower == 'e' || lower == 'i' || lower == 'o' || lower == 'u' || (lower == 'y' && !first);
}

bool IsSmallWord(std::string_view word)
{
    static constexpr std::array<std::string_view, 12> Small{"of", "and", "the", "for", "in", "on",
                                                            "to", "a",   "an",  "de",  "&",  "at"};
    return std::find(Small.begin(), Small.end(), word) != Small.end();
}

// Splits at blanks and hyphens and drops empty pieces, which lets Spells read the first character
// of a word without a test. The views point into phrase, so it must outlive them.
std::vector<std::string_view> PhraseWords(std::string_view phrase)
{
    std::vector<std::string_view> words;
    std::size_t start = 0;
    // Runs one step past the last character so that the last word is closed like the others.
    for (std::size_t i = 0; i <= phrase.size(); ++i) {
        if (i == phrase.size() || phrase[i] == ' ' || phrase[i] == '-') {
            if (i > start)
                words.push_back(phrase.substr(start, i - start));
            start = i + 1;
        }
    }
    return words;
}

// letters[at..] from words[word..]: each word gives its first letter (a small word may give
// none) and then maybe more of its own letters in order.
bool Spells(std::string_view letters, std::size_t at, const std::vector<std::string_view>& words, std::size_t word)
{
    if (word == words.size())
        return at == letters.size();
    const std::string_view current = words[word];
    if (IsSmallWord(current) && Spells(letters, at, words, word + 1))
        return true;
    if (at == letters.size() || Lower(current[0]) != Lower(letters[at]))
        return false;
    std::size_t next = at + 1;
    if (Spells(letters, next, words, word + 1))
        return true;
    // Takes further letters from inside the word, trying the remaining words after each one. For
    // "DNA", "deoxyribonucleic" gives D, "acid" cannot go on with N, so the N inside the first
    // word is taken and "acid" gives the A.
    for (std::size_t i = 1; i < current.size() && next < letters.size(); ++i) {
        if (Lower(current[i]) == Lower(letters[next]) && Spells(letters, ++next, words, word + 1))
            return true;
    }
    return false;
}

bool IsDottedAbbreviation(std::string_view headword)
{
    return headword.find('.') != std::string_view::npos &&
           std::any_of(headword.begin(), headword.end(), IsLetter) &&
           std::all_of(headword.begin(), headword.end(), [](char c) { return IsLetter(c) || c == '.'; });
}

bool IsCapitals(std::string_view headword)
{
    return headword.size() >= 2 && std::all_of(headword.begin(), headword.end(), IsUpper);
}

// The first synonym that fits wins, so their order matters. It needs a blank in it: a compound
// joined by hyphens alone is passed over.
std::string Expansion(std::string_view letters, const std::vector<std::string>& synonyms)
{
    for (const std::string& synonym : synonyms) {
        const bool phrase = synonym.find(' ') != std::string::npos;
        if (phrase && !IsCapitals(synonym) && SpellsShortForm(letters, synonym))
            return synonym;
    }
    return {};
}

} // namespace

bool SpellsShortForm(std::string_view letters, std::string_view phrase)
{
    const std::vector<std::string_view> words = PhraseWords(phrase);
    return !letters.empty() && words.size() >= 2 && Spells(letters, 0, words, 0);
}

// Expects capitals, as the pairs in Onsets and the final S are compared without folding case;
// ShortFormOf calls it after IsCapitals has held.
bool ReadsAsAWord(std::string_view letters)
{
    static constexpr std::array<std::string_view, 16> Onsets{"BL", "BR", "CL", "CR", "DR", "FL", "FR", "GL",
                                                             "GR", "PL", "PR", "SC", "SL", "SP", "ST", "TR"};
    if (letters.size() < 4)
        return false;
    std::size_t firstVowel = letters.size();
    std::size_t lastVowel = 0;
    std::size_t run = 0;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        if (IsVowel(letters[i], i == 0)) {
            firstVowel = std::min(firstVowel, i);
            lastVowel = i;
            run = 0;
        } else if (++run == 3) {
            // The third consonant in a row ends the test: "HTML" fails at M. It also means that at
            // most two consonants can stand before the first vowel below.
            return false;
        }
    }
    if (firstVowel == letters.size())
        return false;
    const std::string_view onset = letters.substr(0, firstVowel);
    if (onset.size() == 2 && std::find(Onsets.begin(), Onsets.end(), onset) == Onsets.end())
        return false;
    // What follows the last vowel: nothing in "NATO", "DS" in "AIDS", which passes for its S, and
    // "CP" in "NAACP", which does not.
    const std::string_view coda = letters.substr(lastVowel + 1);
    return coda.size() <= 1 || (coda.size() == 2 && coda[1] == 'S');
}

bool IsSpelledInDigits(std::string_view headword)
{
    // Counts the leading digits: "10th" leaves "th" and passes, "th" alone has no digit and fails,
    // and so does "1,000", whose rest starts with the comma.
    std::size_t i = 0;
    while (i < headword.size() && headword[i] >= '0' && headword[i] <= '9')
        ++i;
    const std::string_view ending = headword.substr(i);
    return i > 0 && (ending.empty() || ending == "st" || ending == "nd" || ending == "rd" || ending == "th");
}

std::optional<ShortForm> ShortFormOf(std::string_view headword, const std::vector<std::string>& synonyms)
{
    // Dots are enough for an Abbreviation, even with no expansion found. The dots are taken out
    // before matching, so "U.S." is looked up as "US" and finds "United States".
    if (IsDottedAbbreviation(headword)) {
        std::string letters;
        std::copy_if(headword.begin(), headword.end(), std::back_inserter(letters), IsLetter);
        return ShortForm{"Abbreviation", Expansion(letters, synonyms)};
    }
    if (!IsCapitals(headword))
        return std::nullopt;
    std::string expansion = Expansion(headword, synonyms);
    if (expansion.empty())
        return std::nullopt;
    return ShortForm{ReadsAsAWord(headword) ? "Abbreviation" : "Initialism", std::move(expansion)};
}

} // namespace lexorin::mkdat
