#include "language/Lexicon.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace partsong {

void Lexicon::assign(const modelformat::Contents& contents) {
    seen_.build(contents.lexiconKeys, contents.lexiconTags);
    dictionary_.assign(contents.dictionaryKeys, contents.dictionaryBits);
}

features::WordInfo Lexicon::describe(std::string_view word) const {
    features::WordInfo info = describeAsSpelt(word);
    if (known(info)) return info;
    for (const std::size_t keep : {2, 1}) {
        const std::string shorter = withRunsCut(word, keep);
        if (shorter.size() == word.size()) break;
        const features::WordInfo asShorter = describeAsSpelt(shorter);
        if (known(asShorter)) return asShorter;
    }
    if (!readsChat_) return info;
    if (const std::string meant = slipOf(word); !meant.empty()) return describeAsSpelt(meant);
    return info;
}

std::string Lexicon::withRunsCut(std::string_view word, std::size_t keep) {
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

namespace {

// Keys next to each letter on a QWERTY keyboard: a letter typed for another
// is mostly one of these, or one vowel for another.
constexpr std::string_view kNeighbours[26] = {
    "qwsz", "vghn", "xdfv", "serfcx", "wrsd", "drtgvc", "ftyhbv", "gyujnb", "uojk", "huikmn", "jiolm", "kop",  "njk",
    "bhjm", "ipkl", "ol",   "wa",     "etdf", "awedxz", "ryfg",   "yihj",   "cfgb", "qeas",   "zsdc",  "tugh", "asx",
};
constexpr std::string_view kVowels = "aeiouy";

bool isVowel(char c) { return kVowels.find(c) != std::string_view::npos; }

// Calls `visit` with each way of mending one slip in `word`, as the word it
// gives: a letter typed once too often, two letters swapped, a neighbouring
// key or another vowel hit, a vowel or a doubled letter left out.
template <class Visit>
void forEachMending(std::string_view word, Visit&& visit) {
    const std::size_t n = word.size();
    char w[Lexicon::kMaxSlipLetters + 1];
    std::copy(word.begin(), word.end(), w);
    const auto as = [&](std::size_t size) { return std::string_view(w, size); };
    for (std::size_t k = 0; k < n; ++k) {
        std::copy(word.begin() + static_cast<std::ptrdiff_t>(k) + 1, word.end(), w + k);
        visit(as(n - 1));
        std::copy(word.begin(), word.end(), w);
        if (k + 1 < n && w[k] != w[k + 1]) {
            std::swap(w[k], w[k + 1]);
            visit(as(n));
            std::swap(w[k], w[k + 1]);
        }
        const char typed = w[k];
        const auto change = [&](char c) {
            if (c == typed) return;
            w[k] = c;
            visit(as(n));
            w[k] = typed;
        };
        for (const char c : kNeighbours[typed - 'a']) change(c);
        if (isVowel(typed))
            for (const char c : kVowels) change(c);
    }
    for (std::size_t k = 0; k <= n; ++k) {
        std::copy(word.begin(), word.begin() + static_cast<std::ptrdiff_t>(k), w);
        std::copy(word.begin() + static_cast<std::ptrdiff_t>(k), word.end(), w + k + 1);
        const auto insert = [&](char c) {
            w[k] = c;
            visit(as(n + 1));
        };
        for (const char c : kVowels) insert(c);
        if (k > 0 && !isVowel(word[k - 1])) insert(word[k - 1]);
    }
}

}  // namespace

std::string Lexicon::slipOf(std::string_view word) const {
    if (word.size() < kMinSlipLetters || word.size() > kMaxSlipLetters ||
        !std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
        return {};
    // All keys first, each starting its cache line, then the lookups: the
    // misses overlap rather than follow one another.
    std::vector<std::uint32_t> keys;
    keys.reserve(32 * word.size());
    forEachMending(word, [&](std::string_view mended) {
        keys.push_back(modelformat::keyOf(features::hashBytes(mended), modelformat::kLexiconPass));
        seen_.prefetch(keys.back());
    });
    std::size_t found = keys.size();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (!seen_.find(keys[i]) || (found < keys.size() && keys[i] == keys[found])) continue;
        if (found < keys.size()) return {};  // two words: no telling which was meant
        found = i;
    }
    std::string meant;
    std::size_t i = 0;
    forEachMending(word, [&](std::string_view mended) {
        if (i++ == found) meant = mended;
    });
    return meant;
}

namespace {

// What people type in chat for a laugh, a groan or a thanks: interjections
// whatever surrounds them, though too rare in edited text for training to
// have learnt them.
constexpr std::string_view kChatInterjections[] = {
    "argh",  "aw",  "aww",  "duh",  "eek",    "ew",  "eww",    "geez", "haha", "hahaha", "hehe", "jeez", "lmao",
    "lmfao", "lol", "meh",  "mhm",  "np",     "omg", "oops",   "ouch", "phew", "pls",    "plz",  "rofl", "thx",
    "ty",    "ugh", "welp", "whoa", "whoops", "woo", "woohoo", "wow",  "yay",  "yikes",  "yuck", "yum",
};

bool chatInterjection(std::string_view normal) {
    return std::find(std::begin(kChatInterjections), std::end(kChatInterjections), normal) !=
           std::end(kChatInterjections);
}

}  // namespace

features::WordInfo Lexicon::describeAsSpelt(std::string_view word) const {
    std::string normal;
    features::WordInfo info = features::describe(word, normal);
    if (const std::uint32_t* tags = seen_.find(modelformat::keyOf(info.norm, modelformat::kLexiconPass))) {
        info.tagsSeen = *tags & modelformat::kTagsSeenMask;
        info.sureTag = static_cast<int>(*tags >> modelformat::kSureTagShift) - 1;
    } else if (readsChat_ && chatInterjection(normal)) {
        info.sureTag = static_cast<int>(Upos::INTJ);
        return info;
    }
    if (info.sureTag < 0) info.dictionary = dictionary_.lookup(normal);
    // The parts of speech the dictionary lists join those seen in training:
    // a word seen a dozen times, always as a noun, may still be a verb ("to
    // dance").
    if (info.tagsSeen != 0) info.tagsSeen |= tagsListed(info.dictionary);
    return info;
}

std::uint32_t Lexicon::tagsListed(std::uint32_t dictionary) {
    const auto bit = [](Upos tag) { return 1u << static_cast<unsigned>(tag); };
    std::uint32_t tags = 0;
    if (dictionary & Dictionary::kCommonNoun) tags |= bit(Upos::NOUN);
    if (dictionary & Dictionary::kCommonVerb) tags |= bit(Upos::VERB);
    if (dictionary & Dictionary::kCommonAdjective) tags |= bit(Upos::ADJ);
    if (dictionary & Dictionary::kCommonAdverb) tags |= bit(Upos::ADV);
    return tags;
}

}  // namespace partsong
