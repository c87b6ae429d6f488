/*
 * Drives the dictation controller through its speak-button press, using fake recognisers, a fake
 * audio engine, a fake screen and a fake console, and checks what each press and each recognition
 * result leaves behind. The fixture owns the controller's state fields and hands them to it, so
 * the tests read recording, results, request and task straight from the fixture after each call.
 * hear feeds a result to the handler of the newest task made by the English fake. Cases that loop
 * reset the shared results and screen first, because both carry over between dictations.
 */
#include "input/Dictation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/FakeSpeech.h"
#include "support/RecordingConsole.h"

namespace partsong::test {
namespace {

using Strings = std::vector<std::string>;

// Records what the controller asks of the screen: the entry text, one count per scan, whether the
// pulse runs, and each alert message.
class RecordingScreen final : public DictationScreen {
public:
    std::string entryText() const override { return text; }
    void setEntryText(const std::string& value) override { text = value; }
    void scanFromKeyboard() override { ++scans; }
    void startRecordingPulse() override { pulsing = true; }
    void removeSpeakButtonAnimations() override { pulsing = false; }
    void presentMicrophoneUnavailableAlert(const std::string& message) override { alerts.push_back(message); }

    std::string text;
    int scans = 0;
    bool pulsing = false;
    Strings alerts;
};

// The controller's dictation state and the world around it, as doubles.
class Dictating : public ::testing::Test {
protected:
    void SetUp() override { make(); }

    // Builds the controller from the factory's current recognisers; a test that swaps them calls
    // this again so the controller sees the new ones.
    void make() {
        speechRecognizer = recognizers.recognizerForLocale("en-US");
        dictation = std::make_shared<Dictation>(
            DictationState{isRecording, results, recognitionRequest, recognitionTask, engine, speechRecognizer}, screen,
            recognizers, console);
    }
    void press() { dictation->startStopRecording(); }
    // This is the newest task of the English fake, so after a stop and a new start it is the
    // second dictation's task.
    FakeRecognitionTask& task() { return *recognizers.english->tasks.back(); }
    void hear(const Strings& words, bool isFinal = false) { task().handler(resultOf(words, isFinal), std::nullopt); }

    bool isRecording = false;
    std::string results;
    std::shared_ptr<RecognitionRequest> recognitionRequest;
    std::shared_ptr<RecognitionTask> recognitionTask;
    FakeAudioEngine engine;
    std::shared_ptr<SpeechRecognizer> speechRecognizer;
    FakeRecognizerFactory recognizers;
    RecordingScreen screen;
    RecordingConsole console;
    std::shared_ptr<Dictation> dictation;
};

TEST_F(Dictating, aPressStartsCapturingIntoARequestThatTheTaskReads) {
    press();
    EXPECT_TRUE(isRecording);
    EXPECT_TRUE(engine.isRunning());
    EXPECT_TRUE(screen.pulsing);
    ASSERT_TRUE(recognitionTask);
    // The task reads the same request the controller stored in the fixture, so audio the engine
    // captures reaches the recogniser through it.
    EXPECT_EQ(task().request, recognitionRequest);
    engine.capture({1, 2, 3});
    // With no wait given, only what this one capture already queued comes back.
    const auto taken = recognitionRequest->takeBuffers(std::chrono::milliseconds(0));
    ASSERT_EQ(taken.buffers.size(), 1u);
    EXPECT_EQ(taken.buffers[0].samples, (std::vector<std::int16_t>{1, 2, 3}));

    press();
    EXPECT_FALSE(isRecording);
    EXPECT_FALSE(engine.isRunning());
    EXPECT_FALSE(engine.tap);
    EXPECT_TRUE(recognitionRequest->audioEnded());
    EXPECT_TRUE(recognizers.english->tasks.back()->cancelled);
    EXPECT_FALSE(recognitionTask);
    EXPECT_FALSE(screen.pulsing);
}

// Each result that differs from the last one appends its final word and counts one scan: "Their
// is" then "There is" appends "is" twice, giving "is is ", while an identical result adds nothing.
TEST_F(Dictating, eachChangedTranscriptionAppendsItsNewestWordOnly) {
    struct Case {
        const char* name;
        std::vector<Strings> transcriptions;
        std::string text;
        int scans;
    } const cases[] = {
        {"growing", {{"Hello"}, {"Hello", "world"}}, "Hello world ", 2},
        {"an earlier word revised", {{"Their", "is"}, {"There", "is"}}, "is is ", 2},
        {"unchanged", {{"Hello"}, {"Hello"}}, "Hello ", 1},
        {"no words", {{}}, "", 0},
    };
    for (const Case& c : cases) {
        // Otherwise the previous case's last result would count as already shown and hold back
        // this case's first word.
        results.clear();
        screen = RecordingScreen{};
        console.lines.clear();
        press();
        for (const Strings& words : c.transcriptions) hear(words);
        EXPECT_EQ(screen.text, c.text) << c.name;
        EXPECT_EQ(screen.scans, c.scans) << c.name;
        press();
    }
}

TEST_F(Dictating, writesItsLinesForEachResultAndWord) {
    press();
    hear({"Hello"});
    hear({"Hello"});
    // The repeated result writes only the first kind of line again, so the second kind comes only
    // with a changed result.
    EXPECT_EQ(console.lines, (Strings{"Hello fsfs", "Hello lasttt", "Hello fsfs"}));
}

TEST_F(Dictating, theFirstResultOfANewDictationEqualToTheLastOfThePreviousAppendsNothing) {
    press();
    hear({"Hello"});
    // Stopping and starting leave results as they were, so the new dictation's first result equals
    // the last one and appends nothing.
    press();
    press();
    hear({"Hello"});
    EXPECT_EQ(screen.text, "Hello ");
}

// The end of the utterance stops the capture whether or not its final
// result brings anything new: nothing listens after it.
TEST_F(Dictating, aFinalResultStopsTheCapture_changedOrNot) {
    struct Case {
        const char* name;
        Strings final;
        std::string text;
    } const cases[] = {
        {"a new last word", {"Hello", "world"}, "Hello world "},
        {"the transcription already shown", {"Hello"}, "Hello "},
        {"no words", {}, "Hello "},
    };
    for (const Case& c : cases) {
        results.clear();
        screen = RecordingScreen{};
        // A final result leaves isRecording true, so without this reset the next press would stop
        // instead of start.
        isRecording = false;
        press();
        hear({"Hello"});
        hear(c.final, true);
        EXPECT_FALSE(engine.isRunning()) << c.name;
        EXPECT_FALSE(engine.tap) << c.name;
        EXPECT_TRUE(recognitionRequest->audioEnded()) << c.name;
        EXPECT_TRUE(task().cancelled) << c.name;
        EXPECT_FALSE(recognitionTask) << c.name;
        EXPECT_TRUE(isRecording) << c.name;  // stopped by the recogniser
        EXPECT_FALSE(screen.pulsing) << c.name;
        EXPECT_EQ(screen.text, c.text) << c.name;
    }
}

TEST_F(Dictating, anErrorStops_thenOnePressResetsAndTheNextStartsAgain) {
    press();
    hear({"Hello"});
    task().handler(std::nullopt, SpeechError{"the audio ended badly"});
    EXPECT_EQ(Strings(console.lines.end() - 2, console.lines.end()),
              (Strings{"error trying to capture speech to text", "the audio ended badly"}));
    EXPECT_FALSE(engine.isRunning());
    EXPECT_EQ(screen.text, "Hello ");

    // This press only resets the state and starts nothing; the one after it starts again and makes
    // a second task.
    press();
    EXPECT_FALSE(isRecording);
    EXPECT_FALSE(engine.isRunning());
    press();
    EXPECT_TRUE(isRecording);
    EXPECT_TRUE(engine.isRunning());
    EXPECT_EQ(recognizers.english->tasks.size(), 2u);
}

TEST_F(Dictating, anUnavailableRecognizerShowsTheAlertAndChangesNothing) {
    press();
    // Once the recogniser is unavailable mid-capture, the stop press writes a line and shows the
    // alert, and the capture keeps running.
    recognizers.english->available = false;
    press();  // meant to stop: the capture goes on
    EXPECT_EQ(console.lines.back(), "myRecognizer is not available");
    EXPECT_EQ(screen.alerts, Strings{kRecognizerUnavailableMessage});
    EXPECT_TRUE(isRecording);
    EXPECT_TRUE(engine.isRunning());
    EXPECT_FALSE(screen.pulsing);  // its animations are removed
}

TEST_F(Dictating, noRecognizerForTheUsersLanguage_onlyWritesALine) {
    // With no recogniser for the user's language, the press writes one line, starts nothing and
    // shows no alert.
    recognizers.userLanguage = nullptr;
    press();
    EXPECT_EQ(console.lines, Strings{"myRecognizer is unable to be created"});
    EXPECT_FALSE(isRecording);
    EXPECT_FALSE(engine.isRunning());
    EXPECT_TRUE(screen.alerts.empty());
}

TEST_F(Dictating, withoutAnEnglishRecognizer_theEngineCapturesAndTheNextPressStopsItAndThePulse) {
    recognizers.english = nullptr;
    recognizers.userLanguage = std::make_shared<FakeSpeechRecognizer>();
    // Rebuilt so the controller takes the user-language fake in place of the missing English one.
    make();
    press();
    EXPECT_TRUE(engine.isRunning());
    EXPECT_TRUE(screen.pulsing);
    // No task starts, yet the engine captures and the pulse runs until the next press.
    EXPECT_FALSE(recognitionTask);
    engine.capture({1, 2, 3});  // nothing reads it, so nothing keeps it
    EXPECT_EQ(recognitionRequest->queuedFrames(), 0u);
    press();
    EXPECT_FALSE(engine.isRunning());
    EXPECT_FALSE(screen.pulsing);
}

TEST_F(Dictating, aFailedStartIsReportedAndLeavesNothingBehind) {
    // The engine's start fails with this message, which goes both to the console and to an alert.
    engine.startError = "no capture device: none found";
    press();
    EXPECT_EQ(console.lines, Strings{"no capture device: none found"});
    EXPECT_EQ(screen.alerts, Strings{"no capture device: none found"});
    EXPECT_FALSE(isRecording);
    EXPECT_FALSE(screen.pulsing);
    EXPECT_FALSE(engine.tap);

    // With the error cleared, the same press starts normally, so the failure left nothing to undo.
    engine.startError.reset();
    press();
    EXPECT_TRUE(engine.isRunning());
    EXPECT_TRUE(isRecording);
}

TEST_F(Dictating, aLeftoverTapDoesNotStopTheNextStart) {
    // A tap is left on the engine from before; the start must replace it, as shown by the buffer
    // reaching the request.
    engine.tap = [](const AudioPCMBuffer&, AudioTime) {};
    press();
    EXPECT_TRUE(engine.isRunning());
    engine.capture({7});
    EXPECT_EQ(recognitionRequest->takeBuffers(std::chrono::milliseconds(0)).buffers.size(), 1u);
}

TEST_F(Dictating, aResultArrivingAfterTheControllerIsGoneIsDropped) {
    press();
    // The handler is kept past the controller's end; calling it then must leave the screen
    // untouched.
    const RecognitionResultHandler handler = task().handler;
    dictation.reset();
    handler(resultOf({"Hello"}), std::nullopt);
    EXPECT_TRUE(screen.text.empty());
}

}  // namespace
}  // namespace partsong::test
