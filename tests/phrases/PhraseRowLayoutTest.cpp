/*
 * Checks how fillProportionally shares a row among views and how rowHeight takes the tallest.
 */
#include "phrases/PhraseRowLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace partsong {
namespace {

// With a gap of 20, a row of 210 leaves 190, split 260:120 into 130 and 60. The second view starts
// at 150 and sits (158 - 48) / 2 = 55 down. Zero widths split equally.
TEST(PhraseRowLayout, viewsShareTheRowInProportionAndAreCentredVertically) {
    struct Case {
        const char* name;
        std::vector<Size> preferred;
        double rowWidth;
        std::vector<Rect> frames;
    } const cases[] = {
        {"narrower than asked", {{260, 158}, {120, 48}}, 210, {{0, 0, 130, 158}, {150, 55, 60, 48}}},
        {"wider than asked", {{30, 10}, {10, 10}}, 100, {{0, 0, 60, 10}, {80, 0, 20, 10}}},
        {"no widths asked", {{0, 4}, {0, 8}}, 50, {{0, 2, 15, 4}, {35, 0, 15, 8}}},
        {"no room at all", {{10, 10}, {10, 10}}, 10, {{0, 0, 0, 10}, {20, 0, 0, 10}}},
        {"empty", {}, 100, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fillProportionally(c.preferred, c.rowWidth, 20), c.frames) << c.name;
    }
    EXPECT_EQ(rowHeight({{1, 3}, {1, 9}, {1, 2}}), 9);
}

}  // namespace
}  // namespace partsong
