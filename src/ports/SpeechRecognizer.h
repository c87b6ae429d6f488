#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace partsong {

class RecognitionRequest;

// One recognised word of a transcription.
struct TranscriptionSegment {
    std::string substring;  // the word as it stands in the formatted string
    double timestamp = 0;   // seconds from the start of the audio
    double duration = 0;    // seconds
    friend bool operator==(const TranscriptionSegment&, const TranscriptionSegment&) = default;
};

// The text heard so far and its words in order.
struct Transcription {
    std::string formattedString;
    std::vector<TranscriptionSegment> segments;
    friend bool operator==(const Transcription&, const Transcription&) = default;
};

struct SpeechRecognitionResult {
    Transcription bestTranscription;
    // True for the last result of an utterance: the recogniser will not
    // revise it, and the task has ended.
    bool isFinal = false;
};

// A failure of recognition, with a description for people.
struct SpeechError {
    std::string description;
};

// Called on the main thread once per recognition event, with a result, an
// error or both.
using RecognitionResultHandler =
    std::function<void(const std::optional<SpeechRecognitionResult>& result, const std::optional<SpeechError>& error)>;

// A running recognition: it reads its request's audio and reports growing
// transcriptions until the audio ends, an utterance ends, an error occurs or
// it is cancelled. Then it ends its request's reading, so that audio the
// microphone still delivers is not kept for it.
class RecognitionTask {
public:
    virtual ~RecognitionTask() = default;
    // Stops recognition; the handler is not called again after this returns.
    virtual void cancel() = 0;
};

// A speech recogniser for one language. Main thread only.
class SpeechRecognizer {
public:
    virtual ~SpeechRecognizer() = default;
    // False while the recogniser cannot recognise (its model failed to load).
    virtual bool isAvailable() const = 0;
    // Starts recognising the audio appended to `request`, reporting to
    // `handler` on the main thread.
    virtual std::shared_ptr<RecognitionTask> recognitionTaskWithRequest(std::shared_ptr<RecognitionRequest> request,
                                                                        RecognitionResultHandler handler) = 0;
};

// Makes recognisers. Null where there is none for the language.
class SpeechRecognizerFactory {
public:
    virtual ~SpeechRecognizerFactory() = default;
    // For a locale identifier such as "en-US".
    virtual std::shared_ptr<SpeechRecognizer> recognizerForLocale(const std::string& locale) = 0;
    // For the user's default language.
    virtual std::shared_ptr<SpeechRecognizer> recognizerForDefaultLanguage() = 0;
};

}  // namespace partsong
