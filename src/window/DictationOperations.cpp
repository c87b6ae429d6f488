// The controller's dictation operations: thin wiring of the speak button,
// the entry area and the alert to the dictation unit.

#include "doubles/NoMicrophone.h"
#include "doubles/NoRecognizers.h"
#include "input/Dictation.h"
#include "ports/AlertPresenter.h"
#include "window/ViewController.h"
#include "window/widgets/Button.h"

namespace partsong {
namespace {

// Adapts the controller to DictationScreen by forwarding each call to the controller's widgets.
// The controller owns it through dictationScreen_, so the reference stays valid as long as it
// does.
class ControllerDictationScreen final : public DictationScreen {
public:
    explicit ControllerDictationScreen(ViewController& controller) : controller_(controller) {}

    std::string entryText() const override { return controller_.textView->text().toStdString(); }
    void setEntryText(const std::string& text) override { controller_.textView->setText(QString::fromStdString(text)); }
    // Recognised text is played through the same scan as typed text.
    void scanFromKeyboard() override { controller_.scanFrom("keyboard"); }
    void startRecordingPulse() override { controller_.speakButton->startPulse(kRecordingPulseScale); }
    void removeSpeakButtonAnimations() override { controller_.speakButton->removeAllAnimations(); }
    void presentMicrophoneUnavailableAlert(const std::string& message) override {
        // Asked for now: the presenter is set once the window exists.
        if (AlertPresenter* alerts = controller_.services().alerts)
            alerts->present({"The microphone is unavailable", message, {{"Ok", AlertAction::Style::Default}}});
    }

private:
    static constexpr double kRecordingPulseScale = 1.1;
    ViewController& controller_;
};

}  // namespace

// Must run before any recording call, since startStopRecording and stopRecording use dictation_
// without checking it. Without a recognizer factory, a NoRecognizers owned by the controller
// stands in, and it must stay a member because Dictation keeps a reference to the factory.
void ViewController::makeDictation() {
    if (!services_.speechRecognizers) noRecognizers_ = std::make_unique<NoRecognizers>();
    SpeechRecognizerFactory& recognizers = services_.speechRecognizers ? *services_.speechRecognizers : *noRecognizers_;
    speechRecognizer = recognizers.recognizerForLocale("en-US");
    // Without an audio engine, a NoMicrophone is used, so dictation still has an engine to hold.
    audioEngine = services_.audioEngine ? services_.audioEngine : std::make_shared<NoMicrophone>();
    // The screen is made before Dictation, which is handed a reference to it.
    dictationScreen_ = std::make_unique<ControllerDictationScreen>(*this);
    dictation_ = std::make_shared<Dictation>(
        DictationState{isRecording, results, recognitionRequest, recognitionTask, *audioEngine, speechRecognizer},
        *dictationScreen_, recognizers, *services_.console);
}

void ViewController::startStopRecording(Button* sender) {
    releaseSpring(sender);
    dictation_->startStopRecording();
}

void ViewController::stopRecording() { dictation_->stopRecording(); }

}  // namespace partsong
