/*
 * Checks the window's fixed size and frame buttons, and where each view of the shared fixture's
 * window sits. It also checks the tempo row's order, the empty start state, which of two
 * overlapping buttons takes a click, and that a rendered note row shows its class colours. The
 * frame checks compare against the rectangles screenGeometry computes for a 390 by 844 layout,
 * each within one pixel. expectFrame accepts integer or floating rectangles, so widgets and the
 * custom buttons' frames share one check.
 */
#include <QLabel>
#include <QScrollArea>

#include "window/widgets/BorderedScrollArea.h"

#include "WindowFixture.h"
#include "app/Application.h"
#include "layout/ScreenGeometry.h"
#include "window/widgets/Button.h"
#include "window/widgets/CustomSlider.h"
#include "window/widgets/NoteRowView.h"
#include "window/widgets/StackView.h"
#include "window/widgets/View.h"

namespace partsong::test {
namespace {

using Layout = WindowFixture;

void expectFrame(const QRect& actual, const Rect& expected, const char* name) {
    // One pixel of slack in each edge absorbs the rounding between the geometry's real numbers and
    // widget coordinates.
    EXPECT_NEAR(actual.x(), expected.x, 1.0) << name;
    EXPECT_NEAR(actual.y(), expected.y, 1.0) << name;
    EXPECT_NEAR(actual.width(), expected.width, 1.0) << name;
    EXPECT_NEAR(actual.height(), expected.height, 1.0) << name;
}

void expectFrame(const QRectF& actual, const Rect& expected, const char* name) {
    // toRect rounds each edge, so a frame of 10.4 compares as 10.
    expectFrame(actual.toRect(), expected, name);
}

// The window keeps the size its layout was computed for, and its frame
// offers minimise and close but no maximise button that could do nothing.
TEST(Window, fixedSize_offersNoMaximiseButton) {
    QWidget window;
    // Setting equal minimum and maximum size keeps the window from being resized, which is what
    // the first check shows.
    fixWindowSize(window, windowSizeFor(700));
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_EQ(window.size(), windowSizeFor(700));
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowTitleHint);
}

TEST_F(Layout, viewsSitWhereTheGeometrySays) {
    // The window built by the fixture must match these expected frames, or every frame check below
    // fails.
    const ScreenGeometry g = screenGeometry(390, 844, 0);
    expectFrame(controller->textView->geometry(), g.textView, "textView");
    expectFrame(controller->textView2->geometry(), g.textView2, "textView2");
    expectFrame(controller->playButton->frame(), g.playButton, "playButton");
    expectFrame(controller->typeButton->frame(), g.typeButton, "typeButton");
    expectFrame(controller->speakButton->frame(), g.speakButton, "speakButton");
    expectFrame(controller->saveButton->frame(), g.saveButton, "saveButton");
    expectFrame(controller->shareButton->frame(), g.shareButton, "shareButton");
    expectFrame(controller->stackView->geometry(), g.tempoRow, "stackView");
    expectFrame(controller->scrollView->geometry(), g.scrollView, "scrollView");
    // Only the width of this icon is constrained; its rounded value is compared exactly.
    EXPECT_EQ(controller->timeIcon2->width(), qRound(g.timeIconWidthConstraint));
    EXPECT_EQ(controller->timeLabel->text(), "0.13");
    // The slider's value is compared as a float with the float literal, so the comparison is
    // exact.
    EXPECT_EQ(controller->timeSlider->value(), 0.13f);
}

TEST_F(Layout, tempoRowHoldsSpacerIconsSliderInOrder) {
    const auto& arranged = controller->stackView->arrangedSubviews();
    ASSERT_EQ(arranged.size(), 5u);
    EXPECT_EQ(arranged[1], controller->timeIcon2);
    EXPECT_EQ(arranged[2], controller->timeSlider);
    EXPECT_EQ(arranged[3], controller->timeIcon);
}

TEST_F(Layout, startsWithEmptyRowsAndAnInvisiblePhraseList) {
    EXPECT_TRUE(controller->textView->text().isEmpty());
    EXPECT_TRUE(controller->textView2->attributedText().empty());
    EXPECT_EQ(alphaOf(controller->scrollView), 0.0);
    EXPECT_TRUE(controller->melody.empty());
    EXPECT_EQ(controller->time, 0.13f);
    // 0.13f is the float nearest to 0.13; widened to double it reads exactly 0.12999999523162842.
    EXPECT_EQ(static_cast<double>(controller->time), 0.12999999523162842);
}

TEST_F(Layout, modeButtonsOverlapWithTheMicrophoneOnTop) {
    // The microphone button was added last of the three, so it takes a click
    // in the two points where it overlaps the type button.
    const QRectF type = controller->typeButton->frame();
    // One point inside the type button's right edge, at its vertical centre, which the speak
    // button also covers.
    const QPoint overlap(qRound(type.right() - 1), qRound(type.center().y()));
    // childAt gives the topmost widget under the point.
    EXPECT_EQ(controller->childAt(overlap), controller->speakButton);
}

TEST_F(Layout, grabbedWindow_showsNotesInTheirClassColours) {
    controller->textView->setText("She sings");
    // Scanning builds the note row from the entry text; "She sings" holds a pronoun and a verb,
    // which draw in different colours.
    controller->scanFrom("keyboard");
    const QImage shot = controller->grab().toImage();
    const QRect row = controller->textView2->geometry();
    bool green = false, pink = false;
    // Every pixel inside the note row's rectangle is tested for an exact match with either colour;
    // each test only has to succeed once.
    for (int y = row.top(); y < row.bottom(); ++y) {
        for (int x = row.left(); x < row.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            green = green || c == QColor(52, 199, 89);
            pink = pink || c == QColor(255, 45, 85);
        }
    }
    EXPECT_TRUE(green);
    EXPECT_TRUE(pink);
}

}  // namespace
}  // namespace partsong::test
