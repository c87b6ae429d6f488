/*
 * Checks that renderMelodyMidi writes a three-track type 1 MIDI file whose notes start on the same
 * frames as the WAV render and that reads back with the test's own MIDI reader. Word classes sound
 * at their class pitch on the word channel, and Whitespace is a soft hi-hat on the percussion
 * channel. Classes with no sound or no pitch are rests that still take their place. It also checks
 * the error and warning paths, and how a path or a name picks between WAV and MIDI.
 */
#include "render/MelodyMidi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "melody/ClassPitch.h"
#include "render/RenderFormat.h"
#include "support/AudioFixtures.h"
#include "support/MidiReadBack.h"

namespace partsong {
namespace {

using test::MidiNote;
using test::MidiReadBack;
using test::readMidi;
using test::SoundFolder;

// The slider's 32-bit 0.13 widened to double, so the onsets match those the app computes.
constexpr double kDefaultTime = static_cast<double>(0.13f);
constexpr double kFrame = 1.0 / 44100;
// mido adds up the seconds of each delta in floating point.
constexpr double kSumError = 1e-9;

// Frames to seconds at the render rate, e.g. 5733 frames is about 0.13 s.
double seconds(std::int64_t frames) { return static_cast<double>(frames) / 44100.0; }

class MelodyMidi : public testing::Test {
protected:
    MelodyMidi() {
        sounds.add("Noun", std::vector<std::int16_t>(20000, 1000));  // longer than three notes at 0.13 s
        sounds.add("Verb", std::vector<std::int16_t>(500, 1000));
        sounds.add("Determiner", std::vector<std::int16_t>(3000, 1000));
        sounds.add("Whitespace", std::vector<std::int16_t>(220, 1000));
        sounds.add("Unpitched", std::vector<std::int16_t>(100, 1000));  // a sound, but no class's pitch
    }

    // Fails the test on any error or warning but still returns an empty read-back, so the size
    // checks that follow report the failure instead of crashing.
    MidiReadBack write(const std::vector<std::string>& melody, double time) {
        const RenderResult result = renderMelodyMidi(melody, time, sounds.locator(), output);
        EXPECT_TRUE(result.ok()) << result.error;
        EXPECT_TRUE(result.warnings.empty());
        std::optional<MidiReadBack> midi = readMidi(output);
        return midi.value_or(MidiReadBack{});
    }

    SoundFolder sounds;
    std::string output = sounds.dir.file("out.mid");
};

// Channel, key and velocity must match exactly; times only within kSumError.
void expectNote(const MidiNote& actual, int channel, int key, int velocity, double start, double end) {
    EXPECT_EQ(actual.channel, channel);
    EXPECT_EQ(actual.key, key);
    EXPECT_EQ(actual.velocity, velocity);
    EXPECT_NEAR(actual.start, start, kSumError);
    EXPECT_NEAR(actual.end, end, kSumError);
}

TEST_F(MelodyMidi, wordsSoundAtTheirClassPitchAndSpacesAreASoftHiHatWhereTheWavRenderStartsThem) {
    // Noun twice, the first cut where the second starts; the rest as long as
    // their sounds. ParagraphBreak has no sound here and Unpitched no pitch:
    // rests that keep their place.
    const std::vector<std::string> melody = {"Determiner", "Whitespace", "Noun",           "Whitespace", "Verb",
                                             "Noun",       "Unpitched",  "ParagraphBreak", "Whitespace", "Determiner"};
    const MidiReadBack midi = write(melody, kDefaultTime);
    EXPECT_EQ(midi.type, 1);
    EXPECT_EQ(midi.trackNames, (std::vector<std::string>{"partsong", "Words", "Spaces"}));
    // Ten melody entries give eight notes, because ParagraphBreak and Unpitched add none.
    ASSERT_EQ(midi.notes.size(), 8u);
    // The onset of melody entry k in seconds, so indices below are melody positions, not note
    // positions.
    const auto at = [](std::size_t k) { return seconds(onsetFrame(k, kDefaultTime)); };
    const int word = kMidiWordChannel, space = kMidiPercussionChannel;
    expectNote(midi.notes[0], word, 67, 100, at(0), at(0) + 3000 * kFrame);  // G4
    expectNote(midi.notes[1], space, 42, 32, at(1), at(1) + 220 * kFrame);
    // Left alone, this 20000-frame Noun would end at frame 2·5733+20000 = 31466, past the next
    // Noun's onset at 5·5733 = 28665, so it ends at at(5).
    expectNote(midi.notes[2], word, 72, 100, at(2), at(5));  // C5, cut by the next C5
    expectNote(midi.notes[3], space, 42, 32, at(3), at(3) + 220 * kFrame);
    expectNote(midi.notes[4], word, 79, 100, at(4), at(4) + 500 * kFrame);  // G5
    expectNote(midi.notes[5], word, 72, 100, at(5), at(5) + 20000 * kFrame);
    // The ninth entry; the two rests before it leave the gap.
    expectNote(midi.notes[6], space, 42, 32, at(8), at(8) + 220 * kFrame);
    expectNote(midi.notes[7], word, 67, 100, at(9), at(9) + 3000 * kFrame);
}

TEST_F(MelodyMidi, everyNoteStartsOnTheFrameTheWavRenderGivesItAtAnyTime) {
    struct Case {
        double time;
        int ticksPerBeat;  // one tick is one frame
        long tempo;        // microseconds a beat
    };
    // Ticks per beat over 44100 is the tempo in seconds, so one tick is one frame: 22932 ticks,
    // which is four notes of 5733 frames, take 0.52 s, or 520000 µs.
    const Case cases[] = {
        {kDefaultTime, 22932, 520000},  // a beat is four notes: 115.38 BPM
        {0.01, 1764, 40000},
        {0.25, 22050, 500000},                         // four would not fit the header: two
        {static_cast<double>(0.123f), 21609, 490000},  // off the 10 ms steps: exact times, not on the grid
        {2.0, 32634, 740000},                          // slower than any beat the header holds
    };
    std::vector<std::string> melody;
    // Alternating classes give every note a start to compare, even where a note of the same class
    // starts before the last one has ended.
    for (int i = 0; i < 40; ++i) melody.push_back(i % 2 ? "Verb" : "Determiner");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        const MidiReadBack midi = write(melody, c.time);
        EXPECT_EQ(midi.ticksPerBeat, c.ticksPerBeat);
        EXPECT_EQ(midi.tempos, std::vector<long>{c.tempo});
        ASSERT_EQ(midi.notes.size(), melody.size());
        for (std::size_t k = 0; k < melody.size(); ++k)
            EXPECT_NEAR(midi.notes[k].start, seconds(onsetFrame(k, c.time)), kSumError) << k;
    }
    // The whole melody at once: every note on the first frame.
    const MidiReadBack chord = write({"Noun", "Verb", "Determiner"}, 0.0);
    ASSERT_EQ(chord.notes.size(), 3u);
    // With zero time every onset is frame 0, so the times are compared exactly.
    for (const MidiNote& note : chord.notes) EXPECT_EQ(note.start, 0.0);
}

TEST_F(MelodyMidi, anEmptyMelodyIsAFileWithNoNotes) {
    const MidiReadBack midi = write({}, kDefaultTime);
    // The header tracks are written even when there are no notes.
    EXPECT_EQ(midi.trackNames.size(), 3u);
    EXPECT_TRUE(midi.notes.empty());
}

TEST_F(MelodyMidi, anUnusableSoundIsAWarningAndARestAsInTheWavRender) {
    sounds.addBytes("Verb", "not a sound at all");
    // Verb's file is not audio, so both Verbs are rests and only the Noun (C5, 72) sounds.
    const RenderResult result = renderMelodyMidi({{"Verb", "Noun", "Verb"}}, 0.1, sounds.locator(), output);
    ASSERT_TRUE(result.ok()) << result.error;
    ASSERT_EQ(result.warnings.size(), 1u);
    // rfind from position 0 only matches at the start, so this checks the warning's opening words.
    // A single warning covers both Verbs.
    EXPECT_EQ(result.warnings[0].rfind("the sound of Verb, " + sounds.pathOf("Verb") + ", cannot be used", 0), 0u);
    const std::optional<MidiReadBack> midi = readMidi(output);
    ASSERT_TRUE(midi);
    ASSERT_EQ(midi->notes.size(), 1u);
    EXPECT_EQ(midi->notes[0].key, 72);
}

TEST_F(MelodyMidi, whatCannotBeWrittenIsAnErrorAndNoFile) {
    const std::vector<std::string> melody = {"Noun"};
    const std::string missing = sounds.dir.file("missing/out.mid");
    EXPECT_EQ(renderMelodyMidi(melody, 0.1, sounds.locator(), missing).error,
              "cannot write " + missing + ": No such file or directory");
    for (const double time : {-0.1, std::nan("")})
        EXPECT_EQ(renderMelodyMidi(melody, time, sounds.locator(), output).error,
                  "the time between notes must be zero or more seconds");
    // The rejected times leave no output file behind.
    EXPECT_FALSE(std::filesystem::exists(output));
}

TEST(RenderFormat, theExtensionOrTheNameChoosesTheFormat) {
    struct Case {
        const char* path;
        std::optional<RenderFormat> format;
    };
    const Case cases[] = {
        {"a.wav", RenderFormat::wav},       {"a.WAV", RenderFormat::wav},
        {"dir.mid/a", RenderFormat::wav},   {"/dev/stdout", RenderFormat::wav},
        {"a.mid", RenderFormat::midi},      {"a.MIDI", RenderFormat::midi},
        {"x/a.b.midi", RenderFormat::midi}, {"a.mp3", std::nullopt},
        {"a.wav.txt", std::nullopt},        {"a.", std::nullopt},
    };
    // Only the last extension of the final path part counts, in any case. A path with no extension
    // is WAV, and an unknown or empty extension gives no format.
    for (const Case& c : cases) EXPECT_EQ(renderFormatOfPath(c.path), c.format) << c.path;
    EXPECT_EQ(renderFormatNamed("wav"), RenderFormat::wav);
    EXPECT_EQ(renderFormatNamed("midi"), RenderFormat::midi);
    // Names must be exactly "wav" or "midi", in lower case.
    for (const char* name : {"mid", "WAV", "", "mp3"}) EXPECT_EQ(renderFormatNamed(name), std::nullopt) << name;
}

}  // namespace
}  // namespace partsong
