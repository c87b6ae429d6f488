#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace partsong {

// The pitch of a class's sound as a MIDI key (60 is middle C, C4). The sound
// bank is synthesised at these pitches, all on the C major pentatonic scale
// so that any sequence of them is consonant: content words in the middle
// octave, function words around them, a line break low. Whitespace has none:
// its sound is a tick of noise.
struct ClassPitch {
    std::string_view name;
    int key;
};

inline constexpr std::array<ClassPitch, 15> kClassPitches{{
    {"Noun", 72},            // C5
    {"Verb", 79},            // G5
    {"Adjective", 76},       // E5
    {"Adverb", 81},          // A5
    {"Pronoun", 74},         // D5
    {"Determiner", 67},      // G4
    {"Particle", 86},        // D6
    {"Preposition", 69},     // A4
    {"Number", 84},          // C6
    {"Conjunction", 64},     // E4
    {"Interjection", 88},    // E6
    {"Classifier", 62},      // D4
    {"Idiom", 91},           // G6
    {"OtherWord", 60},       // C4
    {"ParagraphBreak", 48},  // C3
}};

// The key of `className`'s sound; nullopt for Whitespace and for any name
// without a pitched sound. Exact, case-sensitive.
constexpr std::optional<int> pitchOf(std::string_view className) {
    for (const ClassPitch& pitch : kClassPitches)
        if (pitch.name == className) return pitch.key;
    return std::nullopt;
}

// "C4" for 60, "A#4" for 70.
inline std::string noteName(int key) {
    static constexpr std::array<const char*, 12> kNames{"C",  "C#", "D",  "D#", "E",  "F",
                                                        "F#", "G",  "G#", "A",  "A#", "B"};
    return std::string(kNames[static_cast<std::size_t>(key % 12)]) + std::to_string(key / 12 - 1);
}

}  // namespace partsong
