/*
 * Looks a word up by its 32-bit key, then tries every detachment rule whose ending the word has.
 * Each base form a rule yields is looked up too, and its bits, narrowed to the rule's part of
 * speech, are added. The word's own bits are kept whole, and all matching rules count, not only
 * the first.
 */
#include "language/Dictionary.h"

#include <string>

#include "language/Features.h"
#include "language/ModelFormat.h"

namespace partsong {
namespace {

struct Detachment {
    std::string_view ending;
    std::string_view replacement;
    std::uint8_t partOfSpeech;
};

// WordNet's detachment rules, by part of speech.
constexpr Detachment kDetachments[] = {
    {"s", "", Dictionary::kNoun},        {"ses", "s", Dictionary::kNoun},      {"xes", "x", Dictionary::kNoun},
    {"zes", "z", Dictionary::kNoun},     {"ches", "ch", Dictionary::kNoun},    {"shes", "sh", Dictionary::kNoun},
    {"men", "man", Dictionary::kNoun},   {"ies", "y", Dictionary::kNoun},      {"s", "", Dictionary::kVerb},
    {"ies", "y", Dictionary::kVerb},     {"es", "e", Dictionary::kVerb},       {"es", "", Dictionary::kVerb},
    {"ed", "e", Dictionary::kVerb},      {"ed", "", Dictionary::kVerb},        {"ing", "e", Dictionary::kVerb},
    {"ing", "", Dictionary::kVerb},      {"er", "", Dictionary::kAdjective},   {"est", "", Dictionary::kAdjective},
    {"er", "e", Dictionary::kAdjective}, {"est", "e", Dictionary::kAdjective},
};

// A base form found by a rule keeps only the rule's part of speech.
std::uint8_t restrictTo(std::uint8_t bits, std::uint8_t partOfSpeech) {
    // Keeps the plain and common bits of one part. For kVerb (2) the mask is 2 | 32 = 34, so an
    // entry of 0x33 (noun, verb, common noun, common verb) yields 0x22.
    return bits & static_cast<std::uint8_t>(partOfSpeech | partOfSpeech << 4);
}

}  // namespace

std::uint32_t Dictionary::keyOf(std::string_view normalWord) {
    return modelformat::keyOf(features::hashBytes(normalWord), modelformat::kDictionaryPass);
}

void Dictionary::assign(const std::vector<std::uint32_t>& keys, const std::vector<std::uint8_t>& bits) {
    table_.build(keys, bits);
}

std::uint8_t Dictionary::entry(std::string_view normalWord) const {
    const std::uint32_t* bits = table_.find(keyOf(normalWord));
    // An unknown key gives 0; only the low byte of the stored value is kept.
    return bits ? static_cast<std::uint8_t>(*bits) : 0;
}

std::uint32_t Dictionary::lookup(std::string_view word) const {
    std::uint8_t bits = entry(word);
    std::string base;
    for (const Detachment& d : kDetachments) {
        // A word no longer than the ending is skipped, so "s" is never cut to an empty base.
        if (word.size() <= d.ending.size() || !word.ends_with(d.ending)) continue;
        base.assign(word.substr(0, word.size() - d.ending.size()));
        base += d.replacement;
        bits |= restrictTo(entry(base), d.partOfSpeech);
    }
    return bits;
}

}  // namespace partsong
