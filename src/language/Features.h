#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "language/LexicalClass.h"

namespace partsong::features {

// What the model needs to know of one word, hashed once per word so that
// building the features of a position is only a matter of mixing numbers.
struct WordInfo {
    std::uint64_t norm = 0;        // lower case, every digit as 0
    std::uint64_t suffix[4] = {};  // last 1..4 characters of the normal form
    std::uint64_t prefix[3] = {};  // first 1..3 characters
    std::uint64_t shape = 0;       // character classes, runs collapsed: "Xx", "d,d", "x-x"
    bool alphanumeric = false;     // holds a letter or a digit, so cannot be punctuation
    std::uint32_t tagsSeen = 0;    // bit per tag the word had in training; 0 for rare words
    int sureTag = -1;              // the one tag a frequent word always had in training, or -1
    std::uint32_t dictionary = 0;  // Dictionary bits of a rare word
};

// The normal form a word is looked up by: lower case, digits as 0.
std::string normalForm(std::string_view word);
// Spelling features of a word; `normal` receives its normal form.
WordInfo describe(std::string_view word, std::string& normal);
WordInfo describe(std::string_view word);

std::uint64_t hashBytes(std::string_view bytes);

inline constexpr int kMaxFeatures = 48;

// The feature hashes of position i. `tags` holds the tags this pass already
// chose for the positions before i; `guesses` is null in the first pass and
// holds the first pass's tags of the whole sentence in the second.
// Returns how many were written to `out`.
int extract(std::span<const WordInfo> words, std::size_t i, std::span<const Upos> tags, const Upos* guesses,
            std::uint64_t* out);

}  // namespace partsong::features
