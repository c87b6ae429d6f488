#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "Conllu.h"

namespace partsong::casual {

// Text the way people type it into the app, made from treebank sentences
// whose gold words keep their tags and are moved with the text.

// Every letter in lower case. A letter whose lower case takes another number
// of bytes in UTF-8 (a handful, such as "İ") is left as it is, so that the
// words' byte ranges stay true.
ConlluSentence lowerCased(const ConlluSentence& sentence);

// Every letter in capitals, with the same exception.
ConlluSentence upperCased(const ConlluSentence& sentence);

// The first word's first letter in the other case: "The" as "the", "i" as "I".
ConlluSentence firstLetterCaseSwapped(const ConlluSentence& sentence);

// Without the punctuation that ends the sentence: the trailing run of
// punctuation words, and the text after the last word that remains.
ConlluSentence withoutFinalPunctuation(const ConlluSentence& sentence);

// The bare clause at the heart of a sentence, as a short sentence of its
// own: its main verb with the subject, auxiliaries, particle, object and
// verb complement ("to" and its verb), each noun with only its determiners,
// adjectives and compounds. "The two dogs next door barked at me all night."
// gives "The two dogs barked". Nothing when the sentence's root is not a
// verb, when the clause would not be shorter, or when it would have fewer
// than two or more than eight words.
std::optional<ConlluSentence> mainClause(const ConlluSentence& sentence);

// Two clauses as one sentence, joined by a coordinating conjunction: "the
// dogs bark" and "we can dance" with "and" give "the dogs bark and we can
// dance".
ConlluSentence joined(const ConlluSentence& first, std::string_view conjunction, const ConlluSentence& second);

// Words that are not punctuation.
std::size_t wordCount(const ConlluSentence& sentence);

// The ways of changing sentences the evaluator measures, in the order it
// prints them; the last is all the others together.
enum class Change { AsWritten, LowerCase, NoFinalPunctuation, Short, All };
inline constexpr std::size_t kShortestLong = 9;  // "short" is up to 8 words
std::string_view nameOf(Change change);

// The sentences `change` makes of `sentences`: for the short ones, those of
// up to 8 words, the others dropped; a sentence the change leaves without a
// word (one of punctuation only) is dropped too.
std::vector<ConlluSentence> changed(const std::vector<ConlluSentence>& sentences, Change change);

}  // namespace partsong::casual
