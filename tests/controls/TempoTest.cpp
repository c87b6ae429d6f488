#include "controls/Tempo.h"

#include <gtest/gtest.h>

#include <string>

#include "base/LineText.h"

namespace partsong {
namespace {

struct RoundingCase {
    float value;
    float time;
    const char* text;
};

// The tempo is a 32-bit float: widened for the sound pool it is not 0.13.
TEST(Tempo, initialTimeWidensToTheFloatNearest0_13) {
    const double widened = kInitialTime;
    EXPECT_EQ(widened, 0.12999999523162842);
    EXPECT_NE(widened, 0.13);
    EXPECT_EQ(lineText(kInitialTime), "0.13");
    EXPECT_EQ(lineText(widened), "0.12999999523162842");
}

TEST(Tempo, roundsToHundredthsInFloatAndPrintsTheShortestForm) {
    const RoundingCase cases[] = {
        {0.125f, 0.13f, "0.13"},
        {0.135f, 0.14f, "0.14"},
        {0.1f, 0.1f, "0.1"},
        {0.131f, 0.13f, "0.13"},
        {0.134f, 0.13f, "0.13"},
        {0.01f, 0.01f, "0.01"},
        {0.25f, 0.25f, "0.25"},
        {0.2f, 0.2f, "0.2"},
        // Below their halves in double, above them once multiplied in float.
        {0.105f, 0.11f, "0.11"},
        {0.145f, 0.15f, "0.15"},
        {0.015f, 0.02f, "0.02"},
    };
    for (const RoundingCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(roundedTempo(c.value), c.time);
        EXPECT_EQ(tempoText(roundedTempo(c.value)), c.text);
    }
}

// Every stop of the slider reads as written by hand, without a trailing zero.
TEST(Tempo, labelShowsEveryHundredthOfTheRangeWithoutTrailingZero) {
    for (int hundredths = 1; hundredths <= 25; ++hundredths) {
        std::string expected = hundredths < 10        ? "0.0" + std::to_string(hundredths)
                               : hundredths % 10 == 0 ? "0." + std::to_string(hundredths / 10)
                                                      : "0." + std::to_string(hundredths);
        const float slider = static_cast<float>(hundredths) / 100.0f + 0.004f;
        EXPECT_EQ(tempoText(roundedTempo(slider)), expected);
    }
    EXPECT_EQ(roundedTempo(kTempoMinimum), kTempoMinimum);
    EXPECT_EQ(roundedTempo(kTempoMaximum), kTempoMaximum);
}

TEST(Tempo, trackSpansTheWidthFromTheMiddleDownAQuarter) {
    struct Case {
        Rect bounds;
        Rect track;
    };
    const Case cases[] = {
        {{0, 0, 273, 42.2}, {0, 21.1, 273, 10.55}},
        {{10, 20, 100, 40}, {10, 40, 100, 10}},
        {{0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(trackRectForBounds(c.bounds), c.track) << describeRect(c.bounds);
    EXPECT_EQ(describeRect(trackRectForBounds({0, 0, 273, 42.2})), "(0.0, 21.1, 273.0, 10.55)");
}

TEST(Tempo, thumbRunsAlongTheTrackCentredOnItsMiddleLine) {
    const Rect bounds{0, 0, 273, 42.2};
    const Rect track = trackRectForBounds(bounds);
    struct Case {
        float value;
        double x;
    };
    const Case cases[] = {
        {0.01f, 0},
        {0.25f, 273 - kThumbSide},
        {0.13f, (273 - kThumbSide) / 2},
        {-1.0f, 0},                // below the range: held at the start
        {7.0f, 273 - kThumbSide},  // above it: at the end
    };
    for (const Case& c : cases) {
        const Rect thumb = thumbRectForBounds(bounds, track, c.value, kTempoMinimum, kTempoMaximum);
        SCOPED_TRACE(c.value);
        EXPECT_NEAR(thumb.x, c.x, 1e-4);
        EXPECT_EQ(thumb.size(), (Size{kThumbSide, kThumbSide}));
        EXPECT_DOUBLE_EQ(thumb.midY(), track.midY());
    }

    // A slider shorter than the thumb gets a thumb no taller than itself.
    const Rect low{5, 0, 200, 20};
    const Rect thumb = thumbRectForBounds(low, trackRectForBounds(low), kTempoMaximum, kTempoMinimum, kTempoMaximum);
    EXPECT_EQ(thumb, (Rect{185, 2.5, 20, 20}));
}

TEST(Tempo, sliderStepWritesTheLinesAndFollowsTheThumb) {
    const Rect thumb{150.5, 607.375, 28, 28};
    const SliderStep step = sliderStep(0.131f, 0.13f, thumb);
    EXPECT_EQ(step.valueLine, "Slider value changed 0.131");
    EXPECT_EQ(step.thumbLine, "thumbRect (150.5, 607.375, 28.0, 28.0)");
    EXPECT_EQ(step.labelCentreX, 164.5);
    EXPECT_FALSE(step.haptic);
    EXPECT_EQ(step.time, 0.13f);
    EXPECT_EQ(step.labelText, "0.13");
}

// The tick sounds only when the value lands in another hundredth than the
// current tempo.
TEST(Tempo, sliderStepTicksOnlyWhenTheHundredthChanges) {
    struct Case {
        float value;
        float time;
        bool haptic;
        float newTime;
        const char* text;
    };
    const Case cases[] = {
        {0.131f, 0.13f, false, 0.13f, "0.13"}, {0.134f, 0.13f, false, 0.13f, "0.13"},
        {0.125f, 0.13f, false, 0.13f, "0.13"}, {0.125f, 0.12f, true, 0.13f, "0.13"},
        {0.135f, 0.13f, true, 0.14f, "0.14"},  {0.1f, 0.11f, true, 0.1f, "0.1"},
    };
    for (const Case& c : cases) {
        const SliderStep step = sliderStep(c.value, c.time, {});
        SCOPED_TRACE(step.valueLine);
        EXPECT_EQ(step.haptic, c.haptic);
        EXPECT_EQ(step.time, c.newTime);
        EXPECT_EQ(step.labelText, c.text);
    }
}

// A keyboard step lands on a whole hundredth, the one next to the value's
// own, and never leaves the range.
TEST(Tempo, keyboardStepMovesByWholeHundredthsWithinTheRange) {
    struct Case {
        float value;
        int hundredths;
        float stepped;
    };
    const Case cases[] = {
        {0.13f, 1, 0.14f},  {0.13f, -1, 0.12f},  {0.1f, -1, 0.09f}, {0.09f, 1, 0.1f},
        {0.131f, 1, 0.14f}, {0.125f, -1, 0.12f}, {0.25f, 1, 0.25f}, {0.01f, -1, 0.01f},
        {0.24f, 5, 0.25f},  {0.03f, -5, 0.01f},  {0.13f, 0, 0.13f}, {0.134f, 0, 0.13f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(lineText(c.value) + " by " + std::to_string(c.hundredths));
        const float stepped = steppedTempo(c.value, c.hundredths, kTempoMinimum, kTempoMaximum);
        EXPECT_EQ(stepped, c.stepped);
        // What a drag to that value would show.
        EXPECT_EQ(sliderStep(stepped, 0.0f, {}).valueLine, "Slider value changed " + lineText(c.stepped));
    }
}

}  // namespace
}  // namespace partsong
