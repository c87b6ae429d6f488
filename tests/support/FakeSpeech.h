/*
 * Test doubles for speech input. FakeAudioEngine is its own input node: it takes one tap on bus 0
 * and passes samples a test gives capture() to that tap only while running. FakeSpeechRecognizer
 * keeps every task it starts, with its request and result handler, so a test can feed results
 * through the handler and check cancellation. FakeRecognizerFactory hands out recognisers for
 * en-US and the user's language, and resultOf builds a result from words.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "input/RecognitionRequest.h"
#include "ports/AudioEngine.h"
#include "ports/SpeechRecognizer.h"

namespace partsong::test {

// An audio engine without a microphone: buffers are captured when a test
// says so, and a start can be made to fail.
class FakeAudioEngine final : public AudioEngine, public AudioInputNode {
public:
    // Returning itself routes tap calls to the same object that capture() uses.
    AudioInputNode& inputNode() override { return *this; }
    void prepare() override { ++prepared; }
    std::optional<AudioError> startAndReturnError() override {
        // With startError set, starting fails with that text and running stays false.
        if (startError) return AudioError{*startError};
        running = true;
        return std::nullopt;
    }
    bool isRunning() const override { return running; }
    void stop() override { running = false; }

    // 16000 Hz mono, the format capture() sends.
    AudioFormat outputFormatForBus(int) const override { return {16000, 1}; }
    std::optional<AudioError> installTapOnBus(int bus, std::uint32_t, AudioFormat, AudioTapBlock block) override {
        // Only bus 0 is accepted, and only one tap at a time; a second install fails until
        // removeTapOnBus clears it.
        if (bus != 0 || tap) return AudioError{"a tap is already installed on bus 0"};
        tap = std::move(block);
        return std::nullopt;
    }
    void removeTapOnBus(int) override { tap = nullptr; }

    // One captured buffer through the tap, as the capture thread would.
    void capture(std::vector<std::int16_t> samples) {
        // Samples are dropped when there is no tap or the engine is stopped.
        if (tap && running) tap(AudioPCMBuffer{{16000, 1}, std::move(samples)}, AudioTime{});
    }

    std::optional<std::string> startError;
    bool running = false;
    int prepared = 0;
    AudioTapBlock tap;
};

class FakeRecognitionTask final : public RecognitionTask {
public:
    explicit FakeRecognitionTask(RecognitionResultHandler resultHandler, std::shared_ptr<RecognitionRequest> audio)
        : handler(std::move(resultHandler)), request(std::move(audio)) {}
    // Cancelling only marks the task; the handler is not called.
    void cancel() override { cancelled = true; }

    RecognitionResultHandler handler;
    std::shared_ptr<RecognitionRequest> request;
    bool cancelled = false;
};

class FakeSpeechRecognizer final : public SpeechRecognizer {
public:
    bool isAvailable() const override { return available; }
    std::shared_ptr<RecognitionTask> recognitionTaskWithRequest(std::shared_ptr<RecognitionRequest> request,
                                                                RecognitionResultHandler handler) override {
        // Every task is kept in order, so the latest is tasks.back().
        tasks.push_back(std::make_shared<FakeRecognitionTask>(std::move(handler), std::move(request)));
        return tasks.back();
    }

    bool available = true;
    std::vector<std::shared_ptr<FakeRecognitionTask>> tasks;
};

// Recognisers by the test's choice: none, unavailable or working, for the
// user's language and for en-US apart.
class FakeRecognizerFactory final : public SpeechRecognizerFactory {
public:
    std::shared_ptr<SpeechRecognizer> recognizerForLocale(const std::string& locale) override {
        // Any locale other than "en-US" gets null.
        return locale == "en-US" ? english : nullptr;
    }
    std::shared_ptr<SpeechRecognizer> recognizerForDefaultLanguage() override { return userLanguage; }

    std::shared_ptr<FakeSpeechRecognizer> english = std::make_shared<FakeSpeechRecognizer>();
    // userLanguage starts as the same object as english; a test can replace either to separate
    // them.
    std::shared_ptr<FakeSpeechRecognizer> userLanguage = english;
};

// A recognition result whose transcription is `words` joined by spaces.
inline SpeechRecognitionResult resultOf(const std::vector<std::string>& words, bool isFinal = false) {
    SpeechRecognitionResult result;
    for (const std::string& word : words) {
        // A space goes before every word except the first: {"a","b"} gives "a b".
        if (!result.bestTranscription.formattedString.empty()) result.bestTranscription.formattedString += ' ';
        result.bestTranscription.formattedString += word;
        // Each word becomes one segment, with its two numbers left at 0.
        result.bestTranscription.segments.push_back({word, 0, 0});
    }
    result.isFinal = isFinal;
    return result;
}

}  // namespace partsong::test
