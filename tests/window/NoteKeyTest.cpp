/*
 * Runs the window with sound through a pool of fake players on the fixture's virtual run loop and
 * checks the note row's live links to the entry area. Hovering a note shows a tooltip and marks
 * its source text. The legend popup opens, plays class sounds and closes without moving anything.
 * While a melody plays, the mark follows the sounding note and repaints correctly. Escape stops
 * notes not yet started, and edits drop the mark. Each test types text with type(), acts with
 * mouse, keys or actions, advances virtual time, and reads the marks through shown(). Tooltips
 * come from toolTipOf().
 */
#include <QAction>
#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "WindowFixture.h"
#include "audio/GSAudio.h"
#include "melody/WordClassTable.h"
#include "support/FakePlayers.h"
#include "window/widgets/Button.h"
#include "window/widgets/LegendPopup.h"
#include "window/widgets/NoteRowView.h"

namespace partsong::test {
namespace {

using Marks = std::vector<TextView::Mark>;

// The window playing through a pool of fake players in virtual time, with a
// half-second sound for every word class.
class NoteKey : public WindowFixture {
protected:
    void SetUp() override {
        // Every class gets a half-second sound file, so any note the text yields can start a
        // player.
        for (std::string_view name : kWordClassNames) sounds.write(std::string(name), "0.5");
        // The pool must be in place before the fixture builds the window, which is why the base
        // SetUp runs after this.
        audio = &pool;
        WindowFixture::SetUp();
        controller->activateWindow();
        // Hover, focus and key events only reach a window that is active, so the test stops here
        // if it never becomes active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(controller.get()));
    }

    void TearDown() override {
        while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        QToolTip::hideText();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void type(const QString& text) {
        // Clearing first means each call replaces the text, and the melody is scanned from the new
        // text alone.
        controller->textView->setText(QString());
        controller->textView->becomeFirstResponder();
        // As typed or pasted: QTest types ASCII only.
        controller->textView->insertPlainText(text);
    }

    void pressPlay() {
        Button* play = controller->playButton;
        // frame() is in the parent's coordinates; mapping it into the button's own gives the point
        // to click.
        QTest::mouseClick(play, Qt::LeftButton, {}, play->mapFromParent(play->frame().center().toPoint()));
    }

    QPoint noteCentre(std::size_t note) const { return controller->textView2->attachmentRect(note).center().toPoint(); }

    // What the pointer resting on the note shows.
    QString toolTipOf(std::size_t note) {
        QWidget* viewport = controller->textView2->viewport();
        // A synthetic help event at the note's centre asks for the tooltip without waiting for the
        // pointer to rest.
        QHelpEvent help(QEvent::ToolTip, noteCentre(note), viewport->mapToGlobal(noteCentre(note)));
        QApplication::sendEvent(viewport, &help);
        // An empty string means no tooltip came up.
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }

    QAction* action(const char* name) const {
        for (QAction* a : controller->actions())
            if (a->objectName() == QLatin1String(name)) return a;
        // The lookup is by object name; a missing name gives null, which the tests assert against.
        return nullptr;
    }

    // The note the row marks as sounding and the stretches the entry area marks.
    struct Shown {
        std::optional<std::size_t> note;
        Marks marks;
    };
    // Read together, so a check sees the row's mark and the entry area's marks at the same moment.
    Shown shown() const { return {controller->textView2->markedAttachment(), controller->textView->marks()}; }

    FakeSoundFolder sounds;
    FakePlayerFactory factory{runLoop};
    // Declared after the sound folder and factory, so those are built before the pool that uses
    // them.
    GSAudio pool{factory, runLoop, console, soundFilesIn(sounds.path())};
};

TEST_F(NoteKey, hoveringANote_showsItsWordAndClass_andMarksTheWordInTheEntryArea) {
    const struct {
        QString text;
        std::size_t note;
        QString toolTip;
        int start, end;  // the marked stretch, in UTF-16 units
    } cases[] = {
        {QStringLiteral("They bark"), 2, QStringLiteral("bark — Verb"), 5, 9},
        {QStringLiteral("They bark"), 1, QStringLiteral("space"), 4, 5},
        {QStringLiteral("They  bark"), 2, QStringLiteral("space"), 5, 6},  // the second space of two
        {QStringLiteral("They\tbark"), 1, QStringLiteral("tab"), 4, 5},
        // A script X is two UTF-16 units: the mark counts them as the entry area does.
        {QStringLiteral("𝒳 𝒳 sing"), 4, QStringLiteral("sing — Verb"), 6, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " note " + std::to_string(c.note));
        type(c.text);
        // The note index must exist in the melody before its tooltip or centre is used.
        ASSERT_GT(controller->melody.size(), c.note);
        EXPECT_EQ(toolTipOf(c.note), c.toolTip);

        QWidget* viewport = controller->textView2->viewport();
        QTest::mouseMove(viewport, noteCentre(c.note));
        EXPECT_EQ(controller->hoveredNote, c.note);
        const Marks marks = controller->textView->marks();
        ASSERT_EQ(marks.size(), 1u);
        EXPECT_EQ(std::make_pair(marks[0].start, marks[0].end), std::make_pair(c.start, c.end));

        // Off the notes, in the row's empty corner, then out of the row: no mark.
        QTest::mouseMove(viewport, QPoint(2, viewport->height() - 2));
        EXPECT_EQ(controller->hoveredNote, std::nullopt);
        EXPECT_TRUE(controller->textView->marks().empty());
        QTest::mouseMove(viewport, noteCentre(c.note));
        // Returning to the note first shows that leaving the row, not just an empty spot, also
        // clears the mark.
        QTest::mouseMove(controller->textView, QPoint(5, 5));
        EXPECT_TRUE(controller->textView->marks().empty());
    }
}

TEST_F(NoteKey, typingUnderAHoveredNote_dropsTheMarkOfTheWordThatChanged) {
    type(QStringLiteral("They bark"));
    QTest::mouseMove(controller->textView2->viewport(), noteCentre(2));
    ASSERT_EQ(controller->textView->marks().size(), 1u);
    // The cursor is at the end after typing, so this makes the word "barked", and the stale mark
    // over "bark" goes.
    QTest::keyClicks(controller->textView, QStringLiteral("ed"));
    EXPECT_TRUE(controller->textView->marks().empty());
    // The tooltip is built from the rescanned text, so it names the new word.
    EXPECT_EQ(toolTipOf(2), QStringLiteral("barked — Verb"));
}

TEST_F(NoteKey, legend_opensOverTheNoteRowFromF1OrTheMenu_closesWithEscapeOrAClickOutside_andMovesNothing) {
    QAction* legend = action("action.legend");
    ASSERT_NE(legend, nullptr);
    EXPECT_EQ(legend->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_EQ(controller->contextMenuPolicy(), Qt::ActionsContextMenu) << "its actions are the context menu";
    type(QStringLiteral("They bark"));

    std::map<QWidget*, QRect> frames;
    // The frame of each direct child is recorded before any legend opens, to be compared after
    // each close.
    for (QWidget* view : controller->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        frames[view] = view->geometry();

    const struct {
        const char* how;
        std::function<void()> open, close;
    } cases[] = {
        {"F1, then Escape", [this] { QTest::keyClick(controller->textView, Qt::Key_F1); },
         [] { QTest::keyClick(QApplication::activePopupWidget()->windowHandle(), Qt::Key_Escape); }},
        {"the menu, then a click outside", [this] { action("action.legend")->trigger(); },
         [this] {
             // A click at this point lands outside the popup, which covers only the note row.
             QTest::mouseClick(controller->windowHandle(), Qt::LeftButton, {}, {20, 20});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        c.open();
        // A guarded pointer, so after the close its deletion can be seen as null.
        const QPointer<LegendPopup> shown = controller->legend();
        ASSERT_TRUE(shown && shown->isVisible());
        EXPECT_EQ(QApplication::activePopupWidget(), shown.data());
        const QRect noteRow(controller->textView2->mapToGlobal(QPoint(0, 0)), controller->textView2->size());
        // The popup's global rectangle must equal the note row's exactly.
        EXPECT_EQ(QRect(shown->mapToGlobal(QPoint(0, 0)), shown->size()), noteRow);

        // One button per class, its name in plain words.
        const auto buttons = shown->findChildren<QPushButton*>();
        EXPECT_EQ(buttons.size(), static_cast<qsizetype>(kWordClassNames.size()));
        const auto* otherWord = shown->findChild<QPushButton*>(QStringLiteral("legend.OtherWord"));
        const auto* whitespace = shown->findChild<QPushButton*>(QStringLiteral("legend.Whitespace"));
        ASSERT_TRUE(otherWord && whitespace);
        EXPECT_EQ(otherWord->text(), QStringLiteral("Other word"));
        EXPECT_EQ(whitespace->text(), QStringLiteral("Space"));
        EXPECT_FALSE(otherWord->icon().isNull()) << "the note glyph in the class's colour";

        c.close();
        // The popup is deleted later, so deferred deletions are flushed before checking that it is
        // gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(shown.isNull());
        EXPECT_EQ(controller->legend(), nullptr);
        for (const auto& [view, frame] : frames) EXPECT_EQ(view->geometry(), frame) << view->metaObject()->className();
    }
    // "They bark" gives three notes, so the melody is still the typed one.
    EXPECT_EQ(controller->melody.size(), 3u) << "nothing in the window changed";
    EXPECT_TRUE(factory.starts.empty()) << "nor did anything play";
}

TEST_F(NoteKey, legend_aClickPlaysThatClassSound_andStaysOpen) {
    action("action.legend")->trigger();
    LegendPopup* shown = controller->legend();
    ASSERT_NE(shown, nullptr);
    for (const char* name : {"legend.Verb", "legend.Whitespace"}) {
        auto* button = shown->findChild<QPushButton*>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // A zero advance runs what is due now, so both clicked sounds start before the check.
    runLoop.advance(0);
    EXPECT_EQ(startedNames(factory.starts), (std::vector<std::string>{"Verb", "Whitespace"}));
    // A click inside the legend leaves the same popup open.
    EXPECT_EQ(controller->legend(), shown);
    EXPECT_TRUE(shown->isVisible());
}

TEST_F(NoteKey, playingMark_followsEachNoteAsItSounds_andClearsAStepAfterTheLast) {
    type(QStringLiteral("Birds sing loudly"));
    controller->textView->resignFirstResponder();
    pressPlay();
    ASSERT_EQ(controller->melody.size(), 5u);
    EXPECT_EQ(shown().note, std::nullopt) << "nothing sounds before the loop runs";

    // The float time widened to double, so the targets below match the due times of the scheduled
    // notes.
    const double step = static_cast<double>(0.13f);
    // Each space is its own note, so five notes alternate word and space.
    const int starts[] = {0, 5, 6, 10, 11};  // of each note's text: "Birds", " ", "sing", " ", "loudly"
    const int ends[] = {5, 6, 10, 11, 17};
    for (std::size_t k = 0; k < 5; ++k) {
        SCOPED_TRACE("note " + std::to_string(k));
        // Just past the note's time, whichever of the two timers due then runs first.
        runLoop.advance(static_cast<double>(k) * step + 1e-6 - runLoop.now());
        ASSERT_EQ(factory.starts.size(), k + 1) << "marked when it sounds, not before";
        const Shown now = shown();
        EXPECT_EQ(now.note, k);
        ASSERT_EQ(now.marks.size(), 1u);
        EXPECT_EQ(std::make_pair(now.marks[0].start, now.marks[0].end), std::make_pair(starts[k], ends[k]));
    }
    // The last note started at 4 steps; 0.98 step later it is still marked, and another 0.02 step,
    // at 5 steps, clears it.
    runLoop.advance(step * 0.98);
    EXPECT_EQ(shown().note, 4u);
    runLoop.advance(step * 0.02);
    EXPECT_EQ(shown().note, std::nullopt);
    EXPECT_TRUE(shown().marks.empty());
    EXPECT_EQ(controller->soundingNote, std::nullopt);
}

// A moving mark repaints only the old and the new note's square, by a
// quicker path than a whole paint takes; what it leaves on screen must be
// what a whole paint shows, in the row's middle and in its rounded corners.
TEST_F(NoteKey, playingMark_paintedAloneLooksAsTheWholeRowPainted) {
    // A text long enough to give more than fifteen notes, so notes 12 to 15 exist.
    type(QStringLiteral("Birds sing loudly and the old dog barks at the moon"));
    NoteRowView* row = controller->textView2;
    ASSERT_GT(row->attributedText().size(), 15u);
    const auto wholePaint = [row] {
        // The image is sized in device pixels and tagged with the ratio, so it matches what the
        // viewport draws at this scale.
        QImage image(row->viewport()->size() * row->devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(row->devicePixelRatio());
        image.fill(Qt::transparent);
        row->viewport()->render(&image);
        return image;
    };
    QImage screen = wholePaint();
    std::optional<std::size_t> before;
    // The first note lies in a rounded corner, the next three inside them.
    for (const std::size_t note : {std::size_t{0}, std::size_t{12}, std::size_t{13}, std::size_t{15}}) {
        SCOPED_TRACE("note " + std::to_string(note));
        row->setMarkedAttachment(note);
        // Two pixels of margin on each side take in any antialiasing bleeding past the mark's
        // square.
        QRegion changed(row->markRect(note).toAlignedRect().adjusted(-2, -2, 2, 2));
        // The square of the previously marked note is also repainted, to erase its old mark.
        if (before) changed += row->markRect(*before).toAlignedRect().adjusted(-2, -2, 2, 2);
        {
            // What lies under the row, as the window paints it again first.
            QPainter clear(&screen);
            // Source mode replaces the pixels with transparency rather than blending over them.
            clear.setCompositionMode(QPainter::CompositionMode_Source);
            clear.setClipRegion(changed);
            clear.fillRect(QRect(QPoint(), row->viewport()->size()), Qt::transparent);
        }
        // The region lands with its top left at the offset given.
        row->viewport()->render(&screen, changed.boundingRect().topLeft(), changed);
        // After each step the partly repainted image must equal a whole fresh paint, pixel for
        // pixel.
        EXPECT_EQ(screen, wholePaint());
        before = note;
    }
}

TEST_F(NoteKey, escape_stopsTheNotesNotYetStarted_andClearsTheMark_whereverTheKeyboardIs) {
    QAction* stop = action("action.stop");
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(stop->shortcut(), QKeySequence(Qt::Key_Escape));
    for (const bool typing : {true, false}) {
        SCOPED_TRACE(typing ? "in the entry area" : "elsewhere");
        factory.starts.clear();
        type(QStringLiteral("Birds sing loudly"));
        // The second pass takes focus away from the entry area, so the shortcut must work from the
        // window too.
        if (!typing) controller->textView->resignFirstResponder();
        pressPlay();
        // At 0.2 seconds notes 0 and 1 have started, as 0.13 is at most 0.2 and 0.26 is later, so
        // note 1 is marked.
        runLoop.advance(0.2);
        ASSERT_EQ(shown().note, 1u);

        QTest::keyClick(typing ? static_cast<QWidget*>(controller->textView) : controller.get(), Qt::Key_Escape);
        EXPECT_EQ(shown().note, std::nullopt);
        EXPECT_TRUE(shown().marks.empty());
        runLoop.advance(2);
        // Only the two notes already started count; two more seconds would have covered the rest.
        EXPECT_EQ(factory.starts.size(), 2u) << "the notes not yet started never sound";
        EXPECT_EQ(shown().note, std::nullopt);
        EXPECT_EQ(controller->textView->text(), QStringLiteral("Birds sing loudly")) << "Escape types nothing";
    }
}

TEST_F(NoteKey, playingMark_keepsItsWordInView_inATextLongerThanTheEntryAreaShows) {
    QString text;
    // Sixty copies of the sentence overflow the entry area, so it needs a vertical scroll bar.
    for (int k = 0; k < 60; ++k) text += QStringLiteral("Birds sing loudly. ");
    type(text);
    TextView* entry = controller->textView;
    entry->moveCursor(QTextCursor::Start);  // the view back at the top
    ASSERT_EQ(entry->verticalScrollBar()->value(), 0);
    ASSERT_GT(entry->verticalScrollBar()->maximum(), 0) << "the text must not fit";
    entry->resignFirstResponder();
    pressPlay();
    const auto inView = [entry](std::size_t note, const std::vector<TextRange>& sources) {
        QTextCursor at(entry->document());
        at.setPosition(static_cast<int>(sources[note].start));
        // A note is in view when the cursor rectangle at its first source position lies inside the
        // viewport.
        return entry->viewport()->rect().contains(entry->cursorRect(at));
    };
    const double step = static_cast<double>(0.13f);
    // The first, middle and last note; the last lies far below the initial view.
    for (const std::size_t note : {std::size_t{0}, controller->melody.size() / 2, controller->melody.size() - 1}) {
        SCOPED_TRACE("note " + std::to_string(note));
        runLoop.advance(static_cast<double>(note) * step + 1e-6 - runLoop.now());
        ASSERT_EQ(shown().note, note);
        EXPECT_TRUE(inView(note, controller->noteSources));
    }
}

TEST_F(NoteKey, playingMark_leavesWhenTheTextChanges_butNotWhenEditingMerelyEnds) {
    type(QStringLiteral("Birds sing"));
    pressPlay();
    runLoop.advance(0);
    ASSERT_EQ(shown().note, 0u);
    // Ending the edit rescans unchanged text, and the mark carries on to note 1 at the next step.
    controller->textView->resignFirstResponder();  // the same text scanned again
    runLoop.advance(static_cast<double>(0.13f));
    EXPECT_EQ(shown().note, 1u);

    controller->textView->becomeFirstResponder();
    // Appending "s" changes the text, so the marks of the melody still playing no longer apply.
    QTest::keyClicks(controller->textView, QStringLiteral("s"));
    EXPECT_EQ(shown().note, std::nullopt);
    runLoop.advance(static_cast<double>(0.13f));
    EXPECT_EQ(shown().note, std::nullopt) << "the melody playing is no longer the one on show";
    // "Birds sing" has three notes, started at 0, one step and two steps; the last played after
    // the edit.
    EXPECT_EQ(factory.starts.size(), 3u) << "though it plays on";
}

}  // namespace
}  // namespace partsong::test
