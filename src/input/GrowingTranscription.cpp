#include "input/GrowingTranscription.h"

#include <algorithm>

namespace partsong {

GrowingTranscription::GrowingTranscription(double settleSeconds) : settle_(settleSeconds) {}

std::vector<SpeechRecognitionResult> GrowingTranscription::update(const Transcription& guess, double audioSeconds) {
    const std::vector<TranscriptionSegment>& words = guess.segments;
    // Words keep their age only while the guess agrees with itself up to them.
    std::size_t same = 0;
    while (same < words.size() && same < candidates_.size() && candidates_[same].word == words[same].substring) ++same;
    candidates_.resize(same);
    for (std::size_t i = same; i < words.size(); ++i) candidates_.push_back({words[i].substring, audioSeconds});

    std::vector<SpeechRecognitionResult> results;
    // Words are passed on by position: one already reported stays as it
    // was, even where the guess has since revised it.
    for (std::size_t i = reported_.segments.size(); i < words.size(); ++i) {
        const TranscriptionSegment& word = words[i];
        const bool unchanged = audioSeconds - candidates_[i].since >= settle_;
        const bool heardPast = word.timestamp + word.duration <= audioSeconds - settle_ / 2;
        if (!unchanged || !heardPast) break;
        results.push_back(pass(word, false));
    }
    return results;
}

std::vector<SpeechRecognitionResult> GrowingTranscription::finish(const Transcription& final) {
    std::vector<SpeechRecognitionResult> results;
    for (std::size_t i = reported_.segments.size(); i < final.segments.size(); ++i)
        results.push_back(pass(final.segments[i], i + 1 == final.segments.size()));
    if (results.empty()) results.push_back({reported_, true});
    candidates_.clear();
    return results;
}

SpeechRecognitionResult GrowingTranscription::pass(const TranscriptionSegment& segment, bool isFinal) {
    if (!reported_.formattedString.empty()) reported_.formattedString += ' ';
    reported_.formattedString += segment.substring;
    reported_.segments.push_back(segment);
    return {reported_, isFinal};
}

}  // namespace partsong
