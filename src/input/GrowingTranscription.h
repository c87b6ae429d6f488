#pragma once

#include <string>
#include <vector>

#include "ports/SpeechRecognizer.h"

namespace partsong {

// Turns a decoder's changing best guesses into transcriptions that only
// grow, one word at a time, as a dictation system reports them. A decoder
// revises the words at the front of its guess all the time; passed on as
// they come, every revision would look like a new word. So a word is passed
// on once it and every word before it have stayed the same for `settle`
// seconds of audio and the audio has gone on past its end. At the end of
// the utterance the words of the final guess beyond those passed on follow,
// one result each, the last one final.
class GrowingTranscription {
public:
    explicit GrowingTranscription(double settleSeconds = kSettleSeconds);

    // The decoder's best guess after `audioSeconds` of audio; what to report,
    // in order: one result for each word that has settled.
    std::vector<SpeechRecognitionResult> update(const Transcription& guess, double audioSeconds);
    // The decoder's final words; what to report, in order, the last result
    // final. When they add nothing, that final result repeats the last one.
    std::vector<SpeechRecognitionResult> finish(const Transcription& final);

    const Transcription& reported() const { return reported_; }

    static constexpr double kSettleSeconds = 0.3;

private:
    SpeechRecognitionResult pass(const TranscriptionSegment& segment, bool isFinal);

    double settle_;
    Transcription reported_;
    // The latest guess's words, each with the audio time since which it and
    // the words before it have stood as they are.
    struct Candidate {
        std::string word;
        double since = 0;
    };
    std::vector<Candidate> candidates_;
};

}  // namespace partsong
