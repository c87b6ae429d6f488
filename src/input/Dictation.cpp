#include "input/Dictation.h"

#include <utility>

#include "input/RecognitionRequest.h"
#include "ports/Console.h"

namespace partsong {
namespace {

constexpr int kBus = 0;
constexpr std::uint32_t kTapFrames = 1024;

}  // namespace

Dictation::Dictation(DictationState state, DictationScreen& screen, SpeechRecognizerFactory& recognizers,
                     Console& console)
    : state_(state), screen_(screen), recognizers_(recognizers), console_(console) {}

void Dictation::startStopRecording() {
    // A recogniser for the user's language, made for this check only.
    const std::shared_ptr<SpeechRecognizer> check = recognizers_.recognizerForDefaultLanguage();
    if (!check) {
        console_.print("myRecognizer is unable to be created");
        return;
    }
    if (!check->isAvailable()) {
        console_.print("myRecognizer is not available");
        screen_.presentMicrophoneUnavailableAlert(kRecognizerUnavailableMessage);
        screen_.removeSpeakButtonAnimations();
        return;
    }

    const bool was = state_.isRecording;
    state_.isRecording = !was;
    if (was || state_.audioEngine.isRunning()) {
        stopRecording();
        return;
    }
    screen_.startRecordingPulse();
    if (const std::optional<AudioError> error = recordSpeech()) {
        console_.print(error->description);
        // Nothing is capturing, so nothing may look as if it were: the
        // button stops pulsing, its tap goes, the next press starts afresh,
        // and the user is told why.
        state_.audioEngine.inputNode().removeTapOnBus(kBus);
        state_.isRecording = false;
        screen_.removeSpeakButtonAnimations();
        screen_.presentMicrophoneUnavailableAlert(error->description);
    }
}

std::optional<AudioError> Dictation::recordSpeech() {
    state_.recognitionRequest = std::make_shared<RecognitionRequest>();
    AudioInputNode& inputNode = state_.audioEngine.inputNode();
    const AudioFormat format = inputNode.outputFormatForBus(kBus);
    // The bus takes one tap, and a start that failed may have left its own.
    inputNode.removeTapOnBus(kBus);
    // The tap holds the request it was installed for: it is the one in
    // recognitionRequest for as long as the tap is installed, and holding it
    // keeps the capture thread off the controller's state.
    const auto error = inputNode.installTapOnBus(
        kBus, kTapFrames, format, [request = state_.recognitionRequest](const AudioPCMBuffer& buffer, AudioTime) {
            request->appendAudioPCMBuffer(buffer);
        });
    if (error) return error;
    state_.audioEngine.prepare();
    if (auto started = state_.audioEngine.startAndReturnError()) return started;

    state_.recognitionTask.reset();
    if (!state_.speechRecognizer) {
        // The engine still captures, but nothing reads: nothing is kept.
        state_.recognitionRequest->endReading();
        return std::nullopt;
    }
    state_.recognitionTask = state_.speechRecognizer->recognitionTaskWithRequest(
        state_.recognitionRequest, [self = weak_from_this()](const std::optional<SpeechRecognitionResult>& result,
                                                             const std::optional<SpeechError>& failure) {
            if (const auto dictation = self.lock()) dictation->handleResult(result, failure);
        });
    return std::nullopt;
}

void Dictation::handleResult(const std::optional<SpeechRecognitionResult>& result,
                             const std::optional<SpeechError>& error) {
    // The end of the utterance ends the dictation whatever it brings: a
    // final result that adds nothing new must stop the capture too, or the
    // microphone would stay open, and the button pulse, with nothing listening.
    const bool final = result && result->isFinal;
    if (result) {
        const Transcription& transcription = result->bestTranscription;
        console_.print(transcription.formattedString + " fsfs");
        if (transcription.formattedString != state_.results) {
            state_.results = transcription.formattedString;
            if (!transcription.segments.empty()) {
                // Only the newest word: earlier words the recogniser revises
                // stay as they were first written.
                const std::string word = transcription.segments.back().substring;
                screen_.setEntryText(screen_.entryText() + word + " ");
                screen_.scanFromKeyboard();
                console_.print(word + " lasttt");
            }
        }
    }
    if (error) {
        console_.print("error trying to capture speech to text");
        console_.print(error->description);
        stopRecording();
    } else if (final) {
        stopRecording();
    }
}

void Dictation::stopRecording() {
    if (!state_.audioEngine.isRunning()) return;
    state_.audioEngine.stop();
    state_.audioEngine.inputNode().removeTapOnBus(kBus);
    if (state_.recognitionRequest) state_.recognitionRequest->endAudio();
    if (state_.recognitionTask) {
        state_.recognitionTask->cancel();
        state_.recognitionTask.reset();
    }
    // Also without a task: a button pulsing over a stopped capture would
    // say it still listens.
    screen_.removeSpeakButtonAnimations();
}

}  // namespace partsong
