#pragma once

#include <cstdint>
#include <string_view>

namespace partsong {

// Universal part-of-speech tags, the label set the model is trained on.
enum class Upos : std::uint8_t {
    ADJ,
    ADP,
    ADV,
    AUX,
    CCONJ,
    DET,
    INTJ,
    NOUN,
    NUM,
    PART,
    PRON,
    PROPN,
    PUNCT,
    SCONJ,
    SYM,
    VERB,
    X,
};
inline constexpr int kUposCount = 17;

std::string_view uposName(Upos tag);
// Returns false when the name is not a universal tag.
bool parseUpos(std::string_view name, Upos& tag);

// Lexical-class names reported by the tagger.
namespace lexical {
inline constexpr std::string_view kNoun = "Noun";
inline constexpr std::string_view kVerb = "Verb";
inline constexpr std::string_view kAdjective = "Adjective";
inline constexpr std::string_view kAdverb = "Adverb";
inline constexpr std::string_view kPronoun = "Pronoun";
inline constexpr std::string_view kDeterminer = "Determiner";
inline constexpr std::string_view kParticle = "Particle";
inline constexpr std::string_view kPreposition = "Preposition";
inline constexpr std::string_view kNumber = "Number";
inline constexpr std::string_view kConjunction = "Conjunction";
inline constexpr std::string_view kInterjection = "Interjection";
inline constexpr std::string_view kOtherWord = "OtherWord";
inline constexpr std::string_view kWhitespace = "Whitespace";
inline constexpr std::string_view kParagraphBreak = "ParagraphBreak";
inline constexpr std::string_view kSentenceTerminator = "SentenceTerminator";
inline constexpr std::string_view kOpenQuote = "OpenQuote";
inline constexpr std::string_view kCloseQuote = "CloseQuote";
inline constexpr std::string_view kOpenParenthesis = "OpenParenthesis";
inline constexpr std::string_view kCloseParenthesis = "CloseParenthesis";
inline constexpr std::string_view kDash = "Dash";
inline constexpr std::string_view kOtherPunctuation = "OtherPunctuation";
}  // namespace lexical

// The lexical class of a word tagged with a universal tag other than PUNCT.
std::string_view lexicalClassOf(Upos tag);

// The punctuation class of a punctuation token, decided by its characters.
// `afterSpace` tells whether the token follows whitespace or starts the text,
// which is what makes a straight quote an opening one.
std::string_view punctuationClassOf(std::string_view token, bool afterSpace);

bool isPunctuationClass(std::string_view lexicalClass);

}  // namespace partsong
