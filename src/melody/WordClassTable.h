#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "melody/Color.h"

namespace partsong {

// Every word class that has a colour and a sound of its own, spelled as the
// tagger reports it. Any other name, such as "ParagraphBreak", has no colour:
// the note row draws it black.
inline constexpr std::array<std::string_view, 15> kWordClassNames{
    "Noun",   "Verb",        "Adjective",    "Adverb",     "Pronoun", "Determiner", "Particle",   "Preposition",
    "Number", "Conjunction", "Interjection", "Classifier", "Idiom",   "OtherWord",  "Whitespace",
};

// The colours of the word classes, in the order of kWordClassNames. Another
// palette is one more of these and its place in kPalettes.
struct Palette {
    std::string_view name;  // as the user picks it
    std::array<Color, kWordClassNames.size()> colors;
};

inline constexpr Palette kStandardPalette{
    "standard",
    {
        colors::systemRed,     // Noun
        colors::systemPink,    // Verb
        colors::systemBlue,    // Adjective
        colors::systemTeal,    // Adverb
        colors::systemGreen,   // Pronoun
        colors::systemOrange,  // Determiner
        colors::systemYellow,  // Particle
        colors::systemPurple,  // Preposition
        colors::systemIndigo,  // Number
        colors::brown,         // Conjunction
        colors::magenta,       // Interjection
        colors::darkGray,      // Classifier
        colors::gray,          // Idiom
        colors::lightGray,     // OtherWord
        colors::black,         // Whitespace
    },
};

// The palettes to choose from; the first is the default.
inline constexpr std::array<const Palette*, 1> kPalettes{&kStandardPalette};

// The map from class name to colour in one palette.
class WordClassTable {
public:
    explicit WordClassTable(const Palette& palette = kStandardPalette) : palette_(&palette) {}

    // Exact, case-sensitive: "noun" is not "Noun".
    std::optional<Color> lookup(std::string_view className) const;
    const Palette& palette() const { return *palette_; }

private:
    const Palette* palette_;
};

}  // namespace partsong
