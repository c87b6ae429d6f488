#include "layout/Geometry.h"

#include <gtest/gtest.h>

namespace partsong {
namespace {

TEST(Rect, edgesAndCentreFollowTheOrigin) {
    const Rect r{10, 20, 100, 40};
    EXPECT_EQ(r.minX(), 10);
    EXPECT_EQ(r.midX(), 60);
    EXPECT_EQ(r.maxX(), 110);
    EXPECT_EQ(r.minY(), 20);
    EXPECT_EQ(r.midY(), 40);
    EXPECT_EQ(r.maxY(), 60);
    EXPECT_EQ(r.centre(), (Point{60, 40}));
    EXPECT_EQ(r.size(), (Size{100, 40}));
}

// Moving the centre keeps the size and puts the origin half a size back,
// even where that lies beyond the screen's edge.
TEST(Rect, movingTheCentreKeepsTheSize) {
    const Rect placed = Rect::sized({78, 105.5}).withCentre({37, 515});
    EXPECT_EQ(placed, (Rect{-2, 462.25, 78, 105.5}));
    EXPECT_EQ(placed.centre(), (Point{37, 515}));

    const Rect movedAcross = Rect{0, 47, 351, 187.5}.withCentreX(195);
    EXPECT_EQ(movedAcross, (Rect{19.5, 47, 351, 187.5}));
}

TEST(DescribeRect, writesOriginAndSizeInTheLinesDoubleForm) {
    EXPECT_EQ(describeRect({0, 21.1, 273, 10.55}), "(0.0, 21.1, 273.0, 10.55)");
    EXPECT_EQ(describeRect({}), "(0.0, 0.0, 0.0, 0.0)");
    EXPECT_EQ(describeRect({-2.5, 0.1 + 0.2, 1e-5, 1e20}), "(-2.5, 0.30000000000000004, 1e-05, 1e+20)");
}

}  // namespace
}  // namespace partsong
