/*
 * Makes dictionary lines for number words from one table, wording most definitions from the
 * entry's neighbour. NumeralLines walks the table once and writes a cardinal line and, where there
 * is one, an ordinal line; Place words the cardinal's position. Both depend on the table's order:
 * up to twenty an entry's index equals its value, and from thirty to ninety the entry before is
 * ten less.
 */
#include "Numerals.h"

#include <string>
#include <string_view>

namespace lexorin::mkdat {

namespace {

struct Number {
    std::string_view Cardinal;
    std::string_view Ordinal;
    std::string_view Digits;
    std::string_view OrdinalDigits;
};

// Ascending without gaps up to index 20, then by tens up to ninety at index 27. Adding or moving a
// row changes the wording of its neighbours and can break the limit of 20 tested below.
constexpr Number Numbers[] = {
    {"zero", "", "0", ""},
    {"one", "first", "1", "1st"},
    {"two", "second", "2", "2nd"},
    {"three", "third", "3", "3rd"},
    {"four", "fourth", "4", "4th"},
    {"five", "fifth", "5", "5th"},
    {"six", "sixth", "6", "6th"},
    {"seven", "seventh", "7", "7th"},
    {"eight", "eighth", "8", "8th"},
    {"nine", "ninth", "9", "9th"},
    {"ten", "tenth", "10", "10th"},
    {"eleven", "eleventh", "11", "11th"},
    {"twelve", "twelfth", "12", "12th"},
    {"thirteen", "thirteenth", "13", "13th"},
    {"fourteen", "fourteenth", "14", "14th"},
    {"fifteen", "fifteenth", "15", "15th"},
    {"sixteen", "sixteenth", "16", "16th"},
    {"seventeen", "seventeenth", "17", "17th"},
    {"eighteen", "eighteenth", "18", "18th"},
    {"nineteen", "nineteenth", "19", "19th"},
    {"twenty", "twentieth", "20", "20th"},
    {"thirty", "thirtieth", "30", "30th"},
    {"forty", "fortieth", "40", "40th"},
    {"fifty", "fiftieth", "50", "50th"},
    {"sixty", "sixtieth", "60", "60th"},
    {"seventy", "seventieth", "70", "70th"},
    {"eighty", "eightieth", "80", "80th"},
    {"ninety", "ninetieth", "90", "90th"},
    {"hundred", "hundredth", "100", "100th"},
    {"thousand", "thousandth", "1,000", "1,000th"},
    {"million", "millionth", "1,000,000", "1,000,000th"},
    {"billion", "billionth", "1,000,000,000", "1,000,000,000th"},
};

// "one more than six", "ten times three", "a thousand thousands": where the number stands.
std::string Place(std::size_t i)
{
    const std::string_view cardinal = Numbers[i].Cardinal;
    if (cardinal == "zero")
        return "no amount at all";
    if (cardinal == "one")
        return "a single unit";
    if (cardinal == "hundred")
        return "ten tens";
    if (cardinal == "thousand")
        return "ten hundreds";
    if (cardinal == "million")
        return "a thousand thousands";
    if (cardinal == "billion")
        return "a thousand millions";
    // Index 7 gives "one more than six", index 21 (thirty) gives "ten more than twenty". Zero has
    // returned above, so i - 1 stays within the table.
    if (i <= 20)
        return "one more than " + std::string(Numbers[i - 1].Cardinal);
    return "ten more than " + std::string(Numbers[i - 1].Cardinal);
}

} // namespace

std::vector<DictLine> NumeralLines()
{
    std::vector<DictLine> lines;
    for (std::size_t i = 0; i < std::size(Numbers); ++i) {
        const Number& number = Numbers[i];
        lines.push_back({std::string(number.Cardinal), "Numeral",
                         "the cardinal number " + std::string(number.Digits) + ", " + Place(i),
                         Source::HandWritten});
        // Zero has no ordinal and gets its cardinal line alone.
        if (number.Ordinal.empty())
            continue;
        // Stays as it is for "first" at index 1. "second" to "twentieth" name the ordinal before
        // them; "thirtieth" has no row for the place just before it and becomes "in place 30 of a
        // series".
        std::string position = "coming before all others in order";
        if (i > 20)
            position = "in place " + std::string(number.Digits) + " of a series";
        else if (i > 1)
            position = "coming next after the " + std::string(Numbers[i - 1].Ordinal) + " in order";
        lines.push_back({std::string(number.Ordinal), "Numeral",
                         "the ordinal number of " + std::string(number.Cardinal) + " (" +
                             std::string(number.OrdinalDigits) + "): " + position,
                         Source::HandWritten});
    }
    return lines;
}

} // namespace lexorin::mkdat
