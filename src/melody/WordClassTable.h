#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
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
    std::string_view name;   // as stored and typed: one lower-case word
    std::string_view title;  // as the window's menu shows it
    std::array<Color, kWordClassNames.size()> colors;
};

inline constexpr Palette kStandardPalette{
    "standard",
    "Standard",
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

// Colours that stay apart for every pair of word classes to viewers with
// normal vision and with protanopia, deuteranopia or tritanopia (simulated),
// kept near the standard hues where that costs little, the rare classes
// grey as there, and none close to the black of Whitespace or to the light
// background. Chosen by a search that maximised the smallest CIEDE2000
// distance between two classes under the four visions; the melody tests
// measure it.
inline constexpr Palette kDistinctPalette{
    "distinct",
    "Colour-blind safe",
    {
        Color{252, 4, 15},     // Noun: red
        Color{131, 42, 25},    // Verb: maroon
        Color{43, 74, 95},     // Adjective: slate blue
        Color{117, 145, 176},  // Adverb: grey-blue
        Color{13, 140, 42},    // Pronoun: green
        Color{254, 154, 11},   // Determiner: orange
        Color{166, 133, 109},  // Particle: tan
        Color{147, 110, 254},  // Preposition: lavender
        Color{87, 37, 249},    // Number: violet-blue
        Color{112, 99, 79},    // Conjunction: taupe
        Color{160, 36, 151},   // Interjection: magenta
        Color{73, 72, 69},     // Classifier: dark grey
        Color{104, 106, 109},  // Idiom: grey
        Color{141, 137, 139},  // OtherWord: light grey
        colors::black,         // Whitespace
    },
};

// The palettes to choose from; the first is the default.
inline constexpr std::array<const Palette*, 2> kPalettes{&kStandardPalette, &kDistinctPalette};

// The palette called `name` (exact, case-sensitive), or null.
const Palette* findPalette(std::string_view name);
// The palettes' names in their order, separated by ", ": for messages.
std::string paletteNames();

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
