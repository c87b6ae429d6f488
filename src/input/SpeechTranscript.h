#pragma once

#include <span>
#include <string>

#include "ports/SpeechRecognizer.h"

namespace partsong {

// A word as a decoder reports it: its dictionary spelling, which may carry a
// pronunciation number ("read(2)") or name a filler ("<sil>", "[NOISE]"),
// and the frames it spans, first and last inclusive.
struct DecodedWord {
    std::string word;
    int firstFrame = 0;
    int lastFrame = 0;
};

// The decoder's frame rate: frames a second.
inline constexpr double kDecoderFrameRate = 100;

// The transcription a dictation system shows for decoded words: fillers and
// sentence marks dropped, pronunciation numbers removed, words joined by
// single spaces, the first letter capitalised and the pronoun "I" written
// upper case ("I", "I'm", "I'll"). Each segment is its word as it stands in
// the formatted string, timed in seconds.
Transcription transcriptionOf(std::span<const DecodedWord> words);

}  // namespace partsong
