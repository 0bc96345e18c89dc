#include "Inflections.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <tuple>

namespace lexorin::mkdat {

namespace {

bool IsVowel(char c) noexcept { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u'; }
bool IsLowerLetter(char c) noexcept { return c >= 'a' && c <= 'z'; }

constexpr std::string_view ClassNames[] = {"Noun", "Verb", "Adjective", "Adverb"};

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

std::vector<std::string> WithS(std::string_view base, bool noun)
{
    const std::string b(base);
    if (noun && base.size() > 3 && base.ends_with("man"))
        return {b.substr(0, b.size() - 3) + "men", b + "s"};
    if (EndsInSibilant(base))
        return {b + "es"};
    if (EndsInConsonantY(base))
        return {b.substr(0, b.size() - 1) + "ies"};
    if (base.ends_with('o') && base.size() >= 2 && !IsVowel(base[base.size() - 2]))
        return {b + "s", b + "es"};
    return {b + "s"};
}

std::string WithoutHyphens(std::string_view word)
{
    std::string plain;
    std::copy_if(word.begin(), word.end(), std::back_inserter(plain), [](char c) { return c != '-'; });
    return plain;
}

bool Holds(const std::vector<std::string>& words, std::string_view word)
{
    return std::find(words.begin(), words.end(), word) != words.end();
}

// What GCIDE's header of a verb calls a past form: tense, participle, or both.
std::optional<Inflection> PastKindInGcide(const GcideForms& gcide, std::string_view base, std::string_view form)
{
    const auto verb = gcide.Verbs.find(base);
    if (verb == gcide.Verbs.end())
        return std::nullopt;
    const bool tense = Holds(verb->second.Past, form);
    const bool participle = Holds(verb->second.Participle, form);
    if (tense && participle)
        return Inflection::Past;
    if (tense)
        return Inflection::PastTense;
    if (participle)
        return Inflection::PastParticiple;
    return std::nullopt;
}

// The kind of an irregular form, from its class and spelling.
Inflection KindOfException(std::string_view form, std::string_view base, std::string_view wordClass,
                           const GcideForms& gcide)
{
    if (WithoutHyphens(form) == WithoutHyphens(base)) // "co-ordinate" of "coordinate"
        return Inflection::Spelling;
    if (wordClass == "Noun")
        return Inflection::Plural;
    if (wordClass == "Verb") {
        if (form.ends_with("ing"))
            return Inflection::PresentParticiple;
        // "has" of "have", but not "was" or "is" of "be"
        if (form.ends_with('s') && !form.ends_with("ss") && form.size() >= 2 && base.size() >= 2 &&
            form.substr(0, 2) == base.substr(0, 2))
            return Inflection::ThirdPerson;
        if (const std::optional<Inflection> said = PastKindInGcide(gcide, base, form))
            return *said;
        if (form.ends_with("ed")) // "stopped", "co-ordinated": the rules' ending, spelled otherwise
            return Inflection::Past;
        if (form.ends_with("en") && !base.ends_with("en")) // "awoken", "forgotten": only participles
            return Inflection::PastParticiple;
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

// An irregular past stands for the rules' -ed, whatever GCIDE calls it.
Inflection RuleKind(Inflection kind)
{
    switch (kind) {
    case Inflection::PastForm:
    case Inflection::PastTense:
    case Inflection::PastParticiple:
        return Inflection::Past;
    default:
        return kind;
    }
}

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
    std::string_view Quoted; // the most used sense; WordNet lists the most frequent first
    std::uint32_t Use = 0;
    bool Any = false;
};

// Each plain word's most used sense in each of its classes.
std::map<BaseKey, BaseSenses> SensesOfBases(const std::vector<DictLine>& wordNet)
{
    std::map<BaseKey, BaseSenses> senses;
    for (const DictLine& line : wordNet) {
        if (line.From != Source::WordNet || !IsPlainWord(line.Headword))
            continue;
        BaseSenses& base = senses[BaseKey{line.Headword, line.WordClass}];
        if (!base.Any || line.Use > base.Use) {
            base.Quoted = WithoutExamples(line.Definition);
            base.Use = line.Use;
            base.Any = true;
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

using KindKey = std::tuple<std::string, std::string, Inflection>; // (base, class, kind)

// The forms of the exception lists whose base WordNet has in that class, each base of a form
// once; records in irregular which inflections of which bases they give.
std::vector<FormOf> IrregularForms(const std::vector<InflectionException>& exceptions,
                                   const std::map<BaseKey, BaseSenses>& senses, const GcideForms& gcide,
                                   std::set<KindKey>& irregular)
{
    std::vector<FormOf> forms;
    for (const InflectionException& exception : exceptions) {
        if (!senses.contains({exception.Base, exception.WordClass}))
            continue;
        const Inflection kind = KindOfException(exception.Form, exception.Base, exception.WordClass, gcide);
        if (kind != Inflection::Spelling)
            irregular.emplace(exception.Base, exception.WordClass, RuleKind(kind));
        forms.push_back({exception.Form, exception.Base, exception.WordClass, kind});
    }
    return forms;
}

// "put", "cut", "set": verbs whose header says their past tense and participle are the base.
void AddPastsLikeTheBase(const std::map<BaseKey, BaseSenses>& senses, const GcideForms& gcide,
                         std::vector<FormOf>& forms)
{
    for (const auto& [base, verb] : gcide.Verbs) {
        if (Holds(verb.Past, base) && Holds(verb.Participle, base) && senses.contains({base, "Verb"}))
            forms.push_back({base, base, "Verb", Inflection::Past});
    }
}

// The confirmed regular forms of every plain word. Where an irregular form of the same kind
// exists, only what the word list holds and GCIDE's header of the base names, or what is no
// word of its own and, where the header names other forms of that kind, no form of the
// base's other class either ("foots": the verb's -s, beside "Foot, n.; pl. Feet").
void AddRegularForms(const std::map<BaseKey, BaseSenses>& senses, const FormEvidence& evidence,
                     const std::set<KindKey>& irregular, std::vector<FormOf>& forms)
{
    const auto isWordNetWord = [&](const std::string& form) {
        return std::any_of(std::begin(ClassNames), std::end(ClassNames),
                           [&](std::string_view wordClass) { return senses.contains({form, std::string(wordClass)}); });
    };
    const auto namedByGcide = [&](const std::string& base, Inflection kind, const std::string& form) {
        if (kind == Inflection::Plural) {
            const auto plurals = evidence.Gcide->Plurals.find(base);
            return plurals != evidence.Gcide->Plurals.end() && Holds(plurals->second, form);
        }
        return kind == Inflection::Past && PastKindInGcide(*evidence.Gcide, base, form).has_value();
    };
    // GCIDE's header of the base gives forms of this kind, and not this one: "Foot, n.; pl. Feet".
    const auto gcideGivesOthers = [&](const std::string& base, Inflection kind) {
        if (kind == Inflection::Plural)
            return evidence.Gcide->Plurals.contains(base);
        return kind == Inflection::Past && evidence.Gcide->Verbs.contains(base);
    };
    // The base's other class makes the same spelling: "foots" is the verb's -s.
    const auto otherClassForm = [&](const std::string& base, std::string_view wordClass, const std::string& form) {
        const std::string_view other = wordClass == "Noun" ? "Verb" : wordClass == "Verb" ? "Noun" : "";
        return !other.empty() && senses.contains({base, std::string(other)}) &&
               Holds(RegularForms(base, Inflection::Plural), form);
    };
    for (const auto& [key, sense] : senses) {
        const auto& [base, wordClass] = key;
        for (const Inflection kind : RegularKinds(wordClass)) {
            const bool blocked = irregular.contains({base, wordClass, kind});
            for (std::string& form : RegularForms(base, kind)) {
                if (form == base)
                    continue;
                const bool written =
                    blocked ? evidence.WordList->Contains(form) &&
                                  (namedByGcide(base, kind, form) ||
                                   (!isWordNetWord(form) &&
                                    !(otherClassForm(base, wordClass, form) && gcideGivesOthers(base, kind))))
                            : evidence.Confirmed->Contains(form);
                if (!written)
                    continue;
                Inflection named = kind;
                if (kind == Inflection::Past)
                    named = PastKindInGcide(*evidence.Gcide, base, form).value_or(Inflection::Past);
                forms.push_back({std::move(form), base, wordClass, named});
            }
        }
    }
}

// One line per (form, class, base), the first of forms winning, none where the hand-written
// tables explain the form.
std::vector<DictLine> FormLines(std::vector<FormOf> forms, const std::map<BaseKey, BaseSenses>& senses,
                                const std::vector<DictLine>& handWritten)
{
    std::set<BaseKey> described; // (form, class)
    for (const DictLine& line : handWritten)
        described.emplace(line.Headword, line.WordClass);
    std::set<std::tuple<std::string, std::string, std::string>> written; // (form, class, base)
    std::vector<DictLine> lines;
    for (FormOf& form : forms) {
        if (described.contains({form.Form, form.WordClass}) ||
            !written.emplace(form.Form, form.WordClass, form.Base).second)
            continue;
        const BaseSenses& base = senses.at({form.Base, form.WordClass});
        std::string definition(InflectionName(form.Kind));
        definition.append(" \"").append(form.Base).append("\": ").append(base.Quoted);
        lines.push_back({std::move(form.Form), std::move(form.WordClass), std::move(definition), Source::Inflection,
                         base.Use});
    }
    return lines;
}

} // namespace

std::vector<std::string> RegularForms(std::string_view base, Inflection inflection)
{
    switch (inflection) {
    case Inflection::Plural:
        return WithS(base, true);
    case Inflection::ThirdPerson:
        return WithS(base, false);
    case Inflection::Past:
    case Inflection::PastTense:
    case Inflection::PastParticiple:
    case Inflection::PastForm:
        return WithVowelEnding(base, "ed");
    case Inflection::Spelling:
        return {std::string(base)};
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
    case Inflection::PastTense:
        return "past tense of";
    case Inflection::PastParticiple:
        return "past participle of";
    case Inflection::PastForm:
        return "past tense or past participle of";
    case Inflection::Spelling:
        return "another spelling of";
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
                                         const std::vector<InflectionException>& exceptions,
                                         const FormEvidence& evidence, const std::vector<DictLine>& handWritten)
{
    const std::map<BaseKey, BaseSenses> senses = SensesOfBases(wordNet);
    std::set<KindKey> irregular;
    std::vector<FormOf> forms = IrregularForms(exceptions, senses, *evidence.Gcide, irregular);
    AddPastsLikeTheBase(senses, *evidence.Gcide, forms);
    AddRegularForms(senses, evidence, irregular, forms);
    return FormLines(std::move(forms), senses, handWritten);
}

} // namespace lexorin::mkdat
