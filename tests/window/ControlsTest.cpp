/*
 * Widget tests for the window's buttons and time slider. They cover pixel checks of button faces
 * drawn at fractional frames, the slider's rounding, label placement and haptic ticks, button
 * press and drag behaviour, and accessible names. The TEST_F cases use WindowFixture's controller,
 * haptics, console and helpers. They clear console.lines before an action so that count() sees
 * only what that action printed. settle() waits in real time for the spring animations before
 * scales are read.
 */
#include <QLabel>
#include <QScrollArea>

#include <QTest>
#include "window/widgets/BorderedScrollArea.h"

#include "WindowFixture.h"
#include "window/widgets/Button.h"
#include "window/widgets/CustomSlider.h"
#include "window/widgets/NoteRowView.h"
#include "window/widgets/View.h"

namespace partsong::test {
namespace {

using Controls = WindowFixture;

// Lets the real-time spring animations run to their end.
void settle() { QTest::qWait(300); }

// Three white faces side by side with hard shadows, as the mode buttons sit
// in their panel, at edges that fall between pixels as they do in a window
// scaled to fit the screen.
class Panel {
public:
    // A pink background, so any pixel that is neither face nor shadow stands out.
    Panel() {
        root.setAutoFillBackground(true);
        root.setPalette(QPalette(QColor(255, 45, 85)));
        root.resize(200, 100);
        for (Button* button : {&left, &middle, &right}) {
            button->setBackgroundColor(Qt::white);
            button->setShadow({0, 5}, Qt::black, 1.0);
        }
        // The frames chain exactly, 20.4 + 60.35 = 80.75 and 80.75 + 40.35 = 121.1, so the faces
        // meet at fractional x; all of them end at y 60.7.
        left.setFrame(QRectF(20.4, 20.3, 60.35, 40.4));
        middle.setFrame(QRectF(80.75, 20.3, 40.35, 40.4));  // flush with the right edge of `left`
        right.setFrame(QRectF(121.1, 20.3, 60.35, 40.4));
        middle.setGrowsWithinFrame(true);
        // Raised so that the middle face draws over both neighbours' shadows.
        middle.raise();
    }
    // Converted to RGB32 so pixel() returns plain opaque colours to compare.
    QImage image() { return root.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    QWidget root;
    Button left{&root};
    Button middle{&root};
    Button right{&root};
};

// The threshold leaves room for slight blending at the edges.
bool isWhite(QRgb pixel) { return qRed(pixel) > 250 && qGreen(pixel) > 250 && qBlue(pixel) > 250; }

TEST(ButtonFace, aShadowNeverShowsThroughTheFaceAtAnEdgeBetweenPixels) {
    Panel panel;
    const QImage image = panel.image();
    // Every column across the faces, every row of them, is white: no seam
    // where an edge of the middle face cuts a pixel.
    for (int x = 21; x <= 180; ++x)
        for (int y = 22; y <= 59; ++y) ASSERT_TRUE(isWhite(image.pixel(x, y))) << x << "," << y;
}

TEST(ButtonFace, aFaceSetIntoAPanel_growsOnlyItsTitleWhenPressed) {
    Panel panel;
    const QImage resting = panel.image();
    // Rows 18 and 63 lie above the faces, which start at y 20.3, and inside the 5-pixel shadow
    // below their bottom at 60.7. Columns 75..125 cover the middle face and its joins with both
    // neighbours.
    panel.middle.setScale(1.1);
    const QImage pressed = panel.image();
    // Above the panel, and in the shadow beneath it, nothing changes.
    for (int x = 75; x <= 125; ++x) {
        EXPECT_EQ(pressed.pixel(x, 18), resting.pixel(x, 18)) << x;
        EXPECT_EQ(pressed.pixel(x, 63), resting.pixel(x, 63)) << x;
    }
}

TEST_F(Controls, slider_roundsToHundredthsAndWritesTheLabelInShortestForm) {
    struct Case {
        float value;
        float time;
        const char* label;
    };
    // 0.125 rounds up to 0.13, and the labels drop trailing zeros, so they read "0.1" rather than
    // "0.10".
    const Case cases[] = {{0.125f, 0.13f, "0.13"},
                          {0.135f, 0.14f, "0.14"},
                          {0.1f, 0.1f, "0.1"},
                          {0.01f, 0.01f, "0.01"},
                          {0.25f, 0.25f, "0.25"}};
    for (const Case& c : cases) {
        controller->timeSlider->setValue(c.value);
        controller->sliderValueDidChange(controller->timeSlider);
        EXPECT_EQ(controller->time, c.time) << c.value;
        EXPECT_EQ(controller->timeLabel->text(), c.label) << c.value;
    }
}

TEST_F(Controls, slider_labelFollowsTheThumb_andTicksOncePerHundredth) {
    CustomSlider* slider = controller->timeSlider;
    // One y for press, move and release, so the drag is purely horizontal, from the left end to
    // the right end, which reaches 0.25.
    const int y = slider->height() * 3 / 4;
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(2, y));
    const int ticksAtStart = haptics.ticks;
    QTest::mouseMove(slider, QPoint(slider->width() - 2, y));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(slider->width() - 2, y));
    EXPECT_EQ(controller->time, 0.25f);
    EXPECT_GE(haptics.ticks, ticksAtStart + 1);

    const QRectF bounds = slider->boundsRect();
    const QRectF thumb = slider->thumbRectForBounds(bounds, slider->trackRectForBounds(bounds), slider->value());
    // The thumb centre mapped into the controller's coordinates, where the label's geometry lives.
    const double thumbCentre = slider->mapTo(controller.get(), QPoint(0, 0)).x() + thumb.center().x();
    EXPECT_NEAR(controller->timeLabel->geometry().center().x(), thumbCentre, 1.0);

    const int before = haptics.ticks;
    // 0.131 and 0.134 both round to 0.13, so only the first change crosses a hundredth and ticks.
    slider->setValue(0.131f);
    controller->sliderValueDidChange(slider);
    const int afterEntering = haptics.ticks;
    slider->setValue(0.134f);
    controller->sliderValueDidChange(slider);
    EXPECT_EQ(afterEntering, before + 1);     // 0.25 -> 0.13
    EXPECT_EQ(haptics.ticks, afterEntering);  // still 0.13
    EXPECT_EQ(controller->time, 0.13f);
}

TEST_F(Controls, pressAndReleaseInside_growsThenRunsTheActionOnceAtNormalSize) {
    controller->handleTap();  // the entry area gives up the keyboard it has at start
    Button* type = controller->typeButton;
    // frame() is in parent coordinates, so it is mapped into the button's own before pressing.
    const QPoint centre = type->mapFromParent(type->frame().center().toPoint());
    QTest::mousePress(type, Qt::LeftButton, {}, centre);
    settle();
    // Pressed, the button settles at 1.03 with one haptic tick; only the release runs the action,
    // once it is back at 1.0.
    EXPECT_NEAR(type->scale(), 1.03, 1e-6);
    EXPECT_EQ(haptics.ticks, 1);
    console.lines.clear();
    QTest::mouseRelease(type, Qt::LeftButton, {}, centre);
    settle();
    EXPECT_NEAR(type->scale(), 1.0, 1e-6);
    EXPECT_TRUE(controller->textView->isEditing());
    EXPECT_EQ(count("DidBeginEditing"), 1);
}

TEST_F(Controls, draggingOffAButton_springsBackWithoutTheAction) {
    Button* play = controller->playButton;
    const QPoint centre = play->mapFromParent(play->frame().center().toPoint());
    QTest::mousePress(play, Qt::LeftButton, {}, centre);
    settle();
    // 400 pixels up leaves the button, which springs back to 1.0 before the release; releasing
    // there prints no scan.
    QTest::mouseMove(play, centre + QPoint(0, -400));
    settle();
    EXPECT_NEAR(play->scale(), 1.0, 1e-6);
    console.lines.clear();
    QTest::mouseRelease(play, Qt::LeftButton, {}, centre + QPoint(0, -400));
    EXPECT_EQ(count("start making melody"), 0);
}

TEST_F(Controls, playButton_scansWithoutRedrawing) {
    controller->textView->setText("Cats purr");
    Button* play = controller->playButton;
    const QPoint centre = play->mapFromParent(play->frame().center().toPoint());
    QTest::mouseClick(play, Qt::LeftButton, {}, centre);
    // Playing scans the text into three melody entries and leaves textView2's attributed text
    // empty.
    EXPECT_EQ(controller->melody.size(), 3u);
    EXPECT_TRUE(controller->textView2->attributedText().empty());
}

TEST_F(Controls, playWithoutASoundOutput_saysSoOnceInTheWindowWithoutBlockingIt) {
    // Set before open() with fresh defaults, so the new controller starts with no sound output.
    noSoundOutput = "no audio device";
    open(std::make_shared<MemoryDefaults>());
    console.lines.clear();  // the scans of the entry area taking the keyboard at start
    controller->playButton->click();
    controller->playButton->click();
    // Two presses give one notice and no modal dialog.
    EXPECT_EQ(noticeTexts(), std::vector<std::string>{"No sound output: no audio device"});
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(count("start making melody"), 2);  // the presses still scan and play, silently
}

TEST_F(Controls, typeButton_closesThePhraseList_andPutsBackTheSaveIcon) {
    setAlpha(controller->scrollView, 1.0);
    controller->saveButton->setTitleImage({});
    controller->typeFromButton(controller->typeButton);
    EXPECT_EQ(alphaOf(controller->scrollView), 0.0);
    EXPECT_FALSE(controller->saveButton->titleImage().isNull());
    EXPECT_TRUE(controller->textView->isEditing());
    console.lines.clear();
    // A second press while already editing prints no new scan.
    controller->typeFromButton(controller->typeButton);  // already editing: no new scan
    EXPECT_EQ(count("start making melody"), 0);
}

TEST_F(Controls, everyButton_isNamedForAssistiveTechnology) {
    const std::pair<Button*, const char*> buttons[] = {
        {controller->playButton, "Play"}, {controller->typeButton, "Type"},   {controller->speakButton, "Microphone"},
        {controller->saveButton, "Save"}, {controller->shareButton, "Share"},
    };
    // Each button's accessible name equals its tooltip, and each has a title image.
    for (const auto& [button, label] : buttons) {
        EXPECT_EQ(button->accessibleName(), label);
        EXPECT_EQ(button->toolTip(), label);
        EXPECT_FALSE(button->titleImage().isNull()) << label;
    }
}

}  // namespace
}  // namespace partsong::test
