#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "melody/Color.h"

namespace partsong {

struct WordClass {
    std::string_view name;  // a lexical-class name, spelled as the tagger reports it
    Color color;
};

// Every word class that has a colour of its own. Any other name the tagger
// reports, such as "ParagraphBreak", has none: the note row draws it black.
inline constexpr std::array<WordClass, 15> kWordClasses{{
    {"Noun", colors::systemRed},
    {"Verb", colors::systemPink},
    {"Adjective", colors::systemBlue},
    {"Adverb", colors::systemTeal},
    {"Pronoun", colors::systemGreen},
    {"Determiner", colors::systemOrange},
    {"Particle", colors::systemYellow},
    {"Preposition", colors::systemPurple},
    {"Number", colors::systemIndigo},
    {"Conjunction", colors::brown},
    {"Interjection", colors::magenta},
    {"Classifier", colors::darkGray},
    {"Idiom", colors::gray},
    {"OtherWord", colors::lightGray},
    {"Whitespace", colors::black},
}};

// The fixed map from class name to colour that the controller holds.
class WordClassTable {
public:
    // Exact, case-sensitive: "noun" is not "Noun".
    std::optional<Color> lookup(std::string_view className) const;
};

}  // namespace partsong
