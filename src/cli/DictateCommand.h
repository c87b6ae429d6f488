#pragma once

#include <span>
#include <string>
#include <string_view>

#include "cli/CommandLine.h"

namespace partsong {

inline constexpr std::string_view kDictateArguments = "FILE.wav [--realtime]";
inline constexpr std::string_view kDictateSummary =
    "Dictate the speech in FILE.wav (PCM WAV, 8- or 16-bit, any rate, mono or\n"
    "stereo) as the microphone button does: each word that would be added to\n"
    "the entry area is printed on a line of its own as it is recognised, then\n"
    "\"text: \" and all the entry area would hold. Recognition ends at the first\n"
    "pause of 0.8 s after speech, or at the end of the file.\n"
    "--realtime feeds the audio at its own pace, as a microphone would.\n"
    "Needs the English speech model (Debian package pocketsphinx-en-us).";

// `partsong dictate`: fails when the file cannot be read, when there is no
// recogniser, or when recognition reports an error.
int runDictate(std::span<const std::string> args, CommandLineIo& io);

}  // namespace partsong
