// "Export Melody…": the melody written to a WAV or MIDI file from the window,
// through the real save path into a temporary folder.

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <optional>

#include "audio/SoundFiles.h"
#include "melody/ClassPitch.h"
#include "render/MelodyMidi.h"
#include "render/RenderFormat.h"
#include "support/MidiReadBack.h"
#include "window/WindowFixture.h"
#include "window/widgets/TextView.h"

namespace partsong {
namespace {

struct Choice {
    QString path;
    RenderFormat format;
};

class Export : public test::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // Creating a temporary folder can fail. Stopping here keeps later writes from landing in
        // an unexpected place.
        ASSERT_TRUE(folder.isValid());
    }

    QAction* exportAction() const { return controller->findChild<QAction*>(QStringLiteral("action.export")); }

    // Ctrl+E as the user types it, in the entry area.
    void pressCtrlE() {
        // The shortcut only reaches the window once it is active, so the test waits for that
        // before typing.
        controller->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(controller.get()));
        controller->textView->setFocus();
        QTest::keyClick(controller->textView, Qt::Key_E, Qt::ControlModifier);
    }

    // The next export goes to `choice` without a dialog; asks are counted.
    void choose(std::optional<Choice> choice) {
        // Replaces the save dialog for the next export. An empty choice never calls chosen, as a
        // cancelled dialog would, yet it still counts as an ask.
        controller->setExportPathChooser(
            [this, choice](QWidget*, std::function<void(const QString&, RenderFormat)> chosen) {
                ++asked;
                if (choice) chosen(choice->path, choice->format);
            });
    }

    QString file(const QString& name) const { return folder.filePath(name); }

    QTemporaryDir folder;
    int asked = 0;
};

// An unreadable or missing file yields an empty array. So two missing files compare equal, which
// is why the WAV test first checks for non-empty bytes.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(Export, isAnActionOfTheWindowOnCtrlEAndInItsContextMenu) {
    QAction* action = exportAction();
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), QStringLiteral("Export Melody…"));
    EXPECT_EQ(action->shortcut(), QKeySequence(QStringLiteral("Ctrl+E")));
    EXPECT_TRUE(controller->actions().contains(action));
    EXPECT_EQ(controller->contextMenuPolicy(), Qt::ActionsContextMenu);
}

TEST_F(Export, writesTheMelodyAsRenderDoesInTheFormatChosen) {
    QTest::keyClicks(controller->textView, "The cat sat on the mat.");
    const std::vector<std::string> melody = controller->melody;
    ASSERT_GT(melody.size(), 10u);
    // The window's time is turned into a double because that is what renderMelody takes.
    const double time = static_cast<double>(controller->time);

    choose(Choice{file("Melody.wav"), RenderFormat::wav});
    pressCtrlE();
    // Renders the same melody to a second file through the library call, so the two files can be
    // compared byte for byte.
    ASSERT_TRUE(renderMelody(melody, time, bundledSounds(), file("render.wav").toStdString()).ok());
    EXPECT_FALSE(bytesOf(file("Melody.wav")).isEmpty());
    EXPECT_EQ(bytesOf(file("Melody.wav")), bytesOf(file("render.wav"))) << "the same bytes as `partsong render`";

    choose(Choice{file("Melody.mid"), RenderFormat::midi});
    pressCtrlE();
    // Counts both exports in this test, the WAV and the MIDI.
    EXPECT_EQ(asked, 2);
    const std::optional<test::MidiReadBack> midi = test::readMidi(file("Melody.mid").toStdString());
    ASSERT_TRUE(midi);
    ASSERT_EQ(midi->notes.size(), melody.size()) << "every class of the sentence sounds";
    for (std::size_t k = 0; k < melody.size(); ++k) {
        SCOPED_TRACE(melody[k]);
        const test::MidiNote& note = midi->notes[k];
        // Onset frames are counted at 44100 per second. Frame 44100, for example, must start at
        // 1.0 s.
        EXPECT_NEAR(note.start, static_cast<double>(onsetFrame(k, time)) / 44100.0, 1e-9);
        // Whitespace classes sound as percussion on a fixed key. Every other class uses the word
        // channel at its class pitch; a class with no pitch makes the optional comparison fail.
        if (melody[k] == "Whitespace") {
            EXPECT_EQ(note.channel, kMidiPercussionChannel);
            EXPECT_EQ(note.key, kMidiSpaceKey);
        } else {
            EXPECT_EQ(note.channel, kMidiWordChannel);
            EXPECT_EQ(std::optional<int>(note.key), pitchOf(melody[k]));
        }
    }
    EXPECT_TRUE(noticeTexts().empty());
}

// No chooser is set here, so the export opens the real file dialog.
TEST_F(Export, theSaveDialogOffersWavAndMidiAndItsFilterDecidesTheFormat) {
    QTest::keyClicks(controller->textView, "Birds sing");
    pressCtrlE();
    auto* dialog = controller->findChild<QFileDialog*>(QStringLiteral("exportDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal()) << "the window stays usable";
    EXPECT_EQ(dialog->nameFilters(), QStringList({"WAV audio (*.wav)", "MIDI file (*.mid *.midi)"}));
    ASSERT_EQ(dialog->selectedFiles().size(), 1);
    EXPECT_TRUE(dialog->selectedFiles().front().endsWith(QStringLiteral("/Melody.wav")));

    // The user picks MIDI in the dialog's list of types.
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    // Moving down the type list selects the second filter, the MIDI one. The proposed name's
    // suffix follows it, from .wav to .mid.
    QTest::keyClick(types, Qt::Key_Down);
    EXPECT_EQ(dialog->selectedNameFilter(), QStringLiteral("MIDI file (*.mid *.midi)"));
    EXPECT_TRUE(dialog->selectedFiles().front().endsWith(QStringLiteral("/Melody.mid")));
    dialog->setDirectory(folder.path());
    // The name is given without a suffix; the saved file must still be tune.mid, in the temporary
    // folder.
    dialog->selectFile(QStringLiteral("tune"));   // the suffix comes from the filter
    QMetaObject::invokeMethod(dialog, "accept");  // as its Save button does
    const std::optional<test::MidiReadBack> midi = test::readMidi(file("tune.mid").toStdString());
    ASSERT_TRUE(midi);
    EXPECT_EQ(midi->notes.size(), controller->melody.size());
    EXPECT_TRUE(noticeTexts().empty());
}

TEST_F(Export, aFileThatCannotBeWrittenIsANoticeAndNoFile) {
    QTest::keyClicks(controller->textView, "Hello there");
    for (const RenderFormat format : {RenderFormat::wav, RenderFormat::midi}) {
        // The missing subfolder is never created, so the write fails for both formats.
        const QString path = file(QStringLiteral("missing/Melody.") + renderFormatExtension(format).data());
        choose(Choice{path, format});
        pressCtrlE();
        EXPECT_EQ(noticeTexts(), std::vector<std::string>{"The melody could not be exported: cannot write " +
                                                          path.toStdString() + ": No such file or directory."});
        EXPECT_FALSE(QFile::exists(path));
        // Closes this round's notice boxes and lets events run, so the second format's check only
        // sees its own notice.
        for (QMessageBox* box : controller->findChildren<QMessageBox*>(QStringLiteral("notice"))) box->close();
        QTest::qWait(0);
    }
}

// Nothing is typed, so the melody is empty. The chooser must never be called and no file may
// appear.
TEST_F(Export, anEmptyMelodyAsksForNoFileAndSaysWhy) {
    choose(Choice{file("Melody.wav"), RenderFormat::wav});
    pressCtrlE();
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(noticeTexts(), std::vector<std::string>{"Type a sentence first: its melody is what is exported."});
    EXPECT_FALSE(QFile::exists(file("Melody.wav")));
}

}  // namespace
}  // namespace partsong
