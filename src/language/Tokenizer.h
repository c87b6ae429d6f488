#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace partsong {

// What a token is, as far as segmentation can tell without a model.
enum class TokenKind : std::uint8_t {
    Word,        // holds at least one letter or digit: words, numbers, URLs, e-mail addresses
    Symbol,      // punctuation and symbols without letters or digits: ".", "...", "--", "$", emoji
    Whitespace,  // a run of horizontal whitespace: spaces, tabs, no-break spaces
    LineBreak,   // one line break: "\n", "\r\n", "\r", U+0085, U+2028, U+2029, VT, FF
    Other,       // bytes that are not valid UTF-8, and control characters such as NUL
};

// A token is the byte range [start, end) of the text it was cut from.
struct Token {
    TokenKind kind = TokenKind::Other;
    std::size_t start = 0;
    std::size_t end = 0;

    Token() = default;
    // Lets tokens be built in place in a vector by compilers that do not yet
    // construct aggregates from parentheses.
    Token(TokenKind k, std::size_t s, std::size_t e) : kind(k), start(s), end(e) {}

    std::string_view textIn(std::string_view text) const { return text.substr(start, end - start); }
    bool operator==(const Token&) const = default;
};

// Splits UTF-8 text the way Universal Dependencies English (the EWT treebank)
// splits words, so that tokens match what the tagger was trained on:
// "don't" -> "do" "n't", "John's" -> "John" "'s", "Al-Zaman" -> "Al" "-"
// "Zaman" but "e-mail" and "713-646-3393" whole, "$5" -> "$" "5", "Mr." and
// "U.S." with their period except at the very end of the text, URLs and
// e-mail addresses whole, "..." "?!" ":)" as one token each.
//
// The tokens cover the text exactly, in order, without gaps or overlaps, in
// time linear in the size of the text. Never fails:
// - a maximal run of bytes that are not valid UTF-8 or of control characters
//   (NUL...) is one token of kind Other; downstream it is an "OtherWord";
// - combining marks, variation selectors, skin tone modifiers, tag characters
//   and ZWJ stay with the character before them, and the character after a
//   ZWJ joins it, so accented letters in NFD and emoji sequences stay whole;
//   marks with nothing before them in their word form a Symbol of their own;
// - invisible format characters (soft hyphen, bidi marks) stay inside the
//   word they touch; alone they make a token of kind Other;
// - a zero width space separates words like a space does;
// - each emoji is a Symbol; a run of the same emoji is one token, as a run of
//   the same punctuation ("!!!") is;
// - a chunk of text between spaces longer than kChunkUnits characters (a word
//   of thousands of letters, megabytes of "a-a-a-...") is split after that
//   many as if it ended there, so that what is split at once stays bounded;
//   the places are added to `chunkCuts` when it is given. Runs of whitespace
//   and of non-text are tokens whole, however long.
std::vector<Token> tokenize(std::string_view text, std::vector<std::size_t>* chunkCuts = nullptr);

// Characters (with the marks that belong to them) in a chunk at most.
inline constexpr std::size_t kChunkUnits = 4096;

}  // namespace partsong
