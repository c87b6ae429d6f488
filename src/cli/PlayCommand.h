#pragma once

#include <span>
#include <string>
#include <string_view>

#include "cli/CommandLine.h"

namespace partsong {

inline constexpr std::string_view kPlayArguments = "[TEXT|-] [--time S]";
inline constexpr std::string_view kPlaySummary =
    "Play the melody of TEXT through the sound output, as the play button\n"
    "does, and return when its last sound has ended. S is the time between\n"
    "notes, 0.01 to 0.25 seconds (default 0.13). TEXT as for tag.";

// `partsong play`: fails with a clear error when there is no sound output.
int runPlay(std::span<const std::string> args, CommandLineIo& io);

}  // namespace partsong
