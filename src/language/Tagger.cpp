#include "language/Tagger.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <utility>

#include "language/MissingApostrophe.h"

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

// Where the model's sentences end, shared by tagging and by the search for a
// place to cut a text into windows, so that the two cannot disagree.
class SentenceCounter {
public:
    // Counts `token` (its text `text`) in; true when a sentence ends with it.
    bool endsWith(const Token& token, std::string_view text) {
        switch (token.kind) {
        case TokenKind::Word:
        case TokenKind::Symbol:
            ++words_;
            if (words_ < kSentenceWords && !(token.kind == TokenKind::Symbol && endsSentence(text))) return false;
            words_ = 0;
            return true;
        case TokenKind::LineBreak: words_ = 0; return true;
        default: return false;
        }
    }
    // A sentence ends where the tokenizer cut a long chunk, as if a space
    // were there: the tokens after it are split as a chunk of their own.
    void endAtChunkCut() { words_ = 0; }
    // Whether no sentence is open: the words so far are all tagged.
    bool between() const { return words_ == 0; }

private:
    std::size_t words_ = 0;
};

}  // namespace

Tagger::Tagger(std::shared_ptr<const TaggerModel> model) : model_(std::move(model)) {}

void Tagger::setString(std::string text) {
    text_ = std::move(text);
    std::vector<std::size_t> chunkCuts;
    const std::vector<Token> tokens = tokenize(text_, &chunkCuts);
    tag(tokens, chunkCuts);
}

std::string Tagger::setStart(std::string text) {
    text_ = std::move(text);
    const std::string_view all = text_;
    std::vector<std::size_t> chunkCuts;
    std::vector<Token> tokens = tokenize(all, &chunkCuts);
    // A cut after spacing and before a word or symbol, or where the tokenizer
    // cut a long chunk, with no sentence open: what comes before it reads as in
    // the whole text, since a token, a chunk and the look past a chunk's end
    // stop at the first character after spacing, or at a chunk cut; and what
    // comes after it is tokenised afresh from there in the whole text too. The
    // 4 bytes a character takes at most must follow, so that the character at
    // the cut is read whole.
    std::size_t cut = 0;  // tokens before it are tagged
    std::size_t nextChunkCut = 0;
    SentenceCounter sentences;
    for (std::size_t k = 0; k < tokens.size() && tokens[k].start + 4 <= all.size(); ++k) {
        const Token& t = tokens[k];
        const bool atChunkCut = nextChunkCut < chunkCuts.size() && chunkCuts[nextChunkCut] == t.start;
        if (atChunkCut) {
            sentences.endAtChunkCut();
            ++nextChunkCut;
        }
        const bool afterSpacing =
            k > 0 && (tokens[k - 1].kind == TokenKind::Whitespace || tokens[k - 1].kind == TokenKind::LineBreak);
        if (sentences.between() &&
            (atChunkCut || (afterSpacing && (t.kind == TokenKind::Word || t.kind == TokenKind::Symbol))))
            cut = k;
        sentences.endsWith(t, t.textIn(all));
    }
    if (cut == 0) {
        tagged_.clear();
        return std::exchange(text_, {});
    }
    const std::size_t end = tokens[cut].start;
    tokens.resize(cut);
    chunkCuts.resize(nextChunkCut);
    while (!chunkCuts.empty() && chunkCuts.back() >= end) chunkCuts.pop_back();
    std::string rest = text_.substr(end);
    text_.resize(end);
    tag(tokens, chunkCuts);
    return rest;
}

void Tagger::tag(const std::vector<Token>& tokens, const std::vector<std::size_t>& chunkCuts) {
    tagged_.clear();
    const std::string_view all = text_;
    tagged_.reserve(tokens.size());

    std::vector<std::string_view> words;
    std::vector<std::size_t> at;  // index into tagged_ of each word in `words`
    std::size_t fresh = 0;        // index into tagged_ of the first token after a chunk cut
    std::vector<Upos> tags;
    const auto flush = [&] {
        if (words.empty()) return;
        tags.assign(words.size(), Upos::X);
        if (model_) {
            model_->tagSentence(words, tags);
            if (splitMissingApostrophes(words, tags, at)) {
                tags.assign(words.size(), Upos::X);
                model_->tagSentence(words, tags);
            }
        }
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
                const bool afterSpace = at[i] == fresh || tagged_[at[i] - 1].token.kind == TokenKind::Whitespace ||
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

    SentenceCounter sentences;
    std::size_t nextChunkCut = 0;
    for (const Token& token : tokens) {
        if (nextChunkCut < chunkCuts.size() && chunkCuts[nextChunkCut] == token.start) {
            flush();
            sentences.endAtChunkCut();
            fresh = tagged_.size();
            ++nextChunkCut;
        }
        tagged_.push_back({token, {}});
        const std::string_view text = token.textIn(all);
        switch (token.kind) {
        case TokenKind::Word:
        case TokenKind::Symbol:
            words.push_back(text);
            at.push_back(tagged_.size() - 1);
            break;
        case TokenKind::Whitespace: tagged_.back().lexicalClass = lexical::kWhitespace; break;
        case TokenKind::LineBreak: tagged_.back().lexicalClass = lexical::kParagraphBreak; break;
        case TokenKind::Other: tagged_.back().lexicalClass = lexical::kOtherWord; break;
        }
        if (sentences.endsWith(token, text)) flush();
    }
    flush();
}

bool Tagger::splitMissingApostrophes(std::vector<std::string_view>& words, const std::vector<Upos>& tags,
                                     std::vector<std::size_t>& at) {
    std::vector<std::pair<std::size_t, std::size_t>> cuts;  // word, bytes before the cut
    for (std::size_t i = 0; i < words.size(); ++i)
        if (const std::size_t cut = missingApostropheAt(words, tags, i); cut > 0) cuts.emplace_back(i, cut);
    // From the last, so that the words before a cut keep their places.
    for (auto c = cuts.rbegin(); c != cuts.rend(); ++c) {
        const auto [i, cut] = *c;
        Token& first = tagged_[at[i]].token;
        const Token second(TokenKind::Word, first.start + cut, first.end);
        first.end = second.start;
        tagged_.insert(tagged_.begin() + static_cast<std::ptrdiff_t>(at[i] + 1), {second, {}});
        words[i] = words[i].substr(0, cut);
        words.insert(words.begin() + static_cast<std::ptrdiff_t>(i + 1), second.textIn(text_));
        at.insert(at.begin() + static_cast<std::ptrdiff_t>(i + 1), at[i] + 1);
        for (std::size_t j = i + 2; j < at.size(); ++j) ++at[j];
    }
    return !cuts.empty();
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
