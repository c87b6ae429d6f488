#include "controls/Spring.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace partsong {
namespace {

TEST(Spring, runsFromZeroToExactlyOne) {
    EXPECT_EQ(springProgress(0), 0);
    EXPECT_EQ(springProgress(1), 1);
    // An animation driver may step a little past either end.
    EXPECT_EQ(springProgress(-0.1), 0);
    EXPECT_EQ(springProgress(1.5), 1);
}

// A heavily damped spring creeps up to its target: a button must never
// shrink back during a press, nor swell past 1.03.
TEST(Spring, neverGoesBackNorOvershoots) {
    constexpr int kSteps = 20000;
    double previous = 0;
    for (int i = 1; i <= kSteps; ++i) {
        const double t = static_cast<double>(i) / kSteps;
        const double p = springProgress(t);
        ASSERT_GE(p, previous) << "at " << t;
        ASSERT_LE(p, 1.0) << "at " << t;
        previous = p;
    }
}

// Per unit of the duration, 10 distances a second over 0.2 s is a slope of 2.
TEST(Spring, startsWithTheGivenVelocity) {
    const double expected = kSpringInitialVelocity * kSpringDuration;
    for (const double dt : {1e-10, 1e-9}) EXPECT_NEAR(springProgress(dt) / dt, expected, expected * 0.01) << dt;
}

// Settled well inside the duration: the feedback of a quick tap is over
// before the finger lifts.
TEST(Spring, hasNearlyArrivedByHalfTime) {
    EXPECT_GT(springProgress(0.5), 0.95);
    EXPECT_LT(springProgress(0.5), 1.0);
}

}  // namespace
}  // namespace partsong
