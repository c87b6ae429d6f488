#pragma once

#include <span>
#include <string>
#include <string_view>

#include "cli/CommandLine.h"
#include "render/Render.h"

namespace partsong {

inline constexpr std::string_view kRenderArguments = "[TEXT|-] -o FILE.wav|FILE.mid [--time S] [--format wav|midi]";
inline constexpr std::string_view kRenderSummary =
    "Write the melody of TEXT to a file, offline. Needs no audio device.\n"
    "FILE.wav: 16-bit mono, 44.1 kHz; note k starts k x S seconds in and\n"
    "plays its class's whole sound.\n"
    "FILE.mid or FILE.midi: a MIDI file; each word note at its class's pitch\n"
    "on channel 1, each space a soft closed hi-hat on channel 10, starting\n"
    "where the WAV file's notes start.\n"
    "The extension chooses the format (none is WAV); --format forces it.\n"
    "S is 0.01 to 0.25 like the tempo slider (default 0.13).\n"
    "TEXT as for tag.";

// `partsong render`: tags the text, renders its melody to the -o file in
// the format its name or --format asks for, and says nothing on success. A
// sound that cannot be used is one line on `err` and a silent note; a file
// that cannot be written is a failure.
int runRender(std::span<const std::string> args, CommandLineIo& io);

// The same with the sounds found by `locate` instead of in the bundled bank.
int runRender(std::span<const std::string> args, CommandLineIo& io, const SoundLookup& locate);

}  // namespace partsong
