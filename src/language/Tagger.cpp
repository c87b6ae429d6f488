#include "language/Tagger.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <utility>

namespace partsong {
namespace {

// A token of punctuation only, with at least one mark that never stands for
// a word (a stop, a comma, a bracket, a quotation mark), is punctuation
// whatever the model says, so that "...!?" stays silent. Marks that sometimes
// do stand for words (the possessive "'", "-" in "5-6", "/" in "and/or",
// "%", "&") are left to the model, and so are emoticons such as ":)".
bool looksLikeEmoticon(std::string_view token) {
    return token.size() >= 2 && token.find_first_of(":;=") != std::string_view::npos &&
           token.find_first_of("()[]{}|\\/") != std::string_view::npos;
}

bool neverAWord(UChar32 c) {
    switch (u_charType(c)) {
    case U_START_PUNCTUATION:
    case U_END_PUNCTUATION:
    case U_INITIAL_PUNCTUATION:
    case U_FINAL_PUNCTUATION: return true;
    default: return c == '.' || c == ',' || c == '!' || c == '?' || c == ';' || c == ':' || c == '"' || c == 0x2026;
    }
}

// Calls `visit` with each code point of `token` (negative for a bad byte).
template <class Visit>
void forEachCodePoint(std::string_view token, Visit visit) {
    const auto* s = reinterpret_cast<const std::uint8_t*>(token.data());
    const auto n = static_cast<std::int32_t>(token.size());
    for (std::int32_t i = 0; i < n;) {
        UChar32 c;
        U8_NEXT(s, i, n, c);
        visit(c);
    }
}

bool alwaysPunctuation(std::string_view token) {
    bool all = true, strong = false;
    forEachCodePoint(token, [&](UChar32 c) {
        const bool punctuation = c >= 0 && u_ispunct(c);
        all = all && punctuation;
        strong = strong || (punctuation && neverAWord(c));
    });
    return all && strong && !looksLikeEmoticon(token);
}

// Without a model, any symbol token with a punctuation mark counts as one.
bool punctuationWithoutModel(std::string_view token) {
    bool any = false;
    forEachCodePoint(token, [&](UChar32 c) { any = any || (c >= 0 && u_ispunct(c)); });
    return any && !looksLikeEmoticon(token);
}

bool endsSentence(std::string_view token) {
    return token == "." || token == "!" || token == "?" || token == "..." || token == "\u2026" ||
           token.find_first_not_of(".!?") == std::string_view::npos;
}

}  // namespace

Tagger::Tagger(std::shared_ptr<const TaggerModel> model) : model_(std::move(model)) {}

void Tagger::setString(std::string text) {
    text_ = std::move(text);
    tagged_.clear();
    const std::string_view all = text_;
    const std::vector<Token> tokens = tokenize(all);
    tagged_.reserve(tokens.size());

    // The model sees sentences: runs of words and symbols cut after a sentence
    // terminator and at line breaks.
    std::vector<std::string_view> words;
    std::vector<std::size_t> at;  // index into tagged_ of each word in `words`
    std::vector<Upos> tags;
    const auto flush = [&] {
        if (words.empty()) return;
        tags.assign(words.size(), Upos::X);
        if (model_) model_->tagSentence(words, tags);
        for (std::size_t i = 0; i < words.size(); ++i) {
            TaggedToken& t = tagged_[at[i]];
            if (!model_) {
                const bool punctuation = t.token.kind == TokenKind::Symbol && punctuationWithoutModel(words[i]);
                t.lexicalClass = punctuation ? punctuationClassOf(words[i], false) : lexical::kOtherWord;
                continue;
            }
            if (t.token.kind == TokenKind::Symbol && alwaysPunctuation(words[i])) tags[i] = Upos::PUNCT;
            if (tags[i] == Upos::PUNCT) {
                const std::size_t s = t.token.start;
                const bool afterSpace = at[i] == 0 || tagged_[at[i] - 1].token.kind == TokenKind::Whitespace ||
                                        tagged_[at[i] - 1].token.kind == TokenKind::LineBreak ||
                                        (s > 0 && (all[s - 1] == '(' || all[s - 1] == '['));
                t.lexicalClass = punctuationClassOf(words[i], afterSpace);
            } else {
                t.lexicalClass = lexicalClassOf(tags[i]);
            }
        }
        words.clear();
        at.clear();
    };

    for (const Token& token : tokens) {
        tagged_.push_back({token, {}});
        switch (token.kind) {
        case TokenKind::Word:
        case TokenKind::Symbol:
            words.push_back(token.textIn(all));
            at.push_back(tagged_.size() - 1);
            if (token.kind == TokenKind::Symbol && endsSentence(words.back())) flush();
            break;
        case TokenKind::Whitespace: tagged_.back().lexicalClass = lexical::kWhitespace; break;
        case TokenKind::LineBreak:
            flush();
            tagged_.back().lexicalClass = lexical::kParagraphBreak;
            break;
        case TokenKind::Other: tagged_.back().lexicalClass = lexical::kOtherWord; break;
        }
    }
    flush();
}

void Tagger::enumerateTags(TextRange range, TokenUnit, unsigned options, const Block& block) const {
    for (const TaggedToken& t : tagged_) {
        if (t.token.start < range.start) continue;
        if (t.token.end > range.end) break;
        const bool punctuation = isPunctuationClass(t.lexicalClass);
        const bool whitespace = t.token.kind == TokenKind::Whitespace || t.token.kind == TokenKind::LineBreak;
        if (punctuation && (options & TaggerOptions::OmitPunctuation)) continue;
        if (whitespace && (options & TaggerOptions::OmitWhitespace)) continue;
        if (!punctuation && !whitespace && (options & TaggerOptions::OmitWords)) continue;
        std::optional<std::string_view> tag;
        if (!t.lexicalClass.empty()) tag = t.lexicalClass;
        if (!block(tag, {t.token.start, t.token.end})) return;
    }
}

}  // namespace partsong
