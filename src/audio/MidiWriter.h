#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace partsong {

// The largest number a variable-length quantity holds: 28 bits in 4 bytes.
inline constexpr std::uint32_t kMaxVariableLength = 0x0FFFFFFF;
// The largest tempo a tempo event holds, in microseconds per quarter note.
inline constexpr std::uint32_t kMaxMidiTempo = 0xFFFFFF;
// Ticks per quarter note a Standard MIDI File can say in its header.
inline constexpr int kMaxTicksPerQuarter = 0x7FFF;

// Appends `value` as a variable-length quantity: 7 bits a byte, most
// significant first, every byte but the last with its top bit set.
// `value` must be at most kMaxVariableLength.
void appendVariableLength(std::vector<std::uint8_t>& out, std::uint32_t value);

// The events of one track at absolute ticks. Events at the same tick keep
// the order they were added in, except that note-offs come before
// everything else there: a note that ends where the next one of the same key
// starts must not end the new one.
class MidiTrack {
public:
    void addTrackName(std::string_view name);  // at tick 0
    void addTempo(std::uint64_t tick, std::uint32_t microsecondsPerQuarter);
    // `denominatorPower` is the power of two of the denominator: 2 for x/4.
    void addTimeSignature(std::uint64_t tick, int numerator, int denominatorPower);
    // Channel 0 to 15 (the percussion channel, 10 to a musician, is 9 here);
    // key and velocity 0 to 127. The note-off comes `length` ticks later.
    void addNote(std::uint64_t tick, std::uint64_t length, int channel, int key, int velocity);

    // The track chunk, "MTrk" and all, with an end-of-track event after the
    // last event; nullopt with `error` set when a delta or the chunk is too
    // large for the format.
    std::optional<std::vector<std::uint8_t>> encode(std::string& error) const;

private:
    struct Event {
        std::uint64_t tick;
        bool noteOff;
        std::vector<std::uint8_t> bytes;  // status byte and data, without the delta
    };
    void add(std::uint64_t tick, bool noteOff, std::vector<std::uint8_t> bytes);

    std::vector<Event> events_;
};

// A format 1 file: tracks played together, the first usually holding the
// tempo map. No running status: every event has its status byte.
struct MidiFile {
    int ticksPerQuarter = 480;  // 1 to kMaxTicksPerQuarter
    std::vector<MidiTrack> tracks;
};

// The bytes of the file, or nullopt with `error` set.
std::optional<std::vector<std::uint8_t>> encodeMidiFile(const MidiFile& file, std::string& error);

// Writes the file at `path`; returns an empty string or the reason it
// failed. A file left half written is removed (special files are left alone).
std::string writeMidiFile(const std::string& path, const MidiFile& file);

}  // namespace partsong
