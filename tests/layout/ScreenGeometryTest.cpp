/*
 * Checks screenGeometry against one fully worked 390 × 844 layout, then checks the relations
 * between its views on several screen sizes and status-bar heights. All frame values are compared
 * through a relative tolerance, since the worked figures are decimals.
 */
#include "layout/ScreenGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace partsong {
namespace {

// The worked figures are decimal; the frames are sums of binary fractions.
::testing::AssertionResult near(double actual, double expected) {
    // Relative to the expected magnitude, but never tighter than 1e-9 absolute, so values near
    // zero can still match.
    const double tolerance = 1e-9 * std::max(1.0, std::fabs(expected));
    if (std::fabs(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not " << expected;
}

// Each view is checked by its size and centre rather than by its origin.
struct FrameCase {
    const char* view;
    Rect frame;
    Size size;
    Point centre;
};

// A 390 x 844 root view under a status bar 47 tall.
TEST(ScreenGeometry, placesEveryViewOfTheWorkedExample) {
    // Worked figures: the note row ends at 47 + 2 × 187.5 + 18 = 440. The band above the control
    // panel is 0.7 × 844 − 440 = 150.8 tall, and the save button is 0.7 of that band, 105.56 tall,
    // centred at 515.4.
    const ScreenGeometry g = screenGeometry(390, 844, 47);
    EXPECT_TRUE(near(g.textAreaHeight, 187.5));
    EXPECT_TRUE(near(g.noteRowBottom, 440));
    EXPECT_TRUE(near(g.bandHeight, 150.8));

    const FrameCase cases[] = {
        {"textView", g.textView, {351, 187.5}, {195, 140.75}},
        {"textView2", g.textView2, {351, 187.5}, {195, 346.25}},
        {"controlPanel", g.controlPanel, {390, 253.2}, {195, 717.4}},
        {"typeButton", g.typeButton, {117, 126.6}, {80, 738.5}},
        {"speakButton", g.speakButton, {117, 126.6}, {195, 738.5}},
        {"playButton", g.playButton, {117, 126.6}, {310, 738.5}},
        {"tempoRow", g.tempoRow, {351, 42.2}, {195, 633}},
        {"timeLabel", g.timeLabel, {58.5, 42.2}, {195, 611.9}},
        {"saveButton", g.saveButton, {78, 105.56}, {37.05, 515.4}},
        {"shareButton", g.shareButton, {78, 105.56}, {352.95, 515.4}},
        {"scrollView", g.scrollView, {351, 393}, {195, 243.5}},
        {"stackView2", g.stackView2, {351, 844}, {195, 422}},
    };
    // Compares each frame's width, height and centre with the worked figures.
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.view);
        EXPECT_TRUE(near(c.frame.width, c.size.width));
        EXPECT_TRUE(near(c.frame.height, c.size.height));
        EXPECT_TRUE(near(c.frame.midX(), c.centre.x));
        EXPECT_TRUE(near(c.frame.midY(), c.centre.y));
    }
    // 47 + 187.5 + 18, the top text area plus the gap.
    EXPECT_TRUE(near(g.textView2.minY(), 252.5));
    EXPECT_TRUE(near(g.controlPanel.minY(), 590.8));
    EXPECT_TRUE(near(g.controlPanel.maxY(), 844));

    EXPECT_TRUE(near(g.timeIconSize.width, 39));
    EXPECT_TRUE(near(g.timeIconSize.height, 42.2));
    EXPECT_TRUE(near(g.timeIconWidthConstraint, 39));
    EXPECT_TRUE(near(g.timeSliderSize.width, 273));
    EXPECT_TRUE(near(g.timeSliderSize.height, 42.2));

    EXPECT_TRUE(near(g.fonts.text, 26.375));
    EXPECT_TRUE(near(g.fonts.buttonTitle, 26.375));
    EXPECT_TRUE(near(g.fonts.timeLabel, 18.99));
    EXPECT_TRUE(near(g.fonts.spacer, 8.44));
    EXPECT_TRUE(near(g.symbols.button, 37.98));
    EXPECT_TRUE(near(g.symbols.tempoIcon, 18.99));
    EXPECT_TRUE(near(g.symbols.noteGlyph, 26.375));
    EXPECT_TRUE(near(g.radii.noteRow, 26.375));
    EXPECT_TRUE(near(g.radii.modeButton, 26.375));
    EXPECT_TRUE(near(g.radii.edgeButton, 18.99));
    EXPECT_TRUE(near(g.radii.phraseList, 18.99));
}

// The relations the composition is drawn to hold on every screen, a
// desktop window without a status bar among them.
TEST(ScreenGeometry, keepsItsRelationsOnEveryScreen) {
    const Size screens[] = {{390, 844}, {320, 568}, {1024, 1366}, {300, 650}};
    // Pairs every screen with the desktop's status-bar height as well as with 20 and 47.
    const double statusBars[] = {kDesktopStatusBarHeight, 20, 47};
    for (const Size screen : screens) {
        for (const double s : statusBars) {
            const double W = screen.width;
            const double H = screen.height;
            SCOPED_TRACE(std::to_string(W) + " x " + std::to_string(H) + ", s " + std::to_string(s));
            const ScreenGeometry g = screenGeometry(W, H, s);

            // The top text area starts directly under the status bar.
            EXPECT_TRUE(near(g.textView.minY(), s));
            EXPECT_TRUE(near(g.textView2.minY() - g.textView.maxY(), kTextAreaGap));
            EXPECT_EQ(g.noteRowBottom, g.textView2.maxY());
            EXPECT_TRUE(near(g.noteRowBottom, s + 2 * g.textAreaHeight + 18));

            // The phrase list covers both text areas and the gap, no more.
            EXPECT_TRUE(near(g.scrollView.minY(), g.textView.minY()));
            EXPECT_TRUE(near(g.scrollView.maxY(), g.textView2.maxY()));
            EXPECT_TRUE(near(g.scrollView.minX(), g.textView.minX()));
            EXPECT_TRUE(near(g.scrollView.maxX(), g.textView.maxX()));

            // The save and share buttons reach half a percent of the width past each side of the
            // screen; on 390 wide the save button starts at −1.95.
            EXPECT_TRUE(near(g.saveButton.minX(), -0.005 * W));
            EXPECT_TRUE(near(g.shareButton.maxX(), 1.005 * W));
            // With 15% of the band above and 15% below, the save button fills the middle 70% of
            // the band.
            EXPECT_TRUE(near(g.saveButton.minY() - g.noteRowBottom, 0.15 * g.bandHeight));
            EXPECT_TRUE(near(0.7 * H - g.saveButton.maxY(), 0.15 * g.bandHeight));

            // Neighbouring mode buttons overlap by the same amount; in the worked example 138.5 −
            // 136.5 = 2.
            EXPECT_TRUE(near(g.typeButton.maxX() - g.speakButton.minX(), kModeButtonOverlap));
            EXPECT_TRUE(near(g.speakButton.maxX() - g.playButton.minX(), kModeButtonOverlap));
            EXPECT_TRUE(near(g.controlPanel.minY(), 0.7 * H));
            EXPECT_TRUE(near(g.controlPanel.maxY(), H));
            EXPECT_TRUE(near(g.controlPanel.minX(), 0));
            EXPECT_TRUE(near(g.controlPanel.maxX(), W));

            // 0.725 × 844 = 611.9, the time label's centre in the worked example.
            EXPECT_TRUE(near(g.timeLabel.midY(), 0.725 * H));
            EXPECT_TRUE(near(g.stackView2.minY(), 0));
        }
    }
}

}  // namespace
}  // namespace partsong
