#include "render/MelodyMidi.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

#include "audio/MidiWriter.h"
#include "melody/ClassPitch.h"
#include "platform/sdl/SoundFile.h"

namespace partsong {
namespace {

// Timing. One tick is one frame of the WAV render, 1/44100 s, so every note
// starts on the very frame onsetFrame() gives it and lasts exactly as many
// frames as its sound. That holds whenever a quarter note of n x 441 ticks
// lasts n x 10000 us, n from 1 to 74 (the header's ticks are 15 bits).
//
// n is the quarter's length in hundredths of a second, chosen as four notes
// (each note a sixteenth), or two or one when four would be longer than 74.
// With `time` on the slider's steps of 10 ms, a quarter is then exactly that
// many notes and the melody sits on a sequencer's grid; other times are as
// exact, off the grid. The default 0.13 s gives 22932 ticks a quarter at
// 520000 us (115.38 BPM).
constexpr int kTicksPerTenMilliseconds = 441;
constexpr std::uint32_t kMicrosecondsPerTenMilliseconds = 10000;
constexpr int kMaxTenMillisecondsPerQuarter = kMaxTicksPerQuarter / kTicksPerTenMilliseconds;  // 74

int tenMillisecondsPerQuarter(double time) {
    for (const int notesPerQuarter : {4, 2, 1}) {
        const double n = std::round(100.0 * time * notesPerQuarter);
        if (n <= kMaxTenMillisecondsPerQuarter) return std::max(1, static_cast<int>(n));
    }
    return kMaxTenMillisecondsPerQuarter;  // a slow melody: exact times, off the grid
}

struct Note {
    std::uint64_t onset;
    std::uint64_t length;
    int channel;
    int key;
    int velocity;
};

// The frames of `name`'s sound; nullopt when it has none that can be used.
std::optional<std::uint64_t> soundLength(const std::string& name, const SoundLookup& locate,
                                         std::vector<std::string>& warnings) {
    const std::optional<std::string> path = locate(name);
    if (!path) return std::nullopt;
    const DecodedSound sound = loadSound(*path, kRenderFormat);
    if (!sound.ok()) {
        warnings.push_back("the sound of " + name + ", " + *path + ", cannot be used (" + sound.error +
                           "); its notes are silent");
        return std::nullopt;
    }
    if (sound.samples.empty()) return std::nullopt;
    return sound.samples.size();
}

std::vector<Note> melodyNotes(std::span<const std::string> melody, double time, const SoundLookup& locate,
                              std::vector<std::string>& warnings) {
    std::unordered_map<std::string, std::optional<std::uint64_t>> lengths;
    std::vector<Note> notes;
    for (std::size_t k = 0; k < melody.size(); ++k) {
        const std::string& name = melody[k];
        const bool space = name == "Whitespace";
        const std::optional<int> key = space ? std::optional<int>(kMidiSpaceKey) : pitchOf(name);
        if (!key) continue;
        auto [entry, added] = lengths.try_emplace(name);
        if (added) entry->second = soundLength(name, locate, warnings);
        if (!entry->second) continue;
        notes.push_back({static_cast<std::uint64_t>(onsetFrame(k, time)), *entry->second,
                         space ? kMidiPercussionChannel : kMidiWordChannel, *key,
                         space ? kMidiSpaceVelocity : kMidiWordVelocity});
    }
    // A note ends where the next of its key starts: a synthesiser would
    // otherwise end the later one with the earlier one's note-off.
    std::map<std::pair<int, int>, Note*> lastOfKey;
    for (Note& note : notes) {
        Note*& previous = lastOfKey[{note.channel, note.key}];
        if (previous && previous->onset + previous->length > note.onset)
            previous->length = std::max<std::uint64_t>(1, note.onset - previous->onset);
        previous = &note;
    }
    return notes;
}

}  // namespace

RenderResult renderMelodyMidi(std::span<const std::string> melody, double time, const SoundLookup& locate,
                              const std::string& outputPath) {
    RenderResult result;
    result.error = melodyTimingProblem(melody.size(), time, "MIDI");
    if (!result.ok()) return result;
    const std::vector<Note> notes = melodyNotes(melody, time, locate, result.warnings);

    const int n = tenMillisecondsPerQuarter(time);
    MidiFile file;
    file.ticksPerQuarter = n * kTicksPerTenMilliseconds;
    MidiTrack tempo, words, spaces;
    tempo.addTrackName("partsong");
    tempo.addTempo(0, static_cast<std::uint32_t>(n) * kMicrosecondsPerTenMilliseconds);
    tempo.addTimeSignature(0, 4, 2);
    words.addTrackName("Words");
    spaces.addTrackName("Spaces");
    for (const Note& note : notes) {
        MidiTrack& track = note.channel == kMidiPercussionChannel ? spaces : words;
        track.addNote(note.onset, note.length, note.channel, note.key, note.velocity);
        result.frames = std::max(result.frames, note.onset + note.length);
    }
    file.tracks = {tempo, words, spaces};
    result.error = writeMidiFile(outputPath, file);
    if (!result.ok()) result.frames = 0;
    return result;
}

}  // namespace partsong
