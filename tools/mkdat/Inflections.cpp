#include "Inflections.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace lexorin::mkdat {

namespace {

bool IsVowel(char c) noexcept { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u'; }
bool IsLowerLetter(char c) noexcept { return c >= 'a' && c <= 'z'; }

bool IsPlainWord(std::string_view word)
{
    return word.size() >= 2 &&
           std::all_of(word.begin(), word.end(), [](char c) { return IsLowerLetter(c) || c == '-'; });
}

bool EndsInConsonantY(std::string_view base)
{
    return base.size() >= 2 && base.back() == 'y' && !IsVowel(base[base.size() - 2]);
}

bool EndsInSibilant(std::string_view base)
{
    return base.ends_with('s') || base.ends_with('x') || base.ends_with('z') || base.ends_with("ch") ||
           base.ends_with("sh");
}

std::size_t VowelGroups(std::string_view base)
{
    std::size_t groups = 0;
    for (std::size_t i = 0; i < base.size(); ++i) {
        if (IsVowel(base[i]) && (i == 0 || !IsVowel(base[i - 1])))
            ++groups;
    }
    return groups;
}

// Consonant, single vowel, consonant other than w, x, y: "stop", "visit", "travel".
bool EndsInDoublingPattern(std::string_view base)
{
    const std::size_t n = base.size();
    if (n < 3)
        return false;
    const char last = base[n - 1];
    return !IsVowel(last) && last != 'w' && last != 'x' && last != 'y' && IsVowel(base[n - 2]) &&
           !IsVowel(base[n - 3]) && IsLowerLetter(last);
}

// Appends a vowel ending (-ed, -ing, -er, -est) to base.
std::vector<std::string> WithVowelEnding(std::string_view base, std::string_view ending)
{
    const std::string b(base);
    const std::string e(ending);
    if (base.ends_with('e')) {
        if (ending == "ing") {
            if (base.ends_with("ie"))
                return {b.substr(0, b.size() - 2) + "ying"};
            if (base.ends_with("ee") || base.ends_with("oe") || base.ends_with("ye"))
                return {b + e};
            return {b.substr(0, b.size() - 1) + e, b + e};
        }
        return {b + e.substr(1)};
    }
    if (EndsInConsonantY(base) && ending != "ing")
        return {b.substr(0, b.size() - 1) + "i" + e};
    if (base.ends_with('c') && (ending == "ed" || ending == "ing"))
        return {b + e, b + "k" + e};
    if (EndsInDoublingPattern(base)) {
        const std::string doubled = b + b.back() + e;
        if (VowelGroups(base) == 1)
            return {doubled};
        return {b + e, doubled};
    }
    return {b + e};
}

std::vector<std::string> WithS(std::string_view base)
{
    const std::string b(base);
    if (EndsInSibilant(base))
        return {b + "es"};
    if (EndsInConsonantY(base))
        return {b.substr(0, b.size() - 1) + "ies"};
    if (base.ends_with('o') && base.size() >= 2 && !IsVowel(base[base.size() - 2]))
        return {b + "s", b + "es"};
    return {b + "s"};
}

// The kind of an irregular form, from its class and spelling.
Inflection KindOfException(std::string_view form, std::string_view base, std::string_view wordClass)
{
    if (wordClass == "Noun")
        return Inflection::Plural;
    if (wordClass == "Verb") {
        if (form.ends_with("ing"))
            return Inflection::PresentParticiple;
        if (form.ends_with("ed")) // "stopped", "installed": the rules' ending, spelled otherwise
            return Inflection::Past;
        // "has" of "have", but not "was" or "is" of "be"
        if (form.ends_with('s') && !form.ends_with("ss") && form.size() >= 2 && base.size() >= 2 &&
            form.substr(0, 2) == base.substr(0, 2))
            return Inflection::ThirdPerson;
        return Inflection::PastForm;
    }
    return form.ends_with("st") ? Inflection::Superlative : Inflection::Comparative;
}

// The kinds the rules make for a class.
std::vector<Inflection> RegularKinds(std::string_view wordClass)
{
    if (wordClass == "Noun")
        return {Inflection::Plural};
    if (wordClass == "Verb")
        return {Inflection::ThirdPerson, Inflection::Past, Inflection::PresentParticiple};
    if (wordClass == "Adjective")
        return {Inflection::Comparative, Inflection::Superlative};
    return {};
}

// An irregular past stands for both the past tense and the participle made by rule.
Inflection RuleKind(Inflection kind) { return kind == Inflection::PastForm ? Inflection::Past : kind; }

// The definition part of a WordNet gloss: its examples, quoted after "; ", left out.
std::string_view WithoutExamples(std::string_view gloss)
{
    gloss = gloss.substr(0, gloss.find("; \""));
    while (!gloss.empty() && gloss.back() == ' ')
        gloss.remove_suffix(1);
    return gloss;
}

using BaseKey = std::pair<std::string, std::string>; // (word, class)

struct BaseSenses {
    std::string_view First; // WordNet lists a lemma's senses most frequent first
    std::size_t Count = 0;
    std::uint8_t ClassRank = 0; // the class's place among the word's classes
};

// Each plain word's senses in each of its classes.
std::map<BaseKey, BaseSenses> SensesOfBases(const std::vector<DictLine>& wordNet)
{
    std::map<BaseKey, BaseSenses> senses;
    for (const DictLine& line : wordNet) {
        if (line.From != Source::WordNet || !IsPlainWord(line.Headword))
            continue;
        BaseSenses& base = senses[BaseKey{line.Headword, line.WordClass}];
        if (base.Count++ == 0) {
            base.First = WithoutExamples(line.Definition);
            base.ClassRank = line.ClassRank;
        }
    }
    return senses;
}

struct FormOf {
    std::string Form;
    std::string Base;
    std::string WordClass;
    Inflection Kind;
};

// The forms of the exception lists whose base WordNet has in that class; records in irregular
// which inflections of which bases they give.
std::vector<FormOf> IrregularForms(const std::vector<InflectionException>& exceptions,
                                   const std::map<BaseKey, BaseSenses>& senses, const WordSet& confirmed,
                                   std::set<std::tuple<std::string, std::string, Inflection>>& irregular)
{
    // A form of two bases in one class ("installed": "instal", "install"; "better": "good",
    // "well") is described by the base the rules make it of, then by the one the word list
    // knows, then by the one of more senses.
    const auto preference = [&](const FormOf& form) {
        const std::vector<std::string> regular = RegularForms(form.Base, form.Kind);
        const auto rule = std::find(regular.begin(), regular.end(), form.Form); // the first rule is the usual one
        const std::ptrdiff_t byRule = rule == regular.end() ? -100 : regular.begin() - rule;
        return std::tuple(byRule, confirmed.Contains(form.Base), senses.at({form.Base, form.WordClass}).Count);
    };
    std::vector<FormOf> forms;
    for (const InflectionException& exception : exceptions) {
        if (!senses.contains({exception.Base, exception.WordClass}))
            continue;
        const Inflection kind = KindOfException(exception.Form, exception.Base, exception.WordClass);
        FormOf form{exception.Form, exception.Base, exception.WordClass, kind};
        irregular.emplace(exception.Base, exception.WordClass, RuleKind(kind));
        // The bases of one form stand on one line of the list, so next to each other here.
        const bool sameForm =
            !forms.empty() && forms.back().Form == form.Form && forms.back().WordClass == form.WordClass;
        if (!sameForm)
            forms.push_back(std::move(form));
        else if (preference(form) > preference(forms.back()))
            forms.back() = std::move(form);
    }
    return forms;
}

// The confirmed regular forms of every plain word, but for the inflections irregular gives.
void AddRegularForms(const std::map<BaseKey, BaseSenses>& senses, const WordSet& confirmed,
                     const std::set<std::tuple<std::string, std::string, Inflection>>& irregular,
                     std::vector<FormOf>& forms)
{
    for (const auto& [key, sense] : senses) {
        const auto& [base, wordClass] = key;
        for (const Inflection kind : RegularKinds(wordClass)) {
            if (irregular.contains({base, wordClass, kind}))
                continue;
            for (std::string& form : RegularForms(base, kind)) {
                if (form != base && confirmed.Contains(form))
                    forms.push_back({std::move(form), base, wordClass, kind});
            }
        }
    }
}

// One line per (form, class), the first of forms winning, none where the function words'
// table explains the form.
std::vector<DictLine> FormLines(std::vector<FormOf> forms, const std::map<BaseKey, BaseSenses>& senses,
                                const std::vector<DictLine>& functionWords)
{
    std::set<BaseKey> written; // (form, class)
    for (const DictLine& line : functionWords)
        written.emplace(line.Headword, line.WordClass);
    std::vector<DictLine> lines;
    for (FormOf& form : forms) {
        if (!written.emplace(form.Form, form.WordClass).second)
            continue;
        const BaseSenses& base = senses.at({form.Base, form.WordClass});
        std::string definition(InflectionName(form.Kind));
        definition.append(" \"").append(form.Base).append("\": ").append(base.First);
        lines.push_back({std::move(form.Form), std::move(form.WordClass), std::move(definition), Source::Inflection,
                         base.ClassRank});
    }
    return lines;
}

} // namespace

std::vector<std::string> RegularForms(std::string_view base, Inflection inflection)
{
    switch (inflection) {
    case Inflection::Plural:
    case Inflection::ThirdPerson:
        return WithS(base);
    case Inflection::Past:
    case Inflection::PastForm:
        return WithVowelEnding(base, "ed");
    case Inflection::PresentParticiple:
        return WithVowelEnding(base, "ing");
    case Inflection::Comparative:
        return WithVowelEnding(base, "er");
    case Inflection::Superlative:
        return WithVowelEnding(base, "est");
    }
    return {};
}

std::string_view InflectionName(Inflection inflection)
{
    switch (inflection) {
    case Inflection::Plural:
        return "plural of";
    case Inflection::ThirdPerson:
        return "third person singular present of";
    case Inflection::Past:
        return "past tense and past participle of";
    case Inflection::PastForm:
        return "past tense or past participle of";
    case Inflection::PresentParticiple:
        return "present participle of";
    case Inflection::Comparative:
        return "comparative of";
    case Inflection::Superlative:
        return "superlative of";
    }
    return "form of";
}

std::vector<DictLine> InflectedFormLines(const std::vector<DictLine>& wordNet,
                                         const std::vector<InflectionException>& exceptions, const WordSet& confirmed,
                                         const std::vector<DictLine>& functionWords)
{
    const std::map<BaseKey, BaseSenses> senses = SensesOfBases(wordNet);
    std::set<std::tuple<std::string, std::string, Inflection>> irregular; // (base, class, kind)
    std::vector<FormOf> forms = IrregularForms(exceptions, senses, confirmed, irregular);
    AddRegularForms(senses, confirmed, irregular, forms);
    return FormLines(std::move(forms), senses, functionWords);
}

} // namespace lexorin::mkdat
