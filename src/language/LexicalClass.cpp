/*
 * Maps universal part-of-speech tags to and from their names, and to the lexical-class names the
 * tagger reports. A word's class comes from its tag through a switch. A punctuation token's class
 * comes from its leading characters, and a straight quote's class depends on whether it follows
 * space. isPunctuationClass separates the punctuation classes from the rest.
 */
#include "language/LexicalClass.h"

#include <array>

namespace partsong {
namespace {

// Listed in the order of the Upos enumerators, so an enumerator's value indexes its name;
// reordering either one breaks uposName and parseUpos.
constexpr std::array<std::string_view, kUposCount> kUposNames = {
    "ADJ",  "ADP",  "ADV",   "AUX",   "CCONJ", "DET", "INTJ", "NOUN", "NUM",
    "PART", "PRON", "PROPN", "PUNCT", "SCONJ", "SYM", "VERB", "X",
};

bool startsWithAny(std::string_view token, std::initializer_list<std::string_view> prefixes) {
    for (auto p : prefixes)
        if (token.starts_with(p)) return true;
    return false;
}

}  // namespace

// Indexes kUposNames by the enumerator's value: Upos::NOUN, value 7, gives "NOUN".
std::string_view uposName(Upos tag) { return kUposNames[static_cast<std::size_t>(tag)]; }

// A linear, case-sensitive search that leaves `tag` untouched on failure, so "noun" returns false.
bool parseUpos(std::string_view name, Upos& tag) {
    for (std::size_t i = 0; i < kUposNames.size(); ++i) {
        if (kUposNames[i] == name) {
            tag = static_cast<Upos>(i);
            return true;
        }
    }
    return false;
}

std::string_view lexicalClassOf(Upos tag) {
    using namespace lexical;
    switch (tag) {
    case Upos::NOUN:
    case Upos::PROPN: return kNoun;
    case Upos::VERB:
    case Upos::AUX: return kVerb;
    case Upos::ADJ: return kAdjective;
    case Upos::ADV: return kAdverb;
    case Upos::PRON: return kPronoun;
    case Upos::DET: return kDeterminer;
    case Upos::PART: return kParticle;
    case Upos::ADP: return kPreposition;
    case Upos::NUM: return kNumber;
    case Upos::CCONJ:
    case Upos::SCONJ: return kConjunction;
    case Upos::INTJ: return kInterjection;
    case Upos::PUNCT:  // callers classify punctuation by its characters
    case Upos::SYM:
    case Upos::X: return kOtherWord;
    }
    // Reached only by a value outside the listed enumerators, since each enumerator returns inside
    // the switch.
    return kOtherWord;
}

// Only the token's start is tested, in this order, so "?!" and "..." are both terminators.
std::string_view punctuationClassOf(std::string_view token, bool afterSpace) {
    using namespace lexical;
    if (startsWithAny(token, {".", "!", "?", "\u2026", "\u203C", "\u2047", "\u2048", "\u2049"}))
        return kSentenceTerminator;
    if (startsWithAny(token, {"(", "[", "{", "\u27E8", "\u3008", "\uFF08"})) return kOpenParenthesis;
    if (startsWithAny(token, {")", "]", "}", "\u27E9", "\u3009", "\uFF09"})) return kCloseParenthesis;
    if (startsWithAny(token, {"\u201C", "\u2018", "\u00AB", "\u201E", "\u201A", "\u2039", "`"})) return kOpenQuote;
    if (startsWithAny(token, {"\u201D", "\u2019", "\u00BB", "\u203A"})) return kCloseQuote;
    // "\"hi" after a space opens a quote; the "'" in "dogs'" follows no space and closes one.
    if (startsWithAny(token, {"\"", "'"})) return afterSpace ? kOpenQuote : kCloseQuote;
    if (startsWithAny(token, {"-", "\u2010", "\u2011", "\u2012", "\u2013", "\u2014", "\u2015", "\u2212"})) return kDash;
    return kOtherPunctuation;
}

// Whitespace, paragraph breaks and word classes give false.
bool isPunctuationClass(std::string_view c) {
    using namespace lexical;
    return c == kSentenceTerminator || c == kOpenQuote || c == kCloseQuote || c == kOpenParenthesis ||
           c == kCloseParenthesis || c == kDash || c == kOtherPunctuation;
}

}  // namespace partsong
