/*
 * Mixes a melody of class names into a WAV file in two passes over fixed-size blocks. MelodyMix
 * loads each distinct name's sound once, keeps one Note per audible note and tracks the file's
 * length and the longest sound. forEachBlock zeroes a block and has addTo sum every note that
 * overlaps it. unclippedGain makes the first pass to find the peak, and renderMelody makes the
 * second, scaling by that gain and writing through WavWriter, after melodyTimingProblem has ruled
 * out onsets that could overflow.
 */
#include "render/Render.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unordered_map>

#include "base/Resources.h"
#include "platform/sdl/SoundFile.h"

namespace partsong {
namespace {

using Samples = std::vector<std::int16_t>;

// Mixing goes block by block, so memory stays bounded by the sounds and one
// block however long the melody is.
constexpr std::size_t kBlockFrames = std::size_t{1} << 14;

// Far beyond what a WAV or MIDI file holds.
constexpr double kMaxFrames = 1e12;

// One audible note: its first frame, and a pointer into the sound map of the MelodyMix that holds
// it.
struct Note {
    std::int64_t onset;
    const Samples* sound;
};

class MelodyMix {
public:
    // A silent note adds no Note but still stretches frames_ to its onset. For example, with time
    // 0.5 s, the third note starts at frame 44100, so the file lasts at least 44100 frames even if
    // that note is silent.
    MelodyMix(std::span<const std::string> melody, double time, const SoundLookup& locate,
              std::vector<std::string>& warnings) {
        for (std::size_t k = 0; k < melody.size(); ++k) {
            // The entry is added empty only the first time a name is seen, so each distinct name
            // is loaded, and warned about, once.
            auto [entry, added] = sounds_.try_emplace(melody[k]);
            if (added) entry->second = load(melody[k], locate, warnings);
            const std::int64_t onset = onsetFrame(k, time);
            frames_ = std::max(frames_, onset);
            const std::optional<Samples>& sound = entry->second;
            // A missing, unusable or empty sound is a rest.
            if (!sound || sound->empty()) continue;
            const auto length = static_cast<std::int64_t>(sound->size());
            notes_.push_back({onset, &*sound});
            frames_ = std::max(frames_, onset + length);
            longest_ = std::max(longest_, length);
        }
    }

    std::uint64_t frames() const { return static_cast<std::uint64_t>(frames_); }

    // Adds every note that sounds within [first, first + block.size()).
    void addTo(std::int64_t first, std::span<std::int64_t> block) const {
        const auto end = first + static_cast<std::int64_t>(block.size());
        const auto byOnset = [](const Note& note, std::int64_t frame) { return note.onset < frame; };
        // Onsets grow with k, and no note lasts longer than `longest_`.
        const auto from = std::lower_bound(notes_.begin(), notes_.end(), first - longest_ + 1, byOnset);
        const auto to = std::lower_bound(from, notes_.end(), end, byOnset);
        for (auto note = from; note != to; ++note) {
            // Only the part of the note inside the block is added. A note that has already ended
            // gives stop <= start, so the loop does not run. The sums are 64-bit, so overlaps
            // cannot overflow them.
            const std::int64_t start = std::max(note->onset, first);
            const std::int64_t stop = std::min(note->onset + static_cast<std::int64_t>(note->sound->size()), end);
            const std::int16_t* in = note->sound->data() + (start - note->onset);
            std::int64_t* out = block.data() + (start - first);
            for (std::int64_t i = 0; i < stop - start; ++i) out[i] += in[i];
        }
    }

private:
    static std::optional<Samples> load(const std::string& name, const SoundLookup& locate,
                                       std::vector<std::string>& warnings) {
        const std::optional<std::string> path = locate(name);
        if (!path) return std::nullopt;
        DecodedSound sound = loadSound(*path, kRenderFormat);
        if (!sound.ok()) {
            warnings.push_back("the sound of " + name + ", " + *path + ", cannot be used (" + sound.error +
                               "); its notes are silent");
            return std::nullopt;
        }
        return std::move(sound.samples);
    }

    // Node-based, so the notes' pointers into it stay valid.
    std::unordered_map<std::string, std::optional<Samples>> sounds_;
    std::vector<Note> notes_;
    std::int64_t longest_ = 0;
    std::int64_t frames_ = 0;
};

// The last block is shorter: 20000 frames give blocks of 16384 and 3616, and zero frames give no
// call. The one buffer is reused, so each part is zeroed before it is mixed.
template <class Visit>
void forEachBlock(const MelodyMix& mix, Visit visit) {
    std::vector<std::int64_t> block(kBlockFrames);
    for (std::uint64_t first = 0; first < mix.frames(); first += kBlockFrames) {
        const std::span<std::int64_t> part(block.data(), std::min<std::uint64_t>(kBlockFrames, mix.frames() - first));
        std::fill(part.begin(), part.end(), 0);
        mix.addTo(static_cast<std::int64_t>(first), part);
        visit(std::span<const std::int64_t>(part));
    }
}

// The gain must be known before any sample is written, so this pass mixes the whole melody once
// only to find its extremes.
double unclippedGain(const MelodyMix& mix) {
    std::int64_t high = 0, low = 0;
    forEachBlock(mix, [&](std::span<const std::int64_t> block) {
        const auto [min, max] = std::minmax_element(block.begin(), block.end());
        high = std::max(high, *max);
        low = std::min(low, *min);
    });
    if (high <= 32767 && low >= -32768) return 1.0;
    // Scales by the larger magnitude. For example, a peak of 40000 gives 32767 / 40000, about
    // 0.819.
    return 32767.0 / static_cast<double>(std::max(high, -low));
}

}  // namespace

// For example, k 3 at 0.13 s gives round(3 × 0.13 × 44100) = 17199.
std::int64_t onsetFrame(std::size_t k, double time) {
    return std::llround(static_cast<double>(k) * time * kRenderFormat.rate);
}

std::string melodyTimingProblem(std::size_t notes, double time, std::string_view fileKind) {
    // This also rejects NaN and infinities.
    if (!std::isfinite(time) || time < 0) return "the time between notes must be zero or more seconds";
    // Only the last onset, of note notes - 1, needs checking because onsets grow with k. No notes
    // means no onset.
    if (notes > 0 && static_cast<double>(notes - 1) * time * kRenderFormat.rate > kMaxFrames)
        return "the melody is too long for a " + std::string(fileKind) + " file";
    return {};
}

RenderResult renderMelody(std::span<const std::string> melody, double time, const SoundLookup& locate,
                          const std::string& outputPath) {
    RenderResult result;
    result.error = melodyTimingProblem(melody.size(), time, "WAV");
    if (!result.ok()) return result;
    // The mix is built first, because the writer needs the frame count when it is opened.
    const MelodyMix mix(melody, time, locate, result.warnings);

    WavWriter writer(outputPath, kRenderFormat, mix.frames());
    if (!writer.ok()) {
        result.error = writer.error();
        return result;
    }
    const double gain = unclippedGain(mix);
    std::vector<std::int16_t> samples(kBlockFrames);
    forEachBlock(mix, [&](std::span<const std::int64_t> block) {
        for (std::size_t i = 0; i < block.size(); ++i)
            samples[i] = static_cast<std::int16_t>(gain == 1.0 ? block[i] : std::llround(double(block[i]) * gain));
        writer.write(std::span<const std::int16_t>(samples.data(), block.size()));
    });
    if (!writer.close()) {
        result.error = writer.error();
        // Half a file would pass for a shorter melody. Special files such as
        // /dev/full are left alone.
        std::error_code error;
        // The error code keeps a failed check or removal from throwing.
        if (std::filesystem::is_regular_file(outputPath, error)) std::filesystem::remove(outputPath, error);
        return result;
    }
    // frames and gain are set only once the file is complete.
    result.frames = mix.frames();
    result.gain = gain;
    return result;
}

}  // namespace partsong
