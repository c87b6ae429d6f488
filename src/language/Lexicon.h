#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "language/Dictionary.h"
#include "language/Features.h"
#include "language/KeyTable.h"
#include "language/ModelFormat.h"

namespace partsong {

// What the model knows of words beyond their spelling: the tags frequent
// words had in training, and the dictionary for the rest.
class Lexicon {
public:
    void assign(const modelformat::Contents& contents);

    // A word neither training nor the dictionary knows is described as the
    // word it most likely stands for, when there is one:
    // - with letters said three times or more said twice or once ("soooo",
    //   "goood", "veryyyy");
    // - a word of kMinSlipLetters lower-case letters or more, one slip of a
    //   finger away (a letter left out, added, changed, or two swapped) from
    //   exactly one word frequent in training ("awsome", "definately",
    //   "beacuse"). Names, capitalised, are left as they are.
    // A word of chat that training did not see often ("yay", "lmao", "thx")
    // is an interjection.
    features::WordInfo describe(std::string_view word) const;

    // Training reads neither slips nor chat words: the words its held-out
    // parts do not know are mostly real words, which read as their frequent
    // neighbours would teach the weights the wrong tags, and what it knows
    // of chat it learns from the treebank.
    void setReadsChat(bool reads) { readsChat_ = reads; }

    // `word` with every run of three or more of the same ASCII letter, in
    // either case, cut to `keep` letters.
    static std::string withRunsCut(std::string_view word, std::size_t keep);

    // Shorter words are too often one slip from another real word
    // ("darin", "darn").
    static constexpr std::size_t kMinSlipLetters = 6;
    static constexpr std::size_t kMaxSlipLetters = 24;

private:
    // Training or the dictionary says something of the word.
    static bool known(const features::WordInfo& info) {
        return info.tagsSeen != 0 || info.dictionary != 0 || info.sureTag >= 0;
    }
    // The one frequent word one slip away from `word`, or "" when there is
    // none or more than one.
    std::string slipOf(std::string_view word) const;

    features::WordInfo describeAsSpelt(std::string_view word) const;
    static std::uint32_t tagsListed(std::uint32_t dictionary);

    KeyTable seen_;
    Dictionary dictionary_;
    bool readsChat_ = true;
};

}  // namespace partsong
