#pragma once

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
    void assign(const modelformat::Contents& contents) {
        seen_.build(contents.lexiconKeys, contents.lexiconTags);
        dictionary_.assign(contents.dictionaryKeys, contents.dictionaryBits);
    }

    features::WordInfo describe(std::string_view word) const {
        std::string normal;
        features::WordInfo info = features::describe(word, normal);
        if (const std::uint32_t* tags = seen_.find(modelformat::keyOf(info.norm, modelformat::kLexiconPass))) {
            info.tagsSeen = *tags & modelformat::kTagsSeenMask;
            info.sureTag = static_cast<int>(*tags >> modelformat::kSureTagShift) - 1;
        }
        if (info.sureTag < 0) info.dictionary = dictionary_.lookup(normal);
        // The parts of speech the dictionary lists join those seen in
        // training: a word seen a dozen times, always as a noun, may still be
        // a verb ("to dance").
        if (info.tagsSeen != 0) info.tagsSeen |= tagsListed(info.dictionary);
        return info;
    }

private:
    static std::uint32_t tagsListed(std::uint32_t dictionary) {
        const auto bit = [](Upos tag) { return 1u << static_cast<unsigned>(tag); };
        std::uint32_t tags = 0;
        if (dictionary & Dictionary::kCommonNoun) tags |= bit(Upos::NOUN);
        if (dictionary & Dictionary::kCommonVerb) tags |= bit(Upos::VERB);
        if (dictionary & Dictionary::kCommonAdjective) tags |= bit(Upos::ADJ);
        if (dictionary & Dictionary::kCommonAdverb) tags |= bit(Upos::ADV);
        return tags;
    }

    KeyTable seen_;
    Dictionary dictionary_;
};

}  // namespace partsong
