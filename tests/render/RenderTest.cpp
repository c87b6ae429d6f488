#include "render/Render.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "support/AudioFixtures.h"

namespace partsong {
namespace {

using test::ramp;
using test::readWav;
using test::SoundFolder;

constexpr double kDefaultTime = static_cast<double>(0.13f);

struct Rendered {
    RenderResult result;
    std::vector<std::int16_t> samples;
};

Rendered render(const SoundFolder& sounds, const std::vector<std::string>& melody, double time) {
    const std::string out = sounds.dir.file("out.wav");
    Rendered r{renderMelody(melody, time, sounds.locator(), out), {}};
    if (!r.result.ok()) return r;
    if (auto wav = readWav(out)) {
        EXPECT_EQ(wav->spec.format, AUDIO_S16LSB);
        EXPECT_EQ(wav->spec.channels, 1);
        EXPECT_EQ(wav->spec.freq, 44100);
        r.samples = std::move(wav->samples);
    }
    EXPECT_EQ(r.samples.size(), r.result.frames);
    return r;
}

// What the file must hold when `notes` (onset, samples) do not overlap.
std::vector<std::int16_t> laidOut(std::size_t frames,
                                  const std::vector<std::pair<std::size_t, std::vector<std::int16_t>>>& notes) {
    std::vector<std::int16_t> out(frames, 0);
    for (const auto& [onset, samples] : notes)
        for (std::size_t i = 0; i < samples.size(); ++i) out.at(onset + i) = samples[i];
    return out;
}

TEST(Render, eachNoteStartsAtItsOnsetRoundedToTheNearestFrame) {
    struct Case {
        const char* label;
        double time;
        std::vector<std::size_t> onsets;  // of notes 0..3
    };
    const Case cases[] = {
        // 0.13 as the slider's 32-bit float: 5732.9998 frames apart.
        {"default tempo", kDefaultTime, {0, 5733, 11466, 17199}},
        {"fastest", 0.01, {0, 441, 882, 1323}},
        {"slowest", 0.25, {0, 11025, 22050, 33075}},
        // 542.43 frames apart: the third onset, 1084.86, rounds up.
        {"between frames", 0.0123, {0, 542, 1085, 1627}},
    };
    SoundFolder sounds;
    sounds.add("Noun", ramp(100, 10));
    sounds.add("Verb", ramp(200, 10));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Rendered r = render(sounds, {"Noun", "Verb", "Noun", "Verb"}, c.time);
        ASSERT_TRUE(r.result.ok()) << r.result.error;
        EXPECT_EQ(r.result.gain, 1.0);
        EXPECT_EQ(r.samples, laidOut(c.onsets[3] + 10, {{c.onsets[0], ramp(100, 10)},
                                                        {c.onsets[1], ramp(200, 10)},
                                                        {c.onsets[2], ramp(100, 10)},
                                                        {c.onsets[3], ramp(200, 10)}}));
    }
}

TEST(Render, overlappingNotesAddUpSampleBySample) {
    SoundFolder sounds;
    sounds.add("Noun", std::vector<std::int16_t>(1000, 1000));
    sounds.add("Verb", ramp(-500, 600));
    // At 0.01 s the notes start 441 frames apart, so a 1000-frame note rings
    // under the next two; a repeat of a class overlaps its own earlier note.
    const Rendered r = render(sounds, {"Noun", "Noun", "Verb", "Noun"}, 0.01);
    ASSERT_TRUE(r.result.ok()) << r.result.error;
    ASSERT_EQ(r.samples.size(), 1323u + 1000u);
    std::vector<int> expected(r.samples.size(), 0);
    for (std::size_t i = 0; i < 1000; ++i) expected[i] += 1000, expected[441 + i] += 1000, expected[1323 + i] += 1000;
    for (std::size_t i = 0; i < 600; ++i) expected[882 + i] += -500 + static_cast<int>(i);
    for (std::size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(r.samples[i], expected[i]) << "frame " << i;
    EXPECT_EQ(r.samples[900], 1000 + 1000 + (-500 + 18));  // three notes at once
}

TEST(Render, aMixBeyondSixteenBitsIsScaledDownWholeInsteadOfClipped) {
    struct Case {
        const char* label;
        std::int16_t level;  // of each of the two notes that start together
        double gain;
    };
    const Case cases[] = {
        {"just fits above", 16383, 1.0},   // 32766
        {"just fits below", -16384, 1.0},  // -32768
        {"over above", 20000, 32767.0 / 40000},
        {"over below", -20000, 32767.0 / 40000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SoundFolder sounds;
        // A loud pair at the start and a quieter note of the other sign: the
        // scale applies to the whole file, the quieter note included.
        const std::int16_t quiet = c.level > 0 ? -1000 : 1000;
        sounds.add("Noun", std::vector<std::int16_t>(100, c.level));
        sounds.add("Verb", std::vector<std::int16_t>(100, c.level));
        sounds.add("Pronoun", std::vector<std::int16_t>(10, quiet));
        const Rendered r = render(sounds, {"Noun", "Verb", "Pronoun"}, 0.0);
        ASSERT_TRUE(r.result.ok()) << r.result.error;
        EXPECT_DOUBLE_EQ(r.result.gain, c.gain);
        ASSERT_EQ(r.samples.size(), 100u);
        const long sum = 2L * c.level;
        EXPECT_EQ(r.samples[50], std::lround(static_cast<double>(sum) * c.gain));
        EXPECT_EQ(r.samples[5], std::lround(static_cast<double>(sum + quiet) * c.gain));
        if (c.gain < 1.0) {
            EXPECT_EQ(std::abs(r.samples[50]), 32767);
        }
    }
}

TEST(Render, unusableSoundsAreSilentNotesThatKeepTheirPlace) {
    const auto wavBytes = [](const std::vector<std::int16_t>& samples, WavFormat format) {
        SoundFolder scratch;
        scratch.add("Whole", samples, format);
        std::ifstream in(scratch.pathOf("Whole"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // A well-formed 1000-frame file cut short after ten frames.
    std::string header = wavBytes(std::vector<std::int16_t>(1000, 7), kRenderFormat);
    header.resize(44 + 20);
    struct Case {
        const char* label;
        std::optional<std::string> bytes;  // nothing: no file at all
        bool warned;
    };
    const Case cases[] = {
        {"missing", std::nullopt, false},
        {"empty", std::string(), true},
        {"truncated", header, true},
        {"header only", header.substr(0, 36), true},
        {"not audio", std::string("Noun, Verb, Adjective: a list of classes, not a sound.\n"), true},
        // Well-formed, with an empty data chunk: nothing to hear, nothing wrong.
        {"no frames", wavBytes({}, kRenderFormat), false},
        {"no frames to convert", wavBytes({}, WavFormat{22050, 2}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SoundFolder sounds;
        sounds.add("Noun", ramp(100, 10));
        if (c.bytes) sounds.addBytes("Verb", *c.bytes);
        const Rendered r = render(sounds, {"Noun", "Verb", "Noun", "Verb", "Verb"}, 0.01);
        ASSERT_TRUE(r.result.ok()) << r.result.error;
        // The last note is silent but still takes its place: the file runs to its onset.
        EXPECT_EQ(r.samples, laidOut(4 * 441, {{0, ramp(100, 10)}, {882, ramp(100, 10)}}));
        if (c.warned) {
            ASSERT_EQ(r.result.warnings.size(), 1u) << "one line per class, however often it plays";
            EXPECT_NE(r.result.warnings[0].find("Verb"), std::string::npos) << r.result.warnings[0];
            EXPECT_NE(r.result.warnings[0].find(sounds.pathOf("Verb")), std::string::npos) << r.result.warnings[0];
        } else {
            EXPECT_TRUE(r.result.warnings.empty());
        }
    }
}

TEST(Render, otherFormatsAreConvertedToMonoAt44100) {
    SoundFolder sounds;
    // A tenth of a second of stereo at 22.05 kHz, left and right alike.
    sounds.add("Noun", std::vector<std::int16_t>(2 * 2205, 8000), WavFormat{22050, 2});
    const Rendered r = render(sounds, {"Noun"}, kDefaultTime);
    ASSERT_TRUE(r.result.ok()) << r.result.error;
    EXPECT_TRUE(r.result.warnings.empty());
    EXPECT_NEAR(static_cast<double>(r.samples.size()), 4410.0, 64.0);
    ASSERT_GT(r.samples.size(), 2205u);
    EXPECT_NEAR(r.samples[2205], 8000, 80);
}

TEST(Render, anEmptyMelodyIsAnEmptyFile) {
    SoundFolder sounds;
    const Rendered r = render(sounds, {}, kDefaultTime);
    ASSERT_TRUE(r.result.ok()) << r.result.error;
    EXPECT_EQ(r.result.frames, 0u);
    EXPECT_EQ(std::filesystem::file_size(sounds.dir.file("out.wav")), 44u);
}

TEST(Render, tenThousandNotesAtTheFastestTempoRenderInFull) {
    SoundFolder sounds;
    sounds.add("Noun", ramp(1, 1000));
    sounds.add("Whitespace", ramp(-3000, 20));
    std::vector<std::string> melody;
    for (int k = 0; k < 10000; ++k) melody.push_back(k % 2 ? "Whitespace" : "Noun");
    melody.back() = "Noun";
    const Rendered r = render(sounds, melody, 0.01);
    ASSERT_TRUE(r.result.ok()) << r.result.error;
    ASSERT_EQ(r.samples.size(), 9999u * 441u + 1000u);
    // Nouns are the even notes and ring 1000 frames, over the next two onsets;
    // a Whitespace lasts 20 frames. The last note is a Noun.
    EXPECT_EQ(r.samples[9997u * 441u + 5u], (-3000 + 5) + (1 + 446));  // Whitespace over the Noun before
    EXPECT_EQ(r.samples[9998u * 441u + 5u], (1 + 5) + (1 + 887));      // Noun over the Noun two before
    EXPECT_EQ(r.samples[9999u * 441u + 200u], (1 + 200) + (1 + 641));
    EXPECT_EQ(r.samples.back(), 1000);  // the last Noun rings out alone
}

TEST(Render, whatCannotBeWrittenIsAnErrorAndLeavesNoFile) {
    SoundFolder sounds;
    sounds.add("Noun", ramp(1, 10));
    const std::string missingFolder = sounds.dir.file("no-such-folder/out.wav");
    struct Case {
        const char* label;
        std::string path;
        double time;
        const char* says;
    };
    const Case cases[] = {
        {"folder missing", missingFolder, kDefaultTime, "cannot write"},
        {"path is a folder", sounds.dir.file(""), kDefaultTime, "cannot write"},
        {"longer than a WAV file holds", sounds.dir.file("long.wav"), 60000.0, "too long"},
        {"negative time", sounds.dir.file("neg.wav"), -0.1, "time"},
        {"time not a number", sounds.dir.file("nan.wav"), std::nan(""), "time"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const RenderResult result =
            renderMelody(std::vector<std::string>{"Noun", "Noun"}, c.time, sounds.locator(), c.path);
        EXPECT_FALSE(result.ok());
        EXPECT_NE(result.error.find(c.says), std::string::npos) << result.error;
        if (c.path != sounds.dir.file("")) {
            EXPECT_FALSE(std::filesystem::exists(c.path));
        }
    }
    if (access("/dev/full", W_OK) == 0) {
        const RenderResult full = renderMelody(std::vector<std::string>{"Noun"}, 0.1, sounds.locator(), "/dev/full");
        EXPECT_NE(full.error.find("cannot write"), std::string::npos) << full.error;
        EXPECT_TRUE(std::filesystem::exists("/dev/full"));
    }
}

}  // namespace
}  // namespace partsong
