#include "language/Tagger.h"

#include <utility>

namespace partsong {
namespace {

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
                t.lexicalClass = t.token.kind == TokenKind::Symbol
                                     ? punctuationClassOf(words[i], false)
                                     : lexical::kOtherWord;
                continue;
            }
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
