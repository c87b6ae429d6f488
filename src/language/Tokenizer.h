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
    TokenKind kind;
    std::size_t start;
    std::size_t end;

    std::string_view textIn(std::string_view text) const { return text.substr(start, end - start); }
    bool operator==(const Token&) const = default;
};

// Splits UTF-8 text the way Universal Dependencies English splits words, so
// that tokens match what the tagger was trained on. The tokens cover the text
// exactly, in order, without gaps or overlaps. Never fails: bytes that are not
// valid UTF-8 become tokens of kind Other.
std::vector<Token> tokenize(std::string_view text);

}  // namespace partsong
