#pragma once

#include <span>
#include <string>
#include <string_view>

#include "cli/CommandLine.h"
#include "render/Render.h"

namespace partsong {

inline constexpr std::string_view kRenderArguments = "[TEXT|-] -o FILE.wav [--time S]";
inline constexpr std::string_view kRenderSummary =
    "Write the melody of TEXT to FILE.wav (16-bit mono, 44.1 kHz), mixed offline:\n"
    "note k starts k x S seconds in and plays its class's whole sound.\n"
    "S is 0.01 to 0.25 like the tempo slider (default 0.13).\n"
    "TEXT as for tag. Needs no audio device.";

// `partsong render`: tags the text, renders its melody to the -o file, and
// says nothing on success. A sound that cannot be used is one line on `err`
// and a silent note; a file that cannot be written is a failure.
int runRender(std::span<const std::string> args, CommandLineIo& io);

// The same with the sounds found by `locate` instead of in the bundled bank.
int runRender(std::span<const std::string> args, CommandLineIo& io, const SoundLookup& locate);

}  // namespace partsong
