/*
 * Checks the MIDI writer from the byte level up: appendVariableLength's delta encoding, the exact
 * bytes of a two-track format 1 file, the order of note events that share a tick, the inputs
 * encoding refuses with a message, and writeMidiFile's file and error strings. encoded and
 * eventsOf turn a MidiTrack into bytes, so a test can compare just the event bytes of one chunk.
 * The file test holds the bytes on disk to be those encodeMidiFile gives for the same MidiFile.
 */
#include "audio/MidiWriter.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace partsong {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Encodes a track and reports a failed encode as a test failure carrying the error text. It
// returns an empty byte vector then, so later comparisons fail instead of crashing.
Bytes encoded(const MidiTrack& track) {
    std::string error;
    const std::optional<Bytes> bytes = track.encode(error);
    EXPECT_TRUE(bytes) << error;
    return bytes.value_or(Bytes{});
}

// The events of a track chunk, without "MTrk", its length and end of track.
Bytes eventsOf(const MidiTrack& track) {
    const Bytes chunk = encoded(track);
    // A chunk shorter than 12 bytes cannot hold the 8-byte header and the 4-byte end of track, so
    // nothing is sliced out; this also keeps the iterator arithmetic below in range.
    if (chunk.size() < 12) return {};
    // Drops the 8 bytes of "MTrk" and its 32-bit length in front, and the 4-byte end-of-track
    // event (0, FF, 2F, 0) behind.
    return Bytes(chunk.begin() + 8, chunk.end() - 4);
}

TEST(MidiWriter, variableLengthQuantitiesUseSevenBitsAByteMostSignificantFirst) {
    struct Case {
        std::uint32_t value;
        Bytes bytes;
    };
    // Each pair sits at a byte boundary. 0x7F fits in one byte, while 0x80 is 1×128 + 0, so it is
    // written 0x81 0x00, with the high bit marking that a byte follows. 0x3FFF is the largest
    // two-byte value and 0x0FFFFFFF the largest four-byte one.
    const Case cases[] = {
        {0x00000000, {0x00}},
        {0x00000040, {0x40}},
        {0x0000007F, {0x7F}},
        {0x00000080, {0x81, 0x00}},
        {0x00002000, {0xC0, 0x00}},
        {0x00003FFF, {0xFF, 0x7F}},
        {0x00004000, {0x81, 0x80, 0x00}},
        {0x00100000, {0xC0, 0x80, 0x00}},
        {0x001FFFFF, {0xFF, 0xFF, 0x7F}},
        {0x00200000, {0x81, 0x80, 0x80, 0x00}},
        {0x08000000, {0xC0, 0x80, 0x80, 0x00}},
        {0x0FFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}},
    };
    for (const Case& c : cases) {
        Bytes out{0xAA};  // appended after what is there
        appendVariableLength(out, c.value);
        Bytes expected{0xAA};
        expected.insert(expected.end(), c.bytes.begin(), c.bytes.end());
        EXPECT_EQ(out, expected) << std::hex << c.value;
    }
}

TEST(MidiWriter, aFileIsAFormatOneHeaderAndOneChunkPerTrackEachEndingTheTrack) {
    MidiFile file;
    file.ticksPerQuarter = 96;
    MidiTrack tempo;
    tempo.addTrackName("Tempo");
    tempo.addTempo(0, 520000);
    tempo.addTimeSignature(0, 4, 2);
    MidiTrack notes;
    // addNote takes start tick, length, zero-based channel, key and velocity, as the expected
    // bytes below bear out.
    notes.addNote(200, 96, 9, 42, 30);
    file.tracks = {tempo, notes};

    std::string error;
    const std::optional<Bytes> bytes = encodeMidiFile(file, error);
    ASSERT_TRUE(bytes) << error;
    // The first chunk's length 28 is 9 bytes of name, 7 of tempo, 8 of time signature and 4 of end
    // of track. The second's 13 is the 5-byte note on, whose delta 200 = 1×128 + 72 is written
    // 0x81 0x48, plus the 4-byte note off and end of track.
    const Bytes expected = {
        'M',  'T',  'h',  'd', 0,    0,    0,    6,   0,   1, 0, 2, 0, 96,  // format 1, 2 tracks, 96 ticks a quarter
        'M',  'T',  'r',  'k', 0,    0,    0,    28,                        //
        0,    0xFF, 0x03, 5,   'T',  'e',  'm',  'p', 'o',                  // track name
        0,    0xFF, 0x51, 3,   0x07, 0xEF, 0x40,                            // 520000 us a quarter
        0,    0xFF, 0x58, 4,   4,    2,    24,   8,                         // 4/4
        0,    0xFF, 0x2F, 0,                                                // end of track
        'M',  'T',  'r',  'k', 0,    0,    0,    13,                        //
        0x81, 0x48, 0x99, 42,  30,                                          // 200 ticks in: on, channel 10
        0x60, 0x89, 42,   0,                                                // 96 ticks later: off
        0,    0xFF, 0x2F, 0,                                                //
    };
    EXPECT_EQ(*bytes, expected);
}

TEST(MidiWriter, aNoteEndingWhereTheNextStartsIsOffBeforeTheNextIsOn) {
    MidiTrack track;
    track.addNote(0, 10, 0, 60, 100);
    track.addNote(10, 10, 0, 60, 100);
    track.addNote(10, 5, 1, 64, 90);  // added later, at the same tick: after
    // Deltas count from the previous event, so the third note's off at tick 15 and the second
    // note's off at tick 20 both show a delta of 5. Note offs use status 0x80 plus the channel,
    // with velocity 0.
    const Bytes expected = {
        0,  0x90, 60, 100,  //
        10, 0x80, 60, 0,    // the first ends before the second starts
        0,  0x90, 60, 100,  //
        0,  0x91, 64, 90,   //
        5,  0x81, 64, 0,    //
        5,  0x80, 60, 0,    //
    };
    EXPECT_EQ(eventsOf(track), expected);
}

// Each failure must come with a message naming its cause; only a key phrase in it is checked.
TEST(MidiWriter, whatTheFormatCannotHoldIsAnErrorNotABrokenFile) {
    std::string error;
    MidiFile noTracks;
    EXPECT_FALSE(encodeMidiFile(noTracks, error));
    EXPECT_NE(error.find("tracks"), std::string::npos) << error;

    // Both ends are refused: zero ticks per quarter, and 32768, which needs more than 15 bits.
    for (int ticks : {0, 32768}) {
        MidiFile file;
        file.ticksPerQuarter = ticks;
        file.tracks.resize(1);
        // error is cleared first, so the phrase that is found comes from this call and not from an
        // earlier one.
        error.clear();
        EXPECT_FALSE(encodeMidiFile(file, error)) << ticks;
        EXPECT_NE(error.find("ticks per quarter"), std::string::npos) << error;
    }

    MidiTrack gap;
    // A start one tick past kMaxVariableLength makes the first delta too large to encode, while a
    // start of exactly kMaxVariableLength is allowed.
    gap.addNote(std::uint64_t{kMaxVariableLength} + 1, 1, 0, 60, 100);
    error.clear();
    EXPECT_FALSE(gap.encode(error));
    EXPECT_NE(error.find("too long"), std::string::npos) << error;

    MidiTrack widest;
    widest.addNote(kMaxVariableLength, 1, 0, 60, 100);
    EXPECT_TRUE(widest.encode(error)) << "the largest delta fits";
}

TEST(MidiWriter, writesTheFileOrSaysWhy) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("partsong-midi-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    MidiFile file;
    file.tracks.resize(1);
    file.tracks[0].addNote(0, 480, 0, 72, 100);

    const std::string path = (dir / "a.mid").string();
    // An empty string from writeMidiFile means success; on failure it returns "cannot write", the
    // path and the reason.
    ASSERT_EQ(writeMidiFile(path, file), "");
    std::ifstream in(path, std::ios::binary);
    const Bytes written{std::istreambuf_iterator<char>(in), {}};
    std::string error;
    EXPECT_EQ(written, encodeMidiFile(file, error).value());

    const std::string missing = (dir / "no-such-folder" / "a.mid").string();
    // The reason after the path is the system's error text, here for a parent folder that does not
    // exist.
    EXPECT_EQ(writeMidiFile(missing, file), "cannot write " + missing + ": No such file or directory");
    // Writing to a folder's own path also fails; only the prefix is checked, because the reason's
    // wording is left open.
    EXPECT_EQ(writeMidiFile(dir.string(), file).rfind("cannot write " + dir.string(), 0), 0u);
    // /dev/full opens but fails every write for lack of space, so this shows that a failure during
    // writing is reported as well as one at opening. The check is skipped where that device cannot
    // be written.
    if (access("/dev/full", W_OK) == 0) {
        EXPECT_EQ(writeMidiFile("/dev/full", file), "cannot write /dev/full: No space left on device");
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace partsong
