#pragma once

#include <span>
#include <string>

#include "audio/SoundFiles.h"
#include "render/Render.h"

namespace partsong {

// What the melody's MIDI file holds besides the pitches of melody/ClassPitch.h.
inline constexpr int kMidiWordChannel = 0;        // channel 1 to a musician
inline constexpr int kMidiWordVelocity = 100;     // the bank's sounds are equally loud
inline constexpr int kMidiPercussionChannel = 9;  // channel 10: General MIDI's drums
inline constexpr int kMidiSpaceKey = 42;          // closed hi-hat, the nearest to the bank's tick
inline constexpr int kMidiSpaceVelocity = 32;     // soft

// Writes the melody as a Standard MIDI File (format 1) at `outputPath`: a
// tempo track, a "Words" track with one note per word note on channel 1 at
// its class's pitch, and a "Spaces" track with a soft closed hi-hat on
// channel 10 for every Whitespace note. A note starts where the WAV render
// starts its sound, on frame onsetFrame(k, time) exactly (one tick is one
// frame), and lasts as long as its class's sound, or until the next note of
// the same key starts. A name without a pitch or without a usable sound is a
// rest, as it is silent in the WAV render; an unusable sound is a warning.
// `frames` in the result is where the last note ends.
RenderResult renderMelodyMidi(std::span<const std::string> melody, double time, const SoundLookup& locate,
                              const std::string& outputPath);

}  // namespace partsong
