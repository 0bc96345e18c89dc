// The number words a reader calls numerals: "seven", "hundred", "first". Both sources file
// them as adjectives and nouns; these lines, written for this project, file them as Numerals.
#pragma once

#include "DictLine.h"

#include <vector>

namespace lexorin::mkdat {

// One hand-written Numeral line for each cardinal (zero to twenty, the tens to ninety,
// hundred, thousand, million, billion) and each ordinal (first to twentieth, the tens'
// ordinals, hundredth, thousandth, millionth, billionth): the number in digits and its place
// among its neighbours. The words' other senses stay, after these lines.
std::vector<DictLine> NumeralLines();

} // namespace lexorin::mkdat
