/*
 * Builds a map from normal form to Dictionary part-of-speech bits from a WordNet folder. It reads
 * the four index files first, then the exception lists, which give each irregular form the bits of
 * its base. Each part has a low bit, and that bit moved four places up as a "common" bit, set when
 * the index line reports tagged senses.
 */
#include "WordNet.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "language/Dictionary.h"
#include "language/Features.h"

namespace partsong {
namespace {

struct PartOfSpeech {
    const char* name;
    std::uint8_t bit;
};
constexpr PartOfSpeech kParts[] = {
    {"noun", Dictionary::kNoun},
    {"verb", Dictionary::kVerb},
    {"adj", Dictionary::kAdjective},
    {"adv", Dictionary::kAdverb},
};

std::uint8_t common(std::uint8_t bit) { return static_cast<std::uint8_t>(bit << 4); }

}  // namespace

std::map<std::string, std::uint8_t> readWordNet(const std::string& folder) {
    std::map<std::string, std::uint8_t> entries;
    for (const PartOfSpeech& part : kParts) {
        const std::string path = folder + "/index." + part.name;
        std::ifstream in(path);
        if (!in) throw std::runtime_error("cannot read " + path);
        std::string line;
        while (std::getline(in, line)) {
            // Lines starting with a space are the header, which is skipped.
            if (line.empty() || line[0] == ' ') continue;  // licence header
            std::istringstream fields(line);
            std::string lemma, pos;
            int synsets = 0, pointers = 0;
            // Index fields come in order: lemma, part of speech, synset count, pointer count, then
            // that many pointer symbols, then sense count and tagged-sense count.
            fields >> lemma >> pos >> synsets >> pointers;
            // Multiword lemmas contain '_' and are skipped.
            if (lemma.find('_') != std::string::npos) continue;
            std::string skip;
            for (int p = 0; p < pointers; ++p) fields >> skip;
            int senses = 0, taggedSenses = 0;
            fields >> senses >> taggedSenses;
            std::uint8_t& bits = entries[features::normalForm(lemma)];
            bits |= part.bit;
            if (taggedSenses > 0) bits |= common(part.bit);
        }
    }
    // Irregular forms take the bits of their base forms in that part of speech.
    for (const PartOfSpeech& part : kParts) {
        // A missing .exc file reads as empty rather than throwing, unlike the index files.
        std::ifstream in(folder + "/" + part.name + ".exc");
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string form, base;
            fields >> form >> base;
            if (form.empty() || base.empty() || form.find('_') != std::string::npos) continue;
            const auto it = entries.find(features::normalForm(base));
            // A base not yet in the map lends no common bit.
            const std::uint8_t baseBits = it == entries.end() ? 0 : it->second;
            // The form always gets the part's bit, and gets its common bit only when the base is
            // common in that same part.
            entries[features::normalForm(form)] |= static_cast<std::uint8_t>(part.bit | (baseBits & common(part.bit)));
        }
    }
    return entries;
}

}  // namespace partsong
