#include "language/MissingApostrophe.h"

#include <algorithm>

namespace partsong {
namespace {

// `word` is `lower` in any case, ASCII letters only (whatever the locale).
bool sameLetters(std::string_view word, std::string_view lower) {
    return word.size() == lower.size() && std::equal(word.begin(), word.end(), lower.begin(), [](char a, char b) {
               return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
           });
}

bool nominal(Upos tag) {
    return tag == Upos::NOUN || tag == Upos::PROPN || tag == Upos::NUM || tag == Upos::X || tag == Upos::SYM;
}

}  // namespace

std::size_t missingApostropheAt(std::span<const std::string_view> words, std::span<const Upos> tags, std::size_t i) {
    const std::size_t pronoun = sameLetters(words[i], "its") ? 2 : sameLetters(words[i], "your") ? 3 : 0;
    if (pronoun == 0 || i + 1 >= words.size()) return 0;
    const Upos next = tags[i + 1];
    const bool last = i + 2 >= words.size();
    const Upos after = last ? Upos::PUNCT : tags[i + 2];
    switch (next) {
    // A possessive is followed by what it owns, never by these.
    case Upos::DET:
    case Upos::ADV:
    case Upos::ADP:
    case Upos::PART:
    case Upos::AUX:
    case Upos::PRON:
    case Upos::SCONJ:
    case Upos::INTJ: return pronoun;
    // "its own", "your amended article", "its biggest and best": the
    // possessive stands before a noun phrase. "its raining", "your right.",
    // "its getting late", "its easy to see": the verb or adjective is the
    // predicate.
    case Upos::VERB: return nominal(after) ? 0 : pronoun;
    case Upos::ADJ:
        if (sameLetters(words[i + 1], "own")) return 0;
        return nominal(after) || after == Upos::ADJ || after == Upos::CCONJ ? 0 : pronoun;
    // "its kind of nice", "its sort of late".
    case Upos::NOUN:
        return (sameLetters(words[i + 1], "kind") || sameLetters(words[i + 1], "sort")) && !last &&
                       sameLetters(words[i + 2], "of")
                   ? pronoun
                   : 0;
    default: return 0;
    }
}

}  // namespace partsong
