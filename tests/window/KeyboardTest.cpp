#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTest>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "WindowFixture.h"
#include "doubles/MemoryDefaults.h"
#include "phrases/PhraseList.h"
#include "phrases/ShareItem.h"
#include "ports/ShareSheet.h"
#include "window/widgets/BorderedScrollArea.h"
#include "window/widgets/Button.h"
#include "window/widgets/CustomSlider.h"
#include "window/widgets/NoteRowView.h"
#include "window/widgets/PhraseRow.h"
#include "window/widgets/StackView.h"
#include "window/widgets/View.h"

namespace partsong::test {
namespace {

using Strings = std::vector<std::string>;

// Notes each presentation among the diagnostic lines, so that a run's lines
// show whether the sheet came.
class NotingShareSheet final : public ShareSheet {
public:
    explicit NotingShareSheet(RecordingConsole& console) : console_(console) {}
    void present(const ShareItem&, const Rect& anchor) override {
        console_.lines.push_back("sheet at " + std::to_string(anchor.x));
    }

private:
    RecordingConsole& console_;
};

// The window driven from the keyboard alone: every key goes where the
// keyboard focus is, as a user's would.
class Keyboard : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        ASSERT_TRUE(QTest::qWaitForWindowActive(controller.get()));
    }

    void reopenWith(const Strings& saved) {
        open(std::make_shared<MemoryDefaults>(MemoryDefaults::Values{{kSavedPhrasesKey, saved}}));
        ASSERT_TRUE(QTest::qWaitForWindowActive(controller.get()));
    }

    // Whether the button's spring, which runs in real time, comes to rest at
    // `scale` (on a busy machine its last step may come late).
    static bool springsTo(const Button* button, double scale) {
        return QTest::qWaitFor([&] { return std::abs(button->scale() - scale) < 1e-6; }, 5000);
    }
    static QWidget* focus() { return QApplication::focusWidget(); }
    static void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(focus(), k, modifiers);
    }
    void typeText(const char* text) { QTest::keyClicks(focus(), text); }

    // Where each Tab (or Shift+Tab) takes the focus, `steps` times.
    std::vector<QWidget*> walk(int steps, bool backwards = false) {
        std::vector<QWidget*> visited;
        for (int i = 0; i < steps; ++i) {
            key(backwards ? Qt::Key_Backtab : Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
            visited.push_back(focus());
        }
        return visited;
    }

    NotingShareSheet sheets{console};

    QAction* action(const char* name) const { return controller->findChild<QAction*>(QString::fromLatin1(name)); }
    bool listIsOpen() const { return alphaOf(controller->scrollView) == 1.0; }
    CustomButton* rowButton(std::size_t row, std::size_t column) const {
        auto* r = qobject_cast<PhraseRow*>(controller->stackView2->arrangedSubviews().at(row));
        return static_cast<CustomButton*>(r->arrangedSubviews().at(column));
    }
};

TEST_F(Keyboard, atStart_theEntryAreaHoldsTheKeyboardUnderItsPlaceholder) {
    EXPECT_EQ(focus(), controller->textView);
    EXPECT_EQ(controller->textView->placeholderText(), "Type a sentence");
    // Taking the keyboard is a begin of editing like any other: it scans the
    // empty text, which leaves the note row empty.
    EXPECT_TRUE(controller->textView->isEditing());
    EXPECT_EQ(count("DidBeginEditing"), 1);
    EXPECT_TRUE(controller->melody.empty());
    EXPECT_TRUE(controller->textView2->attributedText().empty());

    // The placeholder is drawn while the area is empty, and goes with the first letter.
    const auto inked = [this] {
        const QImage image = controller->textView->viewport()->grab().toImage();
        int grey = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (const QColor c = image.pixelColor(x, y); c.red() < 230 && c.red() > 60) ++grey;
        return grey;
    };
    EXPECT_GT(inked(), 50);
    controller->textView->setText(QStringLiteral("."));
    EXPECT_LT(inked(), 50);
}

TEST_F(Keyboard, typingRightAfterStart_fillsTheNoteRow) {
    typeText("She sings");
    EXPECT_EQ(controller->textView->text(), "She sings");
    EXPECT_EQ(controller->melody, (Strings{"Pronoun", "Whitespace", "Verb"}));
    EXPECT_EQ(controller->textView2->attributedText().size(), 3u);
}

TEST_F(Keyboard, tab_walksEveryControlInReadingOrderAndComesBack) {
    ViewController& c = *controller;
    const std::vector<QWidget*> forwards{c.saveButton,  c.shareButton, c.timeSlider, c.typeButton,
                                         c.speakButton, c.playButton,  c.textView};
    EXPECT_EQ(walk(7), forwards);
    const std::vector<QWidget*> backwards{c.playButton,  c.speakButton, c.typeButton, c.timeSlider,
                                          c.shareButton, c.saveButton,  c.textView};
    EXPECT_EQ(walk(7, true), backwards);
    // Leaving and coming back are ends and begins of editing, each with its scan.
    EXPECT_EQ(count("DidEndEditing"), 2);
    EXPECT_EQ(count("DidBeginEditing"), 3);
}

TEST_F(Keyboard, tab_reachesTheSavedSentencesOnlyWhileTheListIsOpen) {
    reopenWith({"Birds sing", "Dogs bark"});
    key(Qt::Key_Tab);
    ASSERT_EQ(focus(), controller->saveButton);
    key(Qt::Key_Space);  // opens the list
    ASSERT_TRUE(listIsOpen());
    const std::vector<QWidget*> expected{rowButton(0, 0), rowButton(0, 1), rowButton(1, 0), rowButton(1, 1),
                                         controller->shareButton};
    EXPECT_EQ(walk(5), expected);

    // Deleting the focused row hands the focus to the same button of the row
    // that takes its place, then of the one above; the last gives it back to save.
    walk(1, true);
    ASSERT_EQ(focus(), rowButton(1, 1));
    key(Qt::Key_Space);
    QTest::qWait(0);
    EXPECT_EQ(controller->savedPhrases, (Strings{"Birds sing"}));
    EXPECT_EQ(focus(), rowButton(0, 1));

    // A pick closes the list; the focus goes back to the save button.
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(focus(), rowButton(0, 0));
    key(Qt::Key_Return);
    EXPECT_FALSE(listIsOpen());
    EXPECT_EQ(controller->textView->text(), "Birds sing");
    EXPECT_EQ(focus(), controller->saveButton);
    EXPECT_EQ(walk(1).front(), controller->shareButton);
}

TEST_F(Keyboard, ctrlTab_typesATabWhichScansAsAWhitespaceNote) {
    typeText("Hello");
    key(Qt::Key_Tab, Qt::ControlModifier);
    typeText("There");
    EXPECT_EQ(controller->textView->text(), "Hello\tThere");
    EXPECT_EQ(focus(), controller->textView);
    ASSERT_EQ(controller->melody.size(), 3u);
    EXPECT_EQ(controller->melody[1], "Whitespace");
}

// Space and Enter press the focused button as a finger does: it grows while
// the key is down and acts when the key comes up, and does what a click
// does, line for line.
TEST_F(Keyboard, spaceAndEnter_pressTheFocusedButtonAsAClickDoes) {
    controller->textView->setText(QStringLiteral("Cats purr"));
    Button* play = controller->playButton;
    const QPoint centre = play->mapFromParent(play->frame().center().toPoint());
    console.lines.clear();
    QTest::mouseClick(play, Qt::LeftButton, {}, centre);
    const Strings clicked = console.lines;
    ASSERT_FALSE(clicked.empty());

    key(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(focus(), play);
    for (const Qt::Key k : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(QKeySequence(k).toString().toStdString());
        console.lines.clear();
        const int ticks = haptics.ticks;
        QTest::keyPress(play, k);
        EXPECT_TRUE(springsTo(play, 1.03));
        EXPECT_EQ(haptics.ticks, ticks + 1);
        EXPECT_TRUE(console.lines.empty());
        QTest::keyRelease(play, k);
        EXPECT_EQ(console.lines, clicked);
        EXPECT_TRUE(springsTo(play, 1.0));
    }
    // Leaving the button with the key held springs it back without acting.
    console.lines.clear();
    QTest::keyPress(play, Qt::Key_Space);
    key(Qt::Key_Tab);
    QTest::keyRelease(focus(), Qt::Key_Space);
    EXPECT_TRUE(springsTo(play, 1.0));
    EXPECT_EQ(std::count(console.lines.begin(), console.lines.end(), "start making melody"),
              1);  // begin of editing only
}

// The ring shows on the control that has the focus, inside its face, in
// the window's pink; a click presses a button without taking the keyboard.
TEST_F(Keyboard, theFocusedControlShowsAPinkRing_andAClickTakesNoFocus) {
    const auto pinkPixels = [](QWidget* widget) {
        const QImage image = shownAround(widget);
        int pink = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == QColor(255, 45, 85)) ++pink;
        return pink;
    };
    // Save sits on white, type on the pink panel, the slider's thumb is black.
    for (QWidget* control :
         std::vector<QWidget*>{controller->saveButton, controller->typeButton, controller->timeSlider}) {
        SCOPED_TRACE(control->accessibleName().toStdString());
        controller->textView->setFocus(Qt::TabFocusReason);
        const int without = pinkPixels(control);
        control->setFocus(Qt::TabFocusReason);
        EXPECT_GT(pinkPixels(control), without + 60);
    }

    controller->textView->setFocus(Qt::TabFocusReason);
    Button* share = controller->shareButton;
    QTest::mouseClick(share, Qt::LeftButton, {}, share->mapFromParent(share->frame().center().toPoint()));
    CustomSlider* slider = controller->timeSlider;
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() / 2, slider->height() * 3 / 4));
    EXPECT_EQ(focus(), controller->textView);
}

// A delete button is only as tall as its pink symbol: its ring goes around
// the symbol and leaves it as it was.
TEST_F(Keyboard, aDeleteButtonsRing_goesAroundItsSymbol) {
    reopenWith({"Dogs bark"});
    controller->saveButton->click();
    ASSERT_TRUE(listIsOpen());
    Button* removal = rowButton(0, 1);
    QWidget* row = removal->parentWidget();
    const auto shown = [row] {
        QTest::qWait(50);
        return row->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QImage before = shown();
    removal->setFocus(Qt::TabFocusReason);
    const QImage focused = shown();
    int changedInside = 0, changedAround = 0;
    const QRectF frame = removal->frame();  // in the row's coordinates
    const QImage title = removal->titleImage();
    const QSizeF side = QSizeF(title.size()) / title.devicePixelRatio();
    // Where the symbol is drawn (at the face's left, past the title's inset of 4), less
    // a pixel lost to rounding.
    const QRect image = QRectF(frame.left() + 4, frame.center().y() - side.height() / 2, side.width(), side.height())
                            .toAlignedRect()
                            .adjusted(2, 2, -2, -2);
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (before.pixel(x, y) != focused.pixel(x, y)) ++(image.contains(x, y) ? changedInside : changedAround);
    EXPECT_EQ(changedInside, 0);
    EXPECT_GT(changedAround, 100);
}

// An arrow key moves the slider a hundredth, exactly as a drag to that
// value does: the same lines, tick, tempo and label.
TEST_F(Keyboard, arrowKeys_stepTheSliderAsADragToThatValueDoes) {
    CustomSlider* slider = controller->timeSlider;
    struct Outcome {
        Strings lines;
        int ticks;
        float time;
        QString label;
        int labelX;
    };
    const auto outcome = [this](const std::function<void()>& move) {
        console.lines.clear();
        const int ticks = haptics.ticks;
        move();
        return Outcome{console.lines, haptics.ticks - ticks, controller->time, controller->timeLabel->text(),
                       controller->timeLabel->geometry().center().x()};
    };
    const auto dragTo = [slider](float value) {
        slider->setValue(value);
        emit slider->valueChanged(slider);
    };
    const auto reset = [&] { outcome([&] { dragTo(0.13f); }); };
    slider->setFocus(Qt::TabFocusReason);

    struct Case {
        Qt::Key key;
        float to;
    };
    const Case cases[] = {{Qt::Key_Right, 0.14f}, {Qt::Key_Up, 0.14f},     {Qt::Key_Left, 0.12f},
                          {Qt::Key_Down, 0.12f},  {Qt::Key_PageUp, 0.18f}, {Qt::Key_PageDown, 0.08f},
                          {Qt::Key_End, 0.25f},   {Qt::Key_Home, 0.01f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
        reset();
        const Outcome byKey = outcome([&] { QTest::keyClick(slider, c.key); });
        reset();
        const Outcome byDrag = outcome([&] { dragTo(c.to); });
        EXPECT_EQ(byKey.lines, byDrag.lines);
        EXPECT_EQ(byKey.ticks, 1);
        EXPECT_EQ(byKey.time, c.to);
        EXPECT_EQ(byKey.label, byDrag.label);
        EXPECT_EQ(byKey.labelX, byDrag.labelX);
    }

    // At an end the key has nowhere to go and reports nothing.
    outcome([&] { dragTo(0.25f); });
    const Outcome atEnd = outcome([&] { QTest::keyClick(slider, Qt::Key_Right); });
    EXPECT_TRUE(atEnd.lines.empty());
    EXPECT_EQ(atEnd.time, 0.25f);
}

// Each shortcut does what its button does, line for line, wherever the
// focus is (the entry area included: Ctrl+D dictates there instead of
// deleting a letter), and is offered in the window's context menu.
TEST_F(Keyboard, shortcuts_doWhatTheirButtonsDo) {
    struct Case {
        const char* action;
        QKeyCombination keys;
        Button* ViewController::*button;
    };
    const Case cases[] = {
        {"action.play", Qt::CTRL | Qt::Key_Return, &ViewController::playButton},
        {"action.play", Qt::CTRL | Qt::Key_Enter, &ViewController::playButton},
        {"action.save", Qt::CTRL | Qt::Key_S, &ViewController::saveButton},
        {"action.share", Qt::CTRL | Qt::SHIFT | Qt::Key_S, &ViewController::shareButton},
        {"action.dictate", Qt::CTRL | Qt::Key_D, &ViewController::speakButton},
    };
    // What a run does from a fresh window with a sentence typed in.
    const auto run = [this](const std::function<void()>& press) {
        reopenWith({});
        controller->setShareSheet(&sheets);
        typeText("Owls hoot");
        key(Qt::Key_Home);
        console.lines.clear();
        const int ticks = haptics.ticks;
        press();
        runLoop.advance(1.0);
        return std::make_tuple(console.lines, haptics.ticks - ticks, controller->textView->text(), listIsOpen());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        const auto clicked = run([&] {
            Button* button = (*controller).*c.button;
            QTest::mouseClick(button, Qt::LeftButton, {}, button->mapFromParent(button->frame().center().toPoint()));
        });
        const auto pressed = run([&] { QTest::keyClick(focus(), c.keys.key(), c.keys.keyboardModifiers()); });
        EXPECT_EQ(pressed, clicked);
        EXPECT_EQ(focus(), controller->textView);

        QAction* shortcut = action(c.action);
        ASSERT_NE(shortcut, nullptr);
        EXPECT_TRUE(shortcut->shortcuts().contains(QKeySequence(c.keys)));
        EXPECT_TRUE(controller->actions().contains(shortcut));
    }
    EXPECT_EQ(controller->contextMenuPolicy(), Qt::ActionsContextMenu);
}

// Text fields claim some chords for editing (Ctrl+D deletes forward on
// X11, which the offscreen platform does not bind); a shortcut of the window
// on such a chord still wins in the entry area. Ctrl+A, select all on every
// platform, stands in for it here.
TEST_F(Keyboard, aWindowShortcut_winsOverTheEntryAreasOwnUseOfItsChord) {
    typeText("Owls");
    int triggered = 0;
    auto* chord = new QAction(controller.get());
    chord->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    QObject::connect(chord, &QAction::triggered, [&triggered] { ++triggered; });
    controller->addAction(chord);
    key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(triggered, 1);
    EXPECT_FALSE(controller->textView->textCursor().hasSelection());
    // Without the window's action the chord is the entry area's again.
    controller->removeAction(chord);
    key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(triggered, 1);
    EXPECT_TRUE(controller->textView->textCursor().hasSelection());
}

// Every part of the window adds its actions; the menu shows them in groups,
// each with the shortcut it answers to.
TEST_F(Keyboard, theContextMenuListsEveryActionInItsGroup) {
    std::vector<std::string> listed;
    for (const QAction* entry : controller->actions()) {
        listed.push_back(entry->isSeparator() ? "-" : entry->objectName().toStdString());
        // The Colours submenu is the one entry without a shortcut.
        if (!entry->isSeparator() && entry->objectName() != QLatin1String("action.palette")) {
            EXPECT_FALSE(entry->shortcut().isEmpty()) << listed.back();
        }
    }
    const std::vector<std::string> expected{
        "action.play", "action.stop",   "action.dictate", "action.save", "action.share", "action.export",
        "-",           "action.legend", "action.palette", "-",           "action.quit",
    };
    EXPECT_EQ(listed, expected);
}

TEST_F(Keyboard, ctrlQ_closesTheWindowAsItsCloseButtonDoes) {
    ASSERT_NE(action("action.quit"), nullptr);
    EXPECT_TRUE(controller->actions().contains(action("action.quit")));
    key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(controller->isVisible());
}

}  // namespace
}  // namespace partsong::test
