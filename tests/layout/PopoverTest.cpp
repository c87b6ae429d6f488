/*
 * Checks popoverFrame with a gap of 8 inside the given bounds. For the first case the frame is
 * centred on the anchor's midX of 195, giving x 145, and sits above it at 500 − 8 − 200 = 292.
 * Without room above, it goes 8 below the anchor's maxY. If it fits neither side, it goes on the
 * roomier side and is clamped into the bounds.
 */
#include "layout/Popover.h"

#include <gtest/gtest.h>

namespace partsong {
namespace {

TEST(PopoverFrame, sitsNextToTheAnchorAndInsideTheBounds) {
    const Rect bounds{0, 0, 390, 844};
    const struct {
        const char* name;
        Rect anchor;
        Size size;
        Rect frame;
    } cases[] = {
        {"above, centred across", {150, 500, 90, 60}, {100, 200}, {145, 292, 100, 200}},
        {"above, pushed in from the right edge", {314, 462, 78, 106}, {240, 300}, {150, 154, 240, 300}},
        {"above, pushed in from the left edge", {-2, 462, 78, 106}, {240, 300}, {0, 154, 240, 300}},
        {"below when there is no room above", {150, 40, 90, 60}, {100, 200}, {145, 108, 100, 200}},
        {"on the roomier side, clamped, when it fits neither", {150, 300, 90, 60}, {100, 600}, {145, 244, 100, 600}},
        {"at the top-left corner when larger than the bounds", {150, 300, 90, 60}, {500, 900}, {0, 0, 500, 900}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(popoverFrame(c.anchor, c.size, bounds, 8), c.frame) << c.name;
    }
}

TEST(PopoverFrame, keepsToBoundsAwayFromTheOrigin) {
    const Rect bounds{1000, 200, 390, 600};
    // Clamped to the bounds' right edge: the centred x of 1270 becomes 1390 − 240 = 1150, and the
    // frame sits above at 650 − 8 − 300 = 342.
    EXPECT_EQ(popoverFrame({1350, 650, 80, 100}, {240, 300}, bounds, 8), (Rect{1150, 342, 240, 300}));
}

}  // namespace
}  // namespace partsong
