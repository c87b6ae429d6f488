#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "audio/SoundFiles.h"
#include "audio/WavWriter.h"

namespace partsong {

// What a render writes: 16-bit PCM, mono (the bank is mono), 44.1 kHz.
inline constexpr WavFormat kRenderFormat{44100, 1};

// The frame where note k starts: round(k × time × rate), `time` in seconds.
std::int64_t onsetFrame(std::size_t k, double time);

// Why `notes` notes `time` seconds apart cannot be written as a `fileKind`
// file ("WAV", "MIDI"), or empty when they can: checked before any frame is
// computed, so that an absurd time cannot overflow.
std::string melodyTimingProblem(std::size_t notes, double time, std::string_view fileKind);

struct RenderResult {
    std::string error;                  // why no file was written; empty on success
    std::vector<std::string> warnings;  // one per sound file that could not be used
    std::uint64_t frames = 0;           // written
    double gain = 1.0;                  // below 1 when the mix was scaled down to keep it unclipped
    bool ok() const { return error.empty(); }
};

// Mixes the melody into a WAV file at `outputPath`: note k is the whole of
// its class's sound, starting at onsetFrame(k, time); overlapping notes add
// up. A name without a sound, or whose file cannot be used, is a silent note
// that still keeps its place in time. The file lasts until the last sound
// ends, or until the last onset if that is later.
//
// Clipping: when the sum exceeds the 16-bit range anywhere, the whole mix is
// scaled down by one factor (reported as `gain`) instead of saturating, so
// the waveform keeps its shape; otherwise the samples are the exact sums.
RenderResult renderMelody(std::span<const std::string> melody, double time, const SoundLookup& locate,
                          const std::string& outputPath);

}  // namespace partsong
