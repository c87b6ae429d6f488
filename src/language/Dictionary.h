#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "language/KeyTable.h"

namespace partsong {

// Parts of speech an English dictionary lists for a word, found the way
// WordNet's morphology finds base forms: the word itself, its irregular
// forms, and regular endings taken off ("cats" -> "cat", "tried" -> "try").
// It lets the tagger guess well at words it never saw in training.
class Dictionary {
public:
    // Bits of an entry: the part of speech is listed; the higher nibble says
    // it is a common sense of the word.
    enum Bits : std::uint8_t {
        kNoun = 1,
        kVerb = 2,
        kAdjective = 4,
        kAdverb = 8,
        kCommonNoun = 16,
        kCommonVerb = 32,
        kCommonAdjective = 64,
        kCommonAdverb = 128,
    };

    // `keys` from keyOf, `bits` one per key.
    void assign(const std::vector<std::uint32_t>& keys, const std::vector<std::uint8_t>& bits);

    // Bits for a word in normal form (see features::normalForm); 0 when the
    // dictionary does not know it.
    std::uint32_t lookup(std::string_view normalWord) const;

    static std::uint32_t keyOf(std::string_view normalWord);

private:
    std::uint8_t entry(std::string_view normalWord) const;

    KeyTable table_;
};

}  // namespace partsong
