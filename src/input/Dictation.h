#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ports/AudioEngine.h"
#include "ports/SpeechRecognizer.h"

namespace partsong {

class Console;
class RecognitionRequest;

// What dictation does to the screen around it; the controller implements it.
class DictationScreen {
public:
    virtual ~DictationScreen() = default;
    virtual std::string entryText() const = 0;
    virtual void setEntryText(const std::string& text) = 0;
    // Scans the entry area as typing does: the melody is shown, not played.
    virtual void scanFromKeyboard() = 0;
    // The speak button's pulse while capturing.
    virtual void startRecordingPulse() = 0;
    // Ends every animation of the speak button; it shows its normal size at once.
    virtual void removeSpeakButtonAnimations() = 0;
    // The alert that the microphone is unavailable, with `message`.
    virtual void presentMicrophoneUnavailableAlert(const std::string& message) = 0;
};

// The controller's dictation state, held by the controller and worked on
// here: the flags and objects of one dictation after another.
struct DictationState {
    bool& isRecording;
    std::string& results;
    std::shared_ptr<RecognitionRequest>& recognitionRequest;
    std::shared_ptr<RecognitionTask>& recognitionTask;
    AudioEngine& audioEngine;
    // The recogniser that does the work; null when none could be made.
    const std::shared_ptr<SpeechRecognizer>& speechRecognizer;
};

// The message of the alert shown when the recogniser is unavailable.
inline constexpr char kRecognizerUnavailableMessage[] =
    "Make sure Wifi or Data is connected and either Siri or Dictation is enabled.";

// The speak button's toggle, the capture, the handling of recognition
// results and the stop, over the ports. Main thread only; the capture tap
// runs on the engine's thread and touches nothing but the request it feeds.
class Dictation final : public std::enable_shared_from_this<Dictation> {
public:
    Dictation(DictationState state, DictationScreen& screen, SpeechRecognizerFactory& recognizers, Console& console);

    // A press of the speak button, after its release spring.
    void startStopRecording();
    // Starts capturing into a new request and, with a recogniser, a task on
    // it; the engine's error when it could not start.
    std::optional<AudioError> recordSpeech();
    // One recognition event of the current task.
    void handleResult(const std::optional<SpeechRecognitionResult>& result, const std::optional<SpeechError>& error);
    // Stops the capture and the task, if the engine runs.
    void stopRecording();

private:
    DictationState state_;
    DictationScreen& screen_;
    SpeechRecognizerFactory& recognizers_;
    Console& console_;
};

}  // namespace partsong
