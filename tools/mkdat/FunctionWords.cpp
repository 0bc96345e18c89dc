/*
 * Turns a fixed table of hand-written senses into dictionary lines that can stand in the data file
 * beside those drawn from the word sources. The table holds only views of string literals and
 * needs no set-up at run time; the one function walks it from top to bottom and copies each row
 * into a DictLine that owns its text. A row whose headword has an apostrophe gives two lines, one
 * for each way of typing that mark. No file is read and no state is kept between calls, so each
 * call builds the same list anew. To add a word, add a row: the order of the rows is the order of
 * the result.
 */
#include "FunctionWords.h"

#include <string_view>

namespace lexorin::mkdat {

namespace {

// One row of the table, made of views so that the whole array can be constexpr. The views point at
// string literals, which live as long as the program, so they cannot dangle. Rows are filled by
// position (headword, class, definition) and all three members have the same type, so the compiler
// accepts a row with two of them swapped; check the order by eye. One row is one sense: "that" has
// three, as Pronoun, Conjunction and Adverb.
struct Sense {
    std::string_view Headword;
    // Has to match a name returned by ClassName in DictLine.h, letter for letter. It is plain
    // text, not the enumeration of the same name, so "adverb" or "Adverbs" would compile and be
    // passed on unchanged. Some classes are taken broadly: "my" and "this" are filed as Pronoun
    // even where they stand before a noun.
    std::string_view WordClass;
    // One line of plain text, as DictLine asks; a line break typed here would be copied through as
    // it is. Neither NormaliseQuotes nor TidyDefinition is called on these rows, so the text has
    // to be typed in its final shape: straight double quotes (escaped in the literal), single
    // blanks, and no blank at either end.
    std::string_view Definition;
};

// Senses of one headword stand together, the most used first.
constexpr Sense Table[] = {
    // Articles
    {"the", "Adjective", "the definite article: marks a noun as a particular one, already known, mentioned or unique (\"the door\", \"the sun\")"},
    {"the", "Adverb", "by that much; to that degree (\"the sooner the better\")"},
    {"a", "Adjective", "the indefinite article, before a consonant sound: one, some or any (\"a book\", \"a year\")"},
    {"a", "Adjective", "in each; per (\"twice a day\", \"ten dollars a week\")"},
    {"an", "Adjective", "the indefinite article, before a vowel sound: one, some or any (\"an apple\", \"an hour\")"},
    // be
    {"be", "Verb", "auxiliary verb: forms the passive (\"it was written\") and the continuous tenses (\"she is reading\")"},
    {"am", "Verb", "first person singular present of \"be\" (\"I am here\")"},
    {"is", "Verb", "third person singular present of \"be\": exists, equals or has the quality named (\"the sky is blue\", \"it is here\")"},
    {"are", "Verb", "present of \"be\" with \"you\", \"we\", \"they\" and plural nouns (\"we are ready\")"},
    {"was", "Verb", "first and third person singular past of \"be\" (\"it was late\")"},
    {"were", "Verb", "past of \"be\" with \"you\", \"we\", \"they\" and plural nouns; also the subjunctive (\"if I were you\")"},
    {"been", "Verb", "past participle of \"be\" (\"it has been done\")"},
    {"being", "Verb", "present participle of \"be\" (\"you are being careful\")"},
    // have
    {"have", "Verb", "auxiliary verb: with a past participle forms the perfect tenses (\"I have finished\")"},
    {"has", "Verb", "third person singular present of \"have\": owns or holds; with a past participle forms the perfect (\"she has left\")"},
    {"had", "Verb", "past tense and past participle of \"have\"; with a past participle forms the past perfect (\"they had gone\")"},
    {"having", "Verb", "present participle of \"have\""},
    // do
    {"do", "Verb", "auxiliary verb: forms questions and negatives, and adds emphasis (\"do you know?\", \"I do not\", \"do come in\")"},
    {"does", "Verb", "third person singular present of \"do\"; also forms questions and negatives (\"does it work?\")"},
    {"did", "Verb", "past tense of \"do\"; also forms questions and negatives in the past (\"did you see it?\")"},
    {"done", "Verb", "past participle of \"do\" (\"it is done\")"},
    {"doing", "Verb", "present participle of \"do\""},
    // Modal verbs
    {"can", "Verb", "be able to; know how to; be allowed to (\"she can swim\", \"you can go now\")"},
    {"cannot", "Verb", "can not: be unable or not allowed to (\"I cannot come\")"},
    {"could", "Verb", "past of \"can\"; also a polite or tentative form (\"could you help?\", \"it could rain\")"},
    {"may", "Verb", "be allowed to; be possible (\"you may leave\", \"it may rain\")"},
    {"might", "Verb", "past of \"may\"; expresses a weaker possibility (\"it might rain\")"},
    {"must", "Verb", "be obliged to; be certainly (\"you must stop\", \"it must be late\")"},
    {"shall", "Verb", "with \"I\" and \"we\", speaks of the future; in rules and contracts, states a duty (\"the tenant shall pay\")"},
    {"should", "Verb", "ought to: says what is right, advisable or expected (\"you should rest\", \"it should work\")"},
    {"will", "Verb", "speaks of the future, of willingness or of habit (\"it will rain\", \"will you help?\")"},
    {"would", "Verb", "past of \"will\"; speaks of a condition, a wish or a polite request (\"I would go if I could\")"},
    {"ought", "Verb", "be bound by duty or good sense, followed by \"to\" (\"you ought to know\")"},
    // Question and relative words
    {"when", "Adverb", "at what time (\"when did it happen?\")"},
    {"when", "Conjunction", "at the time that; whenever; although (\"call me when you arrive\")"},
    {"where", "Adverb", "in, at or to what place (\"where is it?\")"},
    {"where", "Conjunction", "in, at or to the place in which (\"stay where you are\")"},
    {"why", "Adverb", "for what reason (\"why did you go?\")"},
    {"how", "Adverb", "in what way; by what means; to what degree (\"how does it work?\", \"how long is it?\")"},
    {"what", "Pronoun", "which thing or things (\"what is that?\"); the thing that (\"do what you like\")"},
    {"which", "Pronoun", "what one or ones of a known set (\"which is yours?\"); also opens a clause about a thing (\"the file, which is large\")"},
    {"who", "Pronoun", "what person or persons (\"who is there?\"); also opens a clause about a person (\"the man who called\")"},
    {"whom", "Pronoun", "object form of \"who\" (\"to whom it may concern\")"},
    {"whose", "Pronoun", "of whom or of which (\"whose book is this?\", \"a tree whose leaves fell\")"},
    {"whether", "Conjunction", "introduces a choice or a question (\"ask whether it works\", \"whether or not\")"},
    {"if", "Conjunction", "on condition that; in case; whether (\"if it rains, stay in\")"},
    // Personal and possessive pronouns
    {"I", "Pronoun", "the speaker or writer, as subject (\"I know\")"},
    {"me", "Pronoun", "object form of \"I\" (\"give it to me\")"},
    {"my", "Pronoun", "belonging to me (\"my book\")"},
    {"mine", "Pronoun", "the one or ones belonging to me (\"the book is mine\")"},
    {"myself", "Pronoun", "me and no one else; also for emphasis (\"I hurt myself\", \"I did it myself\")"},
    {"you", "Pronoun", "the person or people spoken or written to; also anyone (\"you never know\")"},
    {"your", "Pronoun", "belonging to you (\"your turn\")"},
    {"yours", "Pronoun", "the one or ones belonging to you (\"is this yours?\")"},
    {"yourself", "Pronoun", "you and no one else; also for emphasis"},
    {"yourselves", "Pronoun", "you (more than one) and no one else; also for emphasis"},
    {"he", "Pronoun", "the man, boy or male animal already mentioned"},
    {"him", "Pronoun", "object form of \"he\" (\"I saw him\")"},
    {"his", "Pronoun", "belonging to him (\"his coat\", \"the coat is his\")"},
    {"himself", "Pronoun", "him and no one else; also for emphasis"},
    {"she", "Pronoun", "the woman, girl or female animal already mentioned"},
    {"her", "Pronoun", "object form of \"she\"; belonging to her (\"I met her\", \"her car\")"},
    {"hers", "Pronoun", "the one or ones belonging to her (\"the choice is hers\")"},
    {"herself", "Pronoun", "her and no one else; also for emphasis"},
    {"it", "Pronoun", "the thing, animal or matter already mentioned; also an empty subject (\"it is raining\")"},
    {"its", "Pronoun", "belonging to it (\"the program and its files\")"},
    {"itself", "Pronoun", "it and nothing else; also for emphasis (\"the file itself\")"},
    {"we", "Pronoun", "the speaker or writer and one or more others, as subject"},
    {"us", "Pronoun", "object form of \"we\" (\"tell us\")"},
    {"our", "Pronoun", "belonging to us (\"our house\")"},
    {"ours", "Pronoun", "the one or ones belonging to us (\"the house is ours\")"},
    {"ourselves", "Pronoun", "us and no one else; also for emphasis"},
    {"they", "Pronoun", "the people or things already mentioned; also people in general, or one person whose sex is not given"},
    {"them", "Pronoun", "object form of \"they\" (\"take them\")"},
    {"their", "Pronoun", "belonging to them (\"their rights\")"},
    {"theirs", "Pronoun", "the one or ones belonging to them"},
    {"themselves", "Pronoun", "them and no one else; also for emphasis"},
    // Demonstratives
    {"this", "Pronoun", "the person or thing here, near or just mentioned (\"this is mine\", \"this book\")"},
    {"these", "Pronoun", "plural of \"this\" (\"these are mine\", \"these files\")"},
    {"that", "Pronoun", "the person or thing there, farther off or already mentioned (\"that is mine\", \"that book\"); also opens a clause about it (\"the file that you sent\")"},
    {"that", "Conjunction", "introduces a clause that says what is said, thought or meant (\"she said that she would come\"); so that (\"speak up, that we may hear\")"},
    {"that", "Adverb", "to that degree; so (\"it is not that hard\")"},
    {"those", "Pronoun", "plural of \"that\" (\"those are yours\", \"those files\")"},
    // Indefinite pronouns
    {"something", "Pronoun", "a thing not named or not known (\"something is wrong\")"},
    {"anything", "Pronoun", "any thing whatever (\"is anything missing?\")"},
    {"nothing", "Pronoun", "not anything; no thing (\"nothing happened\")"},
    {"everything", "Pronoun", "all things; all that matters (\"everything works\")"},
    {"someone", "Pronoun", "some person not named or not known"},
    {"somebody", "Pronoun", "some person not named or not known"},
    {"anyone", "Pronoun", "any person whatever (\"anyone may copy it\")"},
    {"anybody", "Pronoun", "any person whatever"},
    {"everyone", "Pronoun", "every person; all people"},
    {"everybody", "Pronoun", "every person; all people"},
    {"nobody", "Pronoun", "no person; not anyone"},
    {"none", "Pronoun", "not one; not any (\"none of them\")"},
    {"each", "Pronoun", "every one of two or more, taken one by one (\"each of the files\")"},
    {"either", "Pronoun", "one or the other of two (\"either will do\")"},
    {"neither", "Pronoun", "not the one nor the other of two"},
    {"other", "Pronoun", "the other one; a different one (\"one or the other\")"},
    {"others", "Pronoun", "other people or things; the rest (\"some work, others do not\")"},
    {"there", "Pronoun", "opens a sentence that says something exists or happens (\"there is a problem\")"},
    // Conjunctions
    {"and", "Conjunction", "joins words, phrases or sentences of the same kind; also; in addition (\"cats and dogs\")"},
    {"but", "Conjunction", "introduces something that contrasts with what was said (\"small but strong\")"},
    {"but", "Preposition", "except; other than (\"all but one\")"},
    {"or", "Conjunction", "introduces an alternative (\"tea or coffee\"); otherwise"},
    {"nor", "Conjunction", "and not; not either (\"neither here nor there\")"},
    {"because", "Conjunction", "for the reason that (\"it failed because the file was missing\")"},
    {"although", "Conjunction", "in spite of the fact that; even though"},
    {"though", "Conjunction", "in spite of the fact that; even if"},
    {"unless", "Conjunction", "except if; if not (\"unless you agree\")"},
    {"than", "Conjunction", "introduces the second part of a comparison (\"more than enough\", \"older than me\")"},
    // Prepositions
    {"of", "Preposition", "belonging to, part of, made from or about (\"the end of the line\", \"a cup of tea\", \"the terms of this licence\")"},
    {"to", "Preposition", "in the direction of; as far as; for (\"go to work\", \"from 1 to 10\", \"give it to me\"); also marks an infinitive (\"to go\")"},
    {"in", "Preposition", "inside; within; during; using (\"in the box\", \"in May\", \"in English\")"},
    {"on", "Preposition", "touching the surface of; about; at the time of (\"on the table\", \"a book on art\", \"on Monday\")"},
    {"at", "Preposition", "in or near a place or point of time (\"at home\", \"at noon\")"},
    {"for", "Preposition", "meant to be given to or used by; because of; during (\"a gift for you\", \"for two hours\")"},
    {"with", "Preposition", "accompanied by; having; using (\"come with me\", \"a file with errors\", \"cut with a knife\")"},
    {"by", "Preposition", "done or caused by; near; not later than; through (\"written by her\", \"by the door\", \"by noon\")"},
    {"from", "Preposition", "starting at; out of; sent or given by (\"from here\", \"a letter from home\")"},
    {"into", "Preposition", "to the inside of; so as to become (\"go into the room\", \"turn it into text\")"},
    {"about", "Preposition", "on the subject of; concerning (\"a book about birds\")"},
    {"as", "Conjunction", "in the way that; while; because (\"do as I say\", \"as it is late\")"},
    {"as", "Preposition", "in the role of (\"use it as a guide\")"},
    {"etc", "Abbreviation", "et cetera: and so on; and other things of the same kind"},
    // Contractions: a negative auxiliary is a Verb, a pronoun or question word with its verb
    // takes the class of its first word ("it's": Pronoun, "where's": Adverb).
    {"don't", "Verb", "do not (\"I don't know\", \"don't touch it\")"},
    {"doesn't", "Verb", "does not (\"it doesn't work\")"},
    {"didn't", "Verb", "did not (\"we didn't go\")"},
    {"isn't", "Verb", "is not (\"it isn't here\")"},
    {"aren't", "Verb", "are not; in questions also am not (\"they aren't ready\", \"aren't I lucky?\")"},
    {"wasn't", "Verb", "was not"},
    {"weren't", "Verb", "were not"},
    {"haven't", "Verb", "have not (\"I haven't seen it\")"},
    {"hasn't", "Verb", "has not"},
    {"hadn't", "Verb", "had not"},
    {"can't", "Verb", "cannot; can not (\"I can't swim\")"},
    {"couldn't", "Verb", "could not"},
    {"won't", "Verb", "will not (\"it won't start\")"},
    {"wouldn't", "Verb", "would not"},
    {"shan't", "Verb", "shall not"},
    {"shouldn't", "Verb", "should not"},
    {"mustn't", "Verb", "must not"},
    {"mightn't", "Verb", "might not"},
    {"needn't", "Verb", "need not (\"you needn't worry\")"},
    {"ain't", "Verb", "am not, is not, are not; has not, have not (informal speech)"},
    {"could've", "Verb", "could have (\"it could've been worse\")"},
    {"should've", "Verb", "should have"},
    {"would've", "Verb", "would have"},
    {"might've", "Verb", "might have"},
    {"must've", "Verb", "must have"},
    {"let's", "Verb", "let us: proposes that the speaker and others do something (\"let's go\")"},
    {"I'm", "Pronoun", "I am (\"I'm ready\")"},
    {"I've", "Pronoun", "I have (\"I've finished\")"},
    {"I'll", "Pronoun", "I will; I shall"},
    {"I'd", "Pronoun", "I would; I had (\"I'd like that\", \"I'd seen it\")"},
    {"you're", "Pronoun", "you are (\"you're right\"); not to be confused with \"your\""},
    {"you've", "Pronoun", "you have"},
    {"you'll", "Pronoun", "you will"},
    {"you'd", "Pronoun", "you would; you had"},
    {"he's", "Pronoun", "he is; he has (\"he's here\", \"he's gone\")"},
    {"he'll", "Pronoun", "he will"},
    {"he'd", "Pronoun", "he would; he had"},
    {"she's", "Pronoun", "she is; she has"},
    {"she'll", "Pronoun", "she will"},
    {"she'd", "Pronoun", "she would; she had"},
    {"it's", "Pronoun", "it is; it has (\"it's late\", \"it's been a year\"); not to be confused with \"its\""},
    {"it'll", "Pronoun", "it will"},
    {"it'd", "Pronoun", "it would; it had"},
    {"we're", "Pronoun", "we are"},
    {"we've", "Pronoun", "we have"},
    {"we'll", "Pronoun", "we will; we shall"},
    {"we'd", "Pronoun", "we would; we had"},
    {"they're", "Pronoun", "they are (\"they're here\"); not to be confused with \"their\" or \"there\""},
    {"they've", "Pronoun", "they have"},
    {"they'll", "Pronoun", "they will"},
    {"they'd", "Pronoun", "they would; they had"},
    {"that's", "Pronoun", "that is; that has (\"that's right\")"},
    {"that'll", "Pronoun", "that will"},
    {"there's", "Pronoun", "there is; there has (\"there's a problem\")"},
    {"what's", "Pronoun", "what is; what has (\"what's that?\")"},
    {"who's", "Pronoun", "who is; who has (\"who's there?\"); not to be confused with \"whose\""},
    {"who'd", "Pronoun", "who would; who had"},
    {"who'll", "Pronoun", "who will"},
    {"here's", "Adverb", "here is (\"here's your change\")"},
    {"where's", "Adverb", "where is; where has"},
    {"how's", "Adverb", "how is; how has (\"how's it going?\")"},
    {"when's", "Adverb", "when is; when has"},
    {"o'clock", "Adverb", "of the clock: after a number, names the hour (\"at five o'clock\")"},
    {"y'all", "Pronoun", "you all: you, said to two or more people (informal, Southern US)"},
    {"ma'am", "Noun", "madam: a polite way to address a woman"},
};

} // namespace

// Each row gives one line, or two when its headword holds an apostrophe, the second directly after
// the first. "the" thus gives two lines for its two rows, while "don't" gives two for its single
// row. A position in the result is therefore not a row number in the table. Nothing is checked or
// merged on the way: a row entered twice comes out twice, and a misspelt class comes out misspelt.
std::vector<DictLine> FunctionWordLines()
{
    // Ends up with as many lines as there are rows, plus one more for each row with an apostrophe,
    // so the size of the table is a lower bound and not the final count.
    std::vector<DictLine> lines;
    // The order of the walk carries meaning. The rows give no count of use, so position is the
    // only sign of rank among the senses of one headword: "that" comes out as Pronoun, then
    // Conjunction, then Adverb. Walking or collecting the rows in another order would lose that
    // ranking.
    for (const Sense& sense : Table) {
        // The conversions are spelt out because a std::string is not made from a string_view
        // implicitly. The braces fill the first four members of DictLine in the order of their
        // declaration, so a member inserted among them would shift the values. Use and Dated keep
        // their defaults, 0 and false. The zero does not push these lines down: HandWritten lines
        // stand first in their headword, and use only ranks the others. "can" as a modal verb is
        // thus meant to precede the senses from WordNet, however high their counts.
        lines.push_back({std::string(sense.Headword), std::string(sense.WordClass), std::string(sense.Definition),
                         Source::HandWritten});
        // A contraction is also typed with the typographic apostrophe ("don’t").
        if (const std::size_t apostrophe = sense.Headword.find('\''); apostrophe != std::string_view::npos) {
            // A copy is needed because a view cannot be written through. The line with the
            // straight apostrophe is already in the list with its own string, so the edit below
            // leaves it as it was. Headwords with no apostrophe, such as "the", gave npos above
            // and do not get here.
            std::string curly(sense.Headword);
            // Positions are in bytes, and the one found in the view holds for the copy too, since
            // both have the same bytes. One byte goes out and the three bytes of U+2019 in UTF-8
            // come in: "don't", with its apostrophe at position 3, grows from 5 bytes to 7. The
            // literal is encoded in the compiler's execution character set, so the build has to
            // use UTF-8 there; otherwise this headword would differ in encoding from the rest of
            // the data file.
            curly.replace(apostrophe, 1, "\u2019");
            lines.push_back({std::move(curly), std::string(sense.WordClass), std::string(sense.Definition),
                             Source::HandWritten});
        }
    }
    // The caller owns the list outright. No line refers back to the table, so lines can be sorted,
    // altered or moved elsewhere without any effect on what a later call returns.
    return lines;
}

} // namespace lexorin::mkdat
