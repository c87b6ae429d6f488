#pragma once

#include <cstddef>
#include <string>

#include "Conllu.h"
#include "language/TaggerModel.h"

namespace partsong {

// Agreement counts. Classes compare the lexical-class names the app reports;
// all punctuation classes count as one, since the treebank has a single
// punctuation tag.
struct Accuracy {
    std::size_t tokens = 0;          // gold words
    std::size_t words = 0;           // gold words that are not punctuation
    std::size_t uposRight = 0;       // universal tag right
    std::size_t classRight = 0;      // class right, over all tokens
    std::size_t wordClassRight = 0;  // class right, over non-punctuation words

    double upos() const { return percent(uposRight, tokens); }
    double classes() const { return percent(classRight, tokens); }
    double wordClasses() const { return percent(wordClassRight, words); }
    static double percent(std::size_t a, std::size_t b) { return b == 0 ? 0.0 : 100.0 * double(a) / double(b); }
};

// True when two universal tags give the same lexical class.
bool sameClass(Upos a, Upos b);

// Tags the gold words of every sentence and compares.
Accuracy scoreGoldTokens(const TaggerModel& model, const std::vector<ConlluSentence>& sentences);

}  // namespace partsong
