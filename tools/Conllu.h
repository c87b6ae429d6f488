#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "language/LexicalClass.h"

namespace partsong {

// One syntactic word of a CoNLL-U sentence.
struct ConlluWord {
    std::string form;
    Upos upos = Upos::X;
    // Byte range of the word in the sentence's text; begin == end when the
    // word could not be located (a contraction whose parts do not spell it).
    std::size_t begin = 0;
    std::size_t end = 0;
    // The word it depends on, as its place in the sentence counted from 1;
    // 0 for the root. And the relation's name ("nsubj", "obj", ...).
    std::size_t head = 0;
    std::string deprel;
};

struct ConlluSentence {
    std::string text;  // the "# text =" line
    std::vector<ConlluWord> words;
};

// Reads a CoNLL-U file. Empty nodes and comments other than the text are
// skipped; multiword tokens give their words' offsets within the surface form.
// Throws std::runtime_error when the file cannot be read or is malformed.
std::vector<ConlluSentence> readConllu(const std::string& path);

}  // namespace partsong
