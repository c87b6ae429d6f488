/*
 * Walks the decoder's words in order, dropping fillers, stripping pronunciation numbers and
 * capitalising. It builds the formatted string and the timed segments together, so each segment's
 * text is exactly the word placed in the string.
 */
#include "input/SpeechTranscript.h"

#include <string_view>

namespace partsong {
namespace {

// Silence, sentence marks and noises: "<s>", "</s>", "<sil>", "[NOISE]",
// "++BREATH++".
bool isFiller(std::string_view word) {
    return word.empty() || word.front() == '<' || word.front() == '[' || word.front() == '+';
}

// "read(2)" is the second pronunciation of "read".
std::string_view withoutPronunciation(std::string_view word) {
    if (word.size() > 2 && word.back() == ')') {
        const std::size_t open = word.rfind('(');
        // The open > 0 check keeps a word that is only "(2)" as it stands, so the cut never leaves
        // an empty word for the capitalising below.
        if (open != std::string_view::npos && open > 0) return word.substr(0, open);
    }
    return word;
}

bool isPronounI(std::string_view word) { return word == "i" || word.starts_with("i'"); }

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

Transcription transcriptionOf(std::span<const DecodedWord> words) {
    Transcription transcription;
    for (const DecodedWord& decoded : words) {
        if (isFiller(decoded.word)) continue;
        std::string word(withoutPronunciation(decoded.word));
        if (transcription.segments.empty() || isPronounI(word)) word.front() = upper(word.front());
        if (!transcription.formattedString.empty()) transcription.formattedString += ' ';
        transcription.formattedString += word;
        // Frames become seconds at 100 a second, the last frame counted: frames 150 to 179 start
        // at 1.5 s and last 30 / 100 = 0.3 s.
        transcription.segments.push_back({std::move(word), decoded.firstFrame / kDecoderFrameRate,
                                          (decoded.lastFrame - decoded.firstFrame + 1) / kDecoderFrameRate});
    }
    return transcription;
}

}  // namespace partsong
