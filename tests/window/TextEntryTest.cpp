/*
 * Types, pastes and sets text in the entry area and checks the scans, the melody and the note row
 * that follow, using the plain WindowFixture. The tests count the console lines the controller
 * prints ("start making melody", "DidEndEditing", "handleTap") to tell scans and editing events
 * apart. Where only the action under test should count, they clear the lines first.
 */
#include <QClipboard>
#include <QScrollArea>

#include <QTest>
#include "window/widgets/BorderedScrollArea.h"

#include "WindowFixture.h"
#include "melody/Scan.h"
#include "support/RecordingConsole.h"
#include "window/widgets/Button.h"
#include "window/widgets/NoteRowView.h"
#include "window/widgets/View.h"

namespace partsong::test {
namespace {

using TextEntry = WindowFixture;

TEST_F(TextEntry, typing_rescansAndRedrawsTheNoteRowWithClassColours) {
    controller->textView->becomeFirstResponder();
    QTest::keyClicks(controller->textView, "She sings");
    EXPECT_EQ(controller->melody, (std::vector<std::string>{"Pronoun", "Whitespace", "Verb"}));
    const auto& glyphs = controller->textView2->attributedText();
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_EQ(glyphColor(glyphs[0]), QColor(52, 199, 89));  // green
    EXPECT_EQ(glyphColor(glyphs[1]), QColor(0, 0, 0));
    EXPECT_EQ(glyphColor(glyphs[2]), QColor(255, 45, 85));  // pink
    EXPECT_EQ(controller->textView2->textAlignment(), Qt::AlignHCenter);
    // One scan for the begin of editing, one per typed character.
    EXPECT_EQ(count("start making melody"), 1 + 9);
}

TEST_F(TextEntry, returnKey_endsEditingWithoutALineBreak_andScansOnce) {
    controller->textView->becomeFirstResponder();
    QTest::keyClicks(controller->textView, "Hello");
    console.lines.clear();
    // Return ends editing instead of inserting a line break, whereas the paste test below shows a
    // pasted line feed is kept.
    QTest::keyClick(controller->textView, Qt::Key_Return);
    EXPECT_EQ(controller->textView->text(), "Hello");
    EXPECT_FALSE(controller->textView->isEditing());
    EXPECT_EQ(count("DidEndEditing"), 1);
    EXPECT_EQ(count("start making melody"), 1);
}

TEST_F(TextEntry, pastedTextWithALineFeed_isAcceptedWhole) {
    controller->textView->becomeFirstResponder();
    QApplication::clipboard()->setText("one\ntwo");
    // A paste goes in as one change, so the line feed inside it survives.
    controller->textView->paste();
    EXPECT_EQ(controller->textView->text(), "one\ntwo");
    EXPECT_EQ(controller->melody.size(), 3u);  // word, line break, word
}

// What the entry area holds is what was typed: a no-break space stays one
// (it does not tag as a space), a line separator stays a line separator,
// and the window scans exactly what the command line scans.
TEST_F(TextEntry, textIsReadExactlyAsTyped_forScanSaveAndShare) {
    // A no-break space, two no-break spaces, a line separator and a leading U+FEFF are each typed
    // or pasted and must come back unchanged.
    const QString cases[] = {
        QStringLiteral("ten\u00A0km away"),
        QStringLiteral("two\u00A0\u00A0spaces"),
        QStringLiteral("one\u2028line"),
        QStringLiteral("\uFEFFmarked"),
    };
    for (const QString& typed : cases) {
        SCOPED_TRACE(typed.toStdString());
        controller->textView->setText(QString());
        controller->textView->becomeFirstResponder();
        for (const QChar c : typed) {
            // Keys for what a keyboard types; the rest arrives by paste.
            if (!c.isPrint()) {
                QApplication::clipboard()->setText(QString(c));
                controller->textView->paste();
            } else {
                // Key_unknown with the character as the event's text makes the widget insert that
                // character rather than act on a key code.
                QTest::sendKeyEvent(QTest::Click, controller->textView, Qt::Key_unknown, QString(c), Qt::NoModifier);
            }
        }
        EXPECT_EQ(controller->textView->text(), typed);
        // A separate console keeps the reference scan from adding lines to the fixture's counts.
        RecordingConsole quiet;
        EXPECT_EQ(controller->melody, scan(typed.toStdString(), sharedTaggerModel(), quiet));

        // setText must round-trip the same characters as typing does.
        controller->textView->setText(typed);
        EXPECT_EQ(controller->textView->text(), typed);
    }
}

TEST_F(TextEntry, backgroundTap_endsEditing) {
    controller->textView->becomeFirstResponder();
    console.lines.clear();
    // At a height of 700 out of 844, the click falls on the window's own background, outside the
    // entry area.
    QTest::mouseClick(controller.get(), Qt::LeftButton, {}, QPoint(20, 700));  // the control panel
    EXPECT_EQ(count("handleTap"), 1);
    EXPECT_EQ(count("DidEndEditing"), 1);
    EXPECT_FALSE(controller->textView->isEditing());
}

TEST_F(TextEntry, onlyTheEntryAreaScans_byIdentity) {
    TextView other(controller.get());
    other.setDelegate(controller.get());
    other.setFocus();
    console.lines.clear();
    // The delegate methods are called directly with a view that is not the entry area. Nothing is
    // scanned, yet the begin-editing line still prints.
    controller->textViewDidChange(&other);
    controller->textViewDidBeginEditing(&other);
    EXPECT_EQ(count("start making melody"), 0);
    EXPECT_EQ(count("DidBeginEditing"), 1);
    // For any other view a line break is allowed; only the entry area turns Return into the end of
    // editing.
    EXPECT_TRUE(controller->shouldChangeTextInRange(&other, 0, 0, "\n"));
}

TEST_F(TextEntry, pickingAPhrase_replacesTheTextAndRedrawsWithoutPlaying) {
    controller->textView->setText("old words");
    // The alpha is set directly to stand for an open list, without pressing save.
    setAlpha(controller->scrollView, 1.0);
    // A bare CustomButton carrying the phrase in customTag is enough for changeButton to act on.
    CustomButton phrase(controller.get());
    phrase.customTag = "Birds sing";
    controller->changeButton(&phrase);
    EXPECT_EQ(controller->textView->text(), "Birds sing");
    EXPECT_EQ(alphaOf(controller->scrollView), 0.0);
    // "Birds sing" draws three glyphs: a word, a space and a word.
    EXPECT_EQ(controller->textView2->attributedText().size(), 3u);
}

TEST_F(TextEntry, emptyText_clearsTheNoteRowAndKeepsItsAlignment) {
    controller->textView->setText("Hi");
    controller->scanFrom("keyboard");
    controller->textView->setText("");
    controller->scanFrom("keyboard");
    EXPECT_TRUE(controller->textView2->attributedText().empty());
    EXPECT_EQ(controller->textView2->textAlignment(), Qt::AlignHCenter);
}

TEST_F(TextEntry, playScan_leavesTheNoteRowAsItWas) {
    controller->textView->setText("Hi");
    controller->scanFrom("keyboard");
    controller->textView->setText("Birds sing loudly");
    // A scan from "button" updates the melody to five classes but leaves the note row as it was
    // drawn for "Hi", with one glyph.
    controller->scanFrom("button");
    EXPECT_EQ(controller->melody.size(), 5u);
    EXPECT_EQ(controller->textView2->attributedText().size(), 1u);
}

}  // namespace
}  // namespace partsong::test
