#include "language/Tokenizer.h"

#include <cctype>

namespace partsong {

// Placeholder segmentation: words, single symbols, whitespace runs, line breaks.
std::vector<Token> tokenize(std::string_view text) {
    std::vector<Token> out;
    std::size_t i = 0;
    auto cls = [](unsigned char c) {
        if (c == '\n') return TokenKind::LineBreak;
        if (c == ' ' || c == '\t') return TokenKind::Whitespace;
        if (c >= 0x80 || std::isalnum(c)) return TokenKind::Word;
        return TokenKind::Symbol;
    };
    while (i < text.size()) {
        TokenKind k = cls(static_cast<unsigned char>(text[i]));
        std::size_t j = i + 1;
        if (k == TokenKind::Word || k == TokenKind::Whitespace)
            while (j < text.size() && cls(static_cast<unsigned char>(text[j])) == k) ++j;
        out.push_back({k, i, j});
        i = j;
    }
    return out;
}

}  // namespace partsong
