/*
 * Drives the window's dictation path with a fake recogniser factory and a fake audio engine, both
 * handed to the fixture before it builds the controller, and with a Qt alert presenter attached
 * afterwards. Each test presses the speak button as a mouse click would. It then feeds cumulative
 * recognition results through the last task the English recogniser was given, or makes the
 * recogniser or the engine fail. It checks the typed text, the melody classes, the note row, the
 * button's pulse and any alert shown.
 */
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "WindowFixture.h"
#include "platform/qt/QtAlertPresenter.h"
#include "support/FakeSpeech.h"
#include "support/RunUntil.h"
#include "window/widgets/Button.h"
#include "window/widgets/NoteRowView.h"

namespace partsong::test {
namespace {

// The window with a microphone and a recogniser the test speaks through.
class DictatingWindow : public WindowFixture {
protected:
    void SetUp() override {
        // These two must be set before the base SetUp, because that call is what leaves controller
        // ready; set later, they would not reach it.
        speechRecognizers = &recognizers;
        audioEngine = engine;
        WindowFixture::SetUp();
        // Needs controller to exist, so it runs after the base SetUp. Alerts are parented to the
        // window, which is why shownAlert can find them among its children.
        alerts = std::make_unique<QtAlertPresenter>(controller.get());
        controller->setAlertPresenter(alerts.get());
    }
    void pressSpeak() {
        QTest::mouseClick(controller->speakButton, Qt::LeftButton, {}, controller->speakButton->rect().center());
    }
    // Returns the first message box under the window, or nullptr when none is open.
    QMessageBox* shownAlert() const { return controller->findChild<QMessageBox*>(); }

    // Holds the English recogniser; its tasks list gets one entry per started dictation.
    FakeRecognizerFactory recognizers;
    std::shared_ptr<FakeAudioEngine> engine = std::make_shared<FakeAudioEngine>();
    std::unique_ptr<QtAlertPresenter> alerts;
};

TEST_F(DictatingWindow, wordsArriveOneByOne_andTheNoteRowGrowsWithoutSound) {
    const QImage resting = shownAround(controller->speakButton);
    pressSpeak();
    EXPECT_TRUE(controller->isRecording);
    EXPECT_TRUE(controller->speakButton->isPulsing());
    // Each handler call carries the whole transcript so far, not only the new word. Passing "We"
    // and then "We", "will" must yield each word once.
    auto& task = *recognizers.english->tasks.back();
    task.handler(resultOf({"We"}), std::nullopt);
    task.handler(resultOf({"We", "will"}), std::nullopt);
    // Every recognised word is followed by a space. That is why two words give four melody classes
    // and four note-row entries.
    EXPECT_EQ(controller->textView->text(), "We will ");
    EXPECT_EQ(controller->melody, (std::vector<std::string>{"Pronoun", "Whitespace", "Verb", "Whitespace"}));
    EXPECT_EQ(controller->textView2->attributedText().size(), 4u);

    // Stopped while the pulse has the button grown.
    ASSERT_TRUE(runUntil([&] { return controller->speakButton->scale() > 1.09; }));
    // Stopping past a scale of 1.09 checks that stop resets a grown button to exactly 1.0 and to
    // its resting look.
    pressSpeak();
    EXPECT_FALSE(controller->isRecording);
    EXPECT_FALSE(engine->isRunning());
    EXPECT_FALSE(controller->speakButton->isPulsing());
    EXPECT_EQ(controller->speakButton->scale(), 1.0);
    EXPECT_TRUE(shownAround(controller->speakButton) == resting) << "the button does not look as it did before";
}

TEST_F(DictatingWindow, anUnavailableRecognizer_showsTheAlertWithOneOkAction) {
    recognizers.english->available = false;
    pressSpeak();
    QMessageBox* alert = shownAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->isVisible());
    EXPECT_EQ(alert->text(), "The microphone is unavailable");
    EXPECT_EQ(alert->informativeText(), "Make sure Wifi or Data is connected and either Siri or Dictation is enabled.");
    ASSERT_EQ(alert->buttons().size(), 1);
    EXPECT_EQ(alert->buttons().front()->text(), "Ok");
    EXPECT_FALSE(controller->isRecording);

    // The box is removed with deferred deletion. Flushing DeferredDelete events makes it leave the
    // window's children before the next check.
    alert->buttons().front()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(shownAlert(), nullptr);
}

TEST_F(DictatingWindow, noMicrophone_saysWhyAndTheButtonDoesNotKeepPulsing) {
    // The engine's start error is shown verbatim as the alert's informative text.
    engine->startError = "no capture device: none found";
    pressSpeak();
    ASSERT_NE(shownAlert(), nullptr);
    EXPECT_EQ(shownAlert()->informativeText(), "no capture device: none found");
    EXPECT_FALSE(controller->speakButton->isPulsing());
    EXPECT_FALSE(controller->isRecording);
}

}  // namespace
}  // namespace partsong::test
