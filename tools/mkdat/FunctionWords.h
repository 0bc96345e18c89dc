// The words that make up most of running English text and that neither source describes in
// today's terms: articles, the forms of "be", "have" and "do", the modal verbs, question
// words, pronouns. Written for this project, so the lines carry no source's text.
#pragma once

#include "DictLine.h"

#include <vector>

namespace lexorin::mkdat {

// One line per sense, in the table's order, each a Source::FunctionWords line: listed before
// any source's lines of the same headword. Articles are filed as Adjectives, as traditional
// grammar does: the window has no class of their own.
std::vector<DictLine> FunctionWordLines();

} // namespace lexorin::mkdat
