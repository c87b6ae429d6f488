#pragma once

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
    void assign(const modelformat::Contents& contents) {
        seen_.build(contents.lexiconKeys, contents.lexiconTags);
        dictionary_.assign(contents.dictionaryKeys, contents.dictionaryBits);
    }

    // A word the lexicon and the dictionary do not know, but would with its
    // letters said three times or more said twice or once ("soooo",
    // "goood", "veryyyy"), is described as that word.
    features::WordInfo describe(std::string_view word) const {
        features::WordInfo info = describeAsSpelt(word);
        if (known(info)) return info;
        for (const std::size_t keep : {2, 1}) {
            const std::string shorter = withRunsCut(word, keep);
            if (shorter.size() == word.size()) break;
            const features::WordInfo asShorter = describeAsSpelt(shorter);
            if (known(asShorter)) return asShorter;
        }
        return info;
    }

    // `word` with every run of three or more of the same ASCII letter, in
    // either case, cut to `keep` letters.
    static std::string withRunsCut(std::string_view word, std::size_t keep) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        const auto letter = [&](char c) { return lower(c) >= 'a' && lower(c) <= 'z'; };
        std::string out;
        for (std::size_t i = 0; i < word.size();) {
            std::size_t run = 1;
            while (i + run < word.size() && letter(word[i]) && lower(word[i + run]) == lower(word[i])) ++run;
            out.append(word.substr(i, run >= 3 ? keep : run));
            i += run;
        }
        return out;
    }

private:
    // Training or the dictionary says something of the word.
    static bool known(const features::WordInfo& info) {
        return info.tagsSeen != 0 || info.dictionary != 0 || info.sureTag >= 0;
    }

    features::WordInfo describeAsSpelt(std::string_view word) const {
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
