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
        } else
            info.dictionary = dictionary_.lookup(normal);
        return info;
    }

private:
    KeyTable seen_;
    Dictionary dictionary_;
};

}  // namespace partsong
