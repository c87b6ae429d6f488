/*
 * Runs an external Python script on a MIDI file through a shell pipe and parses its line-by-line
 * text output into plain structs, so tests can check the encoder against an independent reader.
 * readMidi collects the whole output first. It fails the current test through ADD_FAILURE when the
 * process cannot start or exits non-zero, and otherwise reads each line by its leading keyword.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

// A MIDI file as python3-mido reads it (tests/support/midi_notes.py): an
// independent check of what partsong's encoder wrote. The test target
// defines PARTSONG_PYTHON3 and PARTSONG_MIDI_NOTES.
namespace partsong::test {

struct MidiNote {
    int channel = 0;
    int key = 0;
    int velocity = 0;
    double start = 0;  // seconds
    double end = 0;
};

struct MidiReadBack {
    // Stays -1 when no "file" line was printed.
    int type = -1;
    int ticksPerBeat = 0;
    std::vector<std::string> trackNames;
    std::vector<long> tempos;     // microseconds a beat, in order
    std::vector<MidiNote> notes;  // by start time, then channel and key
};

inline std::optional<MidiReadBack> readMidi(const std::string& path) {
    // Each of the three parts is single-quoted, and stderr is merged into the pipe so the script's
    // error text reaches the failure message.
    const std::string command =
        std::string("'") + PARTSONG_PYTHON3 + "' '" + PARTSONG_MIDI_NOTES + "' '" + path + "' 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "cannot run " << command;
        return std::nullopt;
    }
    std::string output;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    // pclose gives the child's exit status, so any non-zero exit, such as a Python traceback,
    // counts as unreadable.
    if (::pclose(pipe) != 0) {
        ADD_FAILURE() << "mido cannot read " << path << ":\n" << output;
        return std::nullopt;
    }
    MidiReadBack midi;
    std::istringstream lines(output);
    // Lines with an unknown first word are skipped, and a later "file" line overwrites an earlier
    // one.
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line);
        std::string kind;
        in >> kind;
        if (kind == "file") {
            in >> midi.type >> midi.ticksPerBeat;
        } else if (kind == "track") {
            std::string name;
            // Reads the rest of the line after skipping leading spaces, so a track name keeps its
            // inner spaces.
            std::getline(in >> std::ws, name);
            midi.trackNames.push_back(name);
        } else if (kind == "tempo") {
            // The entry is added before its number is read, so a "tempo" line with no number still
            // leaves an entry.
            midi.tempos.emplace_back();
            in >> midi.tempos.back();
        } else if (kind == "note") {
            MidiNote note;
            in >> note.channel >> note.key >> note.velocity >> note.start >> note.end;
            midi.notes.push_back(note);
        }
    }
    return midi;
}

}  // namespace partsong::test
