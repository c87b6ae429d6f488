#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <string>

#include "WindowFixture.h"
#include "input/RecognitionRequest.h"
#include "platform/sdl/SdlAudioEngine.h"
#include "platform/sphinx/PocketSphinxRecognizer.h"
#include "support/DiskAudio.h"
#include "support/RunUntil.h"
#include "support/SpokenAudio.h"
#include "window/widgets/Button.h"
#include "window/widgets/NoteRowView.h"

namespace partsong::test {
namespace {

constexpr char kSentence[] = "we will play music tonight";

// The window listening through the real microphone engine, whose device is
// SDL's disk driver reading a sentence spoken by flite, and the real
// recogniser.
class SpokenDictation : public WindowFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        const std::filesystem::path dir = folder.path().toStdString();
        // Three seconds of silence after the speech, far longer than the
        // pause that ends an utterance.
        ASSERT_TRUE(speak(kSentence, "rms", 16000, 1, "pad 0.5 3", dir)) << "flite or sox failed";
        // A 64 ms buffer every 20 ms: about three times real time.
        useDiskDriver(dir / "speakers.raw", 20);
        useDiskInput(spokenRaw(dir));
        speechRecognizers = &recognizers;
        audioEngine = std::make_shared<SdlAudioEngine>();
        WindowFixture::SetUp();
    }

    void pressSpeak() {
        QTest::mouseClick(controller->speakButton, Qt::LeftButton, {}, controller->speakButton->rect().center());
    }
    int wordsInEntryArea() const {
        const QStringList words = controller->textView->text().split(u' ', Qt::SkipEmptyParts);
        return static_cast<int>(words.size());
    }

    QTemporaryDir folder;
    PocketSphinxRecognizerFactory recognizers;
};

TEST_F(SpokenDictation, aSpokenSentenceArrivesWordByWord_andTheNoteRowShowsItsMelody) {
    pressSpeak();
    ASSERT_TRUE(controller->isRecording);
    ASSERT_TRUE(audioEngine->isRunning());
    for (int waited = 0; waited < 30000 && wordsInEntryArea() < 5; waited += 50) QTest::qWait(50);
    pressSpeak();
    EXPECT_FALSE(audioEngine->isRunning());
    EXPECT_FALSE(controller->speakButton->isPulsing());

    EXPECT_EQ(controller->textView->text().toLower().toStdString(), std::string(kSentence) + " ");
    // One line per word as it was appended, in order.
    EXPECT_EQ(count("We lasttt") + count("we lasttt"), 1);
    EXPECT_EQ(count("tonight lasttt"), 1);
    EXPECT_EQ(controller->melody.size(), 10u);  // five words, each with its space
    EXPECT_EQ(controller->textView2->attributedText().size(), 10u);
}

// The pause after the sentence ends the dictation by itself: the microphone
// is let go, nothing more is kept of what it would hear, and the button is
// back as it was before the press.
TEST_F(SpokenDictation, thePauseAfterTheSentenceEndsTheDictation_andTheButtonRestsAsBefore) {
    const QImage resting = shownAround(controller->speakButton);
    pressSpeak();
    ASSERT_TRUE(controller->speakButton->isPulsing());
    ASSERT_TRUE(runUntil([&] { return !audioEngine->isRunning(); }, 30000)) << "the capture never stopped";

    EXPECT_EQ(controller->textView->text().toLower().toStdString(), std::string(kSentence) + " ");
    EXPECT_TRUE(controller->isRecording);  // stopped by the recogniser: the next press only resets
    EXPECT_FALSE(controller->recognitionTask);
    EXPECT_TRUE(controller->recognitionRequest->audioEnded());
    EXPECT_EQ(controller->recognitionRequest->queuedFrames(), 0u);
    EXPECT_FALSE(controller->speakButton->isPulsing());
    EXPECT_EQ(controller->speakButton->scale(), 1.0);
    EXPECT_TRUE(shownAround(controller->speakButton) == resting) << "the button does not look as it did before";
}

}  // namespace
}  // namespace partsong::test
