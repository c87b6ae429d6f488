// The committed sound bank, checked against what the app and the README
// promise of it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "melody/ClassPitch.h"
#include "melody/WordClassTable.h"
#include "render/Render.h"
#include "support/AudioFixtures.h"

namespace partsong {
namespace {

std::vector<std::string> classesWithSounds() {
    std::vector<std::string> names;
    for (std::string_view name : kWordClassNames) names.emplace_back(name);
    names.emplace_back("ParagraphBreak");
    return names;
}

// RMS from the onset to the last sample within 20 dB of the peak, in dBFS.
double soundingRmsDb(const std::vector<std::int16_t>& s) {
    int peak = 0;
    for (std::int16_t x : s) peak = std::max(peak, std::abs(int(x)));
    std::size_t end = 0;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (std::abs(int(s[i])) >= peak / 10.0) end = i + 1;
    double energy = 0;
    for (std::size_t i = 0; i < end; ++i) energy += double(s[i]) * s[i];
    return 20.0 * std::log10(std::sqrt(energy / double(end)) / 32767.0);
}

// The MIDI note, from C3 to C7, with the most energy in 0.1 s after the onset.
int strongestNote(const std::vector<std::int16_t>& s) {
    int best = 0;
    double bestPower = -1;
    const std::size_t n = std::min<std::size_t>(s.size(), 4410);
    for (int midi = 48; midi <= 96; ++midi) {
        // Goertzel filter at the note's frequency.
        const double w = 2 * std::numbers::pi * 440.0 * std::pow(2.0, (midi - 69) / 12.0) / 44100.0;
        double a = 0, b = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const double next = s[i] + 2 * std::cos(w) * a - b;
            b = a;
            a = next;
        }
        const double power = a * a + b * b - 2 * std::cos(w) * a * b;
        if (power > bestPower) bestPower = power, best = midi;
    }
    return best;
}

TEST(SoundBank, everyClassHasAShortCleanSoundAtTheCommonLoudness) {
    std::uintmax_t totalBytes = 0;
    for (const std::string& name : classesWithSounds()) {
        SCOPED_TRACE(name);
        const std::optional<std::string> path = bundledSounds()(name);
        ASSERT_TRUE(path) << "no sound file";
        totalBytes += std::filesystem::file_size(*path);
        const auto wav = test::readWav(*path);
        ASSERT_TRUE(wav);
        EXPECT_EQ(wav->spec.format, AUDIO_S16LSB);
        EXPECT_EQ(wav->spec.freq, 44100);
        ASSERT_EQ(wav->spec.channels, 1);
        const std::vector<std::int16_t>& s = wav->samples;
        ASSERT_FALSE(s.empty());
        EXPECT_LT(double(s.size()) / 44100.0, 0.6);
        // Starts and stops at rest, so neither end clicks.
        EXPECT_LT(std::abs(s.front()), 64);
        EXPECT_EQ(s.back(), 0);
        const auto [low, high] = std::minmax_element(s.begin(), s.end());
        EXPECT_LT(std::max(-int(*low), int(*high)), 32767 / 2) << "leave room for notes that overlap";
        EXPECT_NEAR(soundingRmsDb(s), -20.0, 0.1);
    }
    EXPECT_LT(totalBytes, 2u * 1024 * 1024);
}

TEST(SoundBank, wordsAreDistinctNotesOfTheCMajorPentatonicScale) {
    std::set<int> notes;
    for (const std::string& name : classesWithSounds()) {
        if (name == "Whitespace") continue;  // a tick, not a note
        SCOPED_TRACE(name);
        const auto wav = test::readWav(*bundledSounds()(name));
        ASSERT_TRUE(wav);
        const int note = strongestNote(wav->samples);
        EXPECT_TRUE(std::set<int>({0, 2, 4, 7, 9}).contains(note % 12)) << "MIDI note " << note;
        EXPECT_TRUE(notes.insert(note).second) << "MIDI note " << note << " is taken";
        EXPECT_EQ(note, pitchOf(name)) << "the pitch a MIDI export gives the class";
    }
}

}  // namespace
}  // namespace partsong
