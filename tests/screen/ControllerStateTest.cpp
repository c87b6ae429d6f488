/*
 * Checks what a default-constructed ControllerState holds: no opens, no saved phrases, results or
 * melody, no recording, a tempo of 0.13f and a dictionary mapping Noun to system red. It also pins
 * the exact double that the float tempo widens to.
 */
#include "screen/ControllerState.h"

#include <gtest/gtest.h>

#include "platform/Console.h"

namespace partsong {
namespace {

TEST(ControllerState, startsEmptyWithTheDefaultTempo) {
    const ControllerState state;
    EXPECT_EQ(state.appOpenCount, 0);
    EXPECT_FALSE(state.hasUsedAppBefore);
    EXPECT_TRUE(state.savedPhrases.empty());
    EXPECT_TRUE(state.results.empty());
    EXPECT_FALSE(state.isRecording);
    EXPECT_TRUE(state.melody.empty());
    // This holds exactly because both sides are floats. The test below shows the widened value
    // differs.
    EXPECT_EQ(state.time, 0.13f);
    EXPECT_EQ(state.dictionary.lookup("Noun"), colors::systemRed);
}

// The tempo is a 32-bit float: widened for the sound pool it is not 0.13.
TEST(ControllerState, defaultTempoWidensToTheFloatNearest0_13) {
    // Initialising a double from the float member widens it without rounding.
    const double widened = ControllerState{}.time;
    EXPECT_EQ(widened, 0.12999999523162842);
    EXPECT_NE(widened, 0.13);
    EXPECT_EQ(swiftDescription(ControllerState{}.time), "0.13");
    EXPECT_EQ(swiftDescription(widened), "0.12999999523162842");
}

}  // namespace
}  // namespace partsong
