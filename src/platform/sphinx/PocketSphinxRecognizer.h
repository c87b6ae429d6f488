#pragma once

#include <memory>
#include <string>

#include "ports/SpeechRecognizer.h"

namespace partsong {

class SphinxDecoderPool;

// Recognises US English with PocketSphinx. Each task decodes on a worker
// thread of its own and posts its results to the main thread's event loop,
// so a QCoreApplication must exist. A task reports a result each time its
// transcription changes, and a final one when the utterance ends (speech
// followed by 0.8 s of silence) or the audio ends; then it is over, and its
// request drops any audio appended after.
class PocketSphinxRecognizer final : public SpeechRecognizer {
public:
    explicit PocketSphinxRecognizer(std::shared_ptr<SphinxDecoderPool> decoders);
    // True while the model loads, false once loading has failed.
    bool isAvailable() const override;
    std::shared_ptr<RecognitionTask> recognitionTaskWithRequest(std::shared_ptr<RecognitionRequest> request,
                                                                RecognitionResultHandler handler) override;

private:
    std::shared_ptr<SphinxDecoderPool> decoders_;
};

// Makes PocketSphinx recognisers for English, the one language it has a
// model for, when that model is installed. The model's loading starts with
// the first recogniser and is shared by all, so making one is cheap.
class PocketSphinxRecognizerFactory final : public SpeechRecognizerFactory {
public:
    // A recogniser for an English locale ("en-US", "en_GB.UTF-8", "en"),
    // null for any other or without the model.
    std::shared_ptr<SpeechRecognizer> recognizerForLocale(const std::string& locale) override;
    // The user's language from the environment (LANGUAGE, LC_ALL,
    // LC_MESSAGES, LANG) or Qt's system locale. Dictation writes English
    // sentences, so a user whose language has no model still gets the
    // English recogniser; null only without the model.
    std::shared_ptr<SpeechRecognizer> recognizerForDefaultLanguage() override;

    // Why recognizerForLocale(locale) gives null, for people; empty when it
    // gives a recogniser.
    static std::string unavailableReason(const std::string& locale);
};

}  // namespace partsong
