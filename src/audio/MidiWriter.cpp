/*
 * Turns tracks of events at absolute ticks into Standard MIDI File bytes and writes them to disk.
 * Each track keeps its events unsorted with a note-off flag. encode orders them by tick, turns
 * ticks into variable-length deltas and wraps the body in an "MTrk" chunk that ends with an
 * end-of-track event. encodeMidiFile checks the header limits, writes a format 1 header and
 * appends each track's chunk, stopping at the first error. writeMidiFile saves those bytes and
 * removes a file left half written.
 */
#include "audio/MidiWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace partsong {
namespace {

constexpr std::uint8_t kMeta = 0xFF;
constexpr std::uint8_t kMetaTrackName = 0x03;
constexpr std::uint8_t kMetaEndOfTrack = 0x2F;
constexpr std::uint8_t kMetaTempo = 0x51;
constexpr std::uint8_t kMetaTimeSignature = 0x58;
constexpr std::uint8_t kNoteOn = 0x90;
constexpr std::uint8_t kNoteOff = 0x80;

void appendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::uint8_t dataByte(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 127)); }

}  // namespace

void appendVariableLength(std::vector<std::uint8_t>& out, std::uint32_t value) {
    // An oversize value is clamped rather than wrapped, so it writes the largest quantity instead
    // of a corrupt one.
    value = std::min(value, kMaxVariableLength);
    // Starts at the highest 7-bit group and steps down to the first non-zero one. Example: 200 is
    // 1×128 + 72, so it gives 0x81 0x48. Zero stops at shift 0 and gives the single byte 0x00.
    int shift = 21;
    while (shift > 0 && (value >> shift) == 0) shift -= 7;
    for (; shift > 0; shift -= 7) out.push_back(static_cast<std::uint8_t>(0x80 | ((value >> shift) & 0x7F)));
    out.push_back(static_cast<std::uint8_t>(value & 0x7F));
}

void MidiTrack::add(std::uint64_t tick, bool noteOff, std::vector<std::uint8_t> bytes) {
    events_.push_back({tick, noteOff, std::move(bytes)});
}

void MidiTrack::addTrackName(std::string_view name) {
    std::vector<std::uint8_t> bytes{kMeta, kMetaTrackName};
    appendVariableLength(bytes, static_cast<std::uint32_t>(std::min<std::size_t>(name.size(), kMaxVariableLength)));
    bytes.insert(bytes.end(), name.begin(), name.end());
    add(0, false, std::move(bytes));
}

void MidiTrack::addTempo(std::uint64_t tick, std::uint32_t microsecondsPerQuarter) {
    std::vector<std::uint8_t> bytes{kMeta, kMetaTempo, 3};
    // The event holds three bytes, so the tempo is clamped to 1..0xFFFFFF. Example: 500000 µs (120
    // bpm) gives 0x07 0xA1 0x20.
    appendBigEndian(bytes, std::clamp<std::uint32_t>(microsecondsPerQuarter, 1, kMaxMidiTempo), 3);
    add(tick, false, std::move(bytes));
}

void MidiTrack::addTimeSignature(std::uint64_t tick, int numerator, int denominatorPower) {
    // 24 MIDI clocks to the metronome's click, eight 32nd notes to a quarter.
    add(tick, false,
        {kMeta, kMetaTimeSignature, 4, static_cast<std::uint8_t>(numerator),
         static_cast<std::uint8_t>(denominatorPower), 24, 8});
}

void MidiTrack::addNote(std::uint64_t tick, std::uint64_t length, int channel, int key, int velocity) {
    // Only the low four bits of the channel are kept, so 17 becomes 1. The note-off is sent with
    // velocity 0.
    const auto status = static_cast<std::uint8_t>(channel & 0x0F);
    add(tick, false, {static_cast<std::uint8_t>(kNoteOn | status), dataByte(key), dataByte(velocity)});
    add(tick + length, true, {static_cast<std::uint8_t>(kNoteOff | status), dataByte(key), 0});
}

std::optional<std::vector<std::uint8_t>> MidiTrack::encode(std::string& error) const {
    std::vector<const Event*> order;
    order.reserve(events_.size());
    for (const Event& event : events_) order.push_back(&event);
    // Pointers are sorted so the byte vectors are not moved. The stable sort keeps insertion order
    // within a tick, and the comparator lifts note-offs ahead of the rest there.
    std::stable_sort(order.begin(), order.end(), [](const Event* a, const Event* b) {
        if (a->tick != b->tick) return a->tick < b->tick;
        return a->noteOff && !b->noteOff;
    });

    std::vector<std::uint8_t> body;
    std::uint64_t previous = 0;
    for (const Event* event : order) {
        // Since previous starts at 0, the first event's delta is its absolute tick. The sort keeps
        // each delta from going negative.
        const std::uint64_t delta = event->tick - previous;
        if (delta > kMaxVariableLength) {
            error = "a gap of " + std::to_string(delta) + " ticks between MIDI events is too long";
            return std::nullopt;
        }
        appendVariableLength(body, static_cast<std::uint32_t>(delta));
        body.insert(body.end(), event->bytes.begin(), event->bytes.end());
        previous = event->tick;
    }
    // A zero delta, then the end-of-track meta event with a data length of 0.
    body.insert(body.end(), {0, kMeta, kMetaEndOfTrack, 0});
    // The chunk's length field is four bytes.
    if (body.size() > 0xFFFFFFFFu) {
        error = "too many events for a MIDI track";
        return std::nullopt;
    }

    std::vector<std::uint8_t> chunk{'M', 'T', 'r', 'k'};
    chunk.reserve(8 + body.size());
    appendBigEndian(chunk, static_cast<std::uint32_t>(body.size()), 4);
    chunk.insert(chunk.end(), body.begin(), body.end());
    return chunk;
}

std::optional<std::vector<std::uint8_t>> encodeMidiFile(const MidiFile& file, std::string& error) {
    if (file.ticksPerQuarter < 1 || file.ticksPerQuarter > kMaxTicksPerQuarter) {
        error = "a MIDI file has 1 to 32767 ticks per quarter note, not " + std::to_string(file.ticksPerQuarter);
        return std::nullopt;
    }
    if (file.tracks.empty() || file.tracks.size() > 0xFFFF) {
        error = "a MIDI file has 1 to 65535 tracks";
        return std::nullopt;
    }
    // The header holds "MThd", a length of 6 and format 1, then the track count and division as
    // two bytes each. A division of at most 0x7FFF keeps the top bit clear, which selects ticks
    // per quarter rather than SMPTE timing.
    std::vector<std::uint8_t> bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
    appendBigEndian(bytes, static_cast<std::uint32_t>(file.tracks.size()), 2);
    appendBigEndian(bytes, static_cast<std::uint32_t>(file.ticksPerQuarter), 2);
    for (const MidiTrack& track : file.tracks) {
        const std::optional<std::vector<std::uint8_t>> chunk = track.encode(error);
        if (!chunk) return std::nullopt;
        bytes.insert(bytes.end(), chunk->begin(), chunk->end());
    }
    return bytes;
}

std::string writeMidiFile(const std::string& path, const MidiFile& file) {
    std::string error;
    const std::optional<std::vector<std::uint8_t>> bytes = encodeMidiFile(file, error);
    if (!bytes) return error;
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return "cannot write " + path + ": " + std::strerror(errno);
    const bool written = std::fwrite(bytes->data(), 1, bytes->size(), out) == bytes->size();
    // Saved before fclose can overwrite it. If only fclose failed, its own errno is used instead.
    int writeErrno = errno;
    // Buffered bytes reach the disk only here, so a full disk shows up here.
    const bool closed = std::fclose(out) == 0;
    if (written && closed) return "";
    if (written) writeErrno = errno;
    std::error_code ignored;
    // Only a regular file is removed, so a device or pipe at `path` stays, and a failed removal is
    // ignored.
    if (std::filesystem::is_regular_file(path, ignored)) std::filesystem::remove(path, ignored);
    return "cannot write " + path + ": " + std::strerror(writeErrno);
}

}  // namespace partsong
