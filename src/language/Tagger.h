#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "language/TaggerModel.h"
#include "language/Tokenizer.h"

namespace partsong {

enum class TokenUnit : int { Word = 0 };

// Enumeration options, combinable as a bit mask.
namespace TaggerOptions {
inline constexpr unsigned OmitWords = 1u << 0;
inline constexpr unsigned OmitPunctuation = 1u << 1;
inline constexpr unsigned OmitWhitespace = 1u << 2;
}  // namespace TaggerOptions

// Byte range [start, end) in the tagger's string.
struct TextRange {
    std::size_t start = 0;
    std::size_t end = 0;
    bool operator==(const TextRange&) const = default;
};

struct TaggedToken {
    Token token;
    std::string_view lexicalClass;  // one of the names in LexicalClass.h
};

// The model tags a sentence at a time: a run of words and symbols cut after a
// sentence terminator, at a line break, and after this many words, so that a
// text without full stops is still tagged in pieces of a bounded size (and can
// be tagged a window at a time, see Tagger::setStart).
inline constexpr std::size_t kSentenceWords = 256;

// Tags text with lexical classes. Cheap to make: the model is shared, and the
// text is tokenised and tagged once, when it is set.
class Tagger {
public:
    // A null model tags every word "OtherWord".
    explicit Tagger(std::shared_ptr<const TaggerModel> model = sharedTaggerModel());

    void setString(std::string text);
    const std::string& string() const { return text_; }

    // For `text` that is the start of a longer text still to come: sets and
    // tags the longest start of it that nothing after `text` can change, and
    // returns the rest, untagged, for the caller to put before what comes next.
    // That start ends where a sentence ends, after whitespace or a line break
    // and before a word or symbol, or where the tokenizer cut a long chunk
    // (see tokenize), so its tokens and classes are exactly those of the same
    // bytes in the whole text. The start is empty (and all of `text` returned)
    // while no such place is known, as inside one run of whitespace.
    std::string setStart(std::string text);

    // Every token of the string in text order with its class.
    const std::vector<TaggedToken>& tokens() const { return tagged_; }

    // Calls `block` for each token inside `range`, in text order, with the
    // token's class (absent when it has none) and its range, while `block`
    // returns true.
    using Block = std::function<bool(std::optional<std::string_view> tag, TextRange range)>;
    void enumerateTags(TextRange range, TokenUnit unit, unsigned options, const Block& block) const;

private:
    void tag(const std::vector<Token>& tokens, const std::vector<std::size_t>& chunkCuts);
    // Splits the words of the sentence being tagged that are "it's" or
    // "you're" typed without the apostrophe, in `words` and in the tagged
    // tokens they are at; true when there were any.
    bool splitMissingApostrophes(std::vector<std::string_view>& words, const std::vector<Upos>& tags,
                                 std::vector<std::size_t>& at);

    std::shared_ptr<const TaggerModel> model_;
    std::string text_;
    std::vector<TaggedToken> tagged_;
};

}  // namespace partsong
