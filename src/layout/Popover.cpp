/*
 * Places a popover beside its anchor, trying above first and falling back to below. Each axis is
 * then clamped separately into the bounds by clampedStart.
 */
#include "layout/Popover.h"

#include <algorithm>

namespace partsong {
namespace {

// `start` moved into [low, high - length]; `low` when the length does not fit.
double clampedStart(double start, double length, double low, double high) {
    // The max is taken last, so low wins when the length overflows: start 5, length 50, low 0,
    // high 40 gives max(0, min(5, -10)) = 0.
    return std::max(low, std::min(start, high - length));
}

}  // namespace

Rect popoverFrame(const Rect& anchor, Size size, const Rect& bounds, double gap) {
    const double above = anchor.minY() - gap - size.height;
    const double below = anchor.maxY() + gap;
    double y = above;
    if (above < bounds.minY()) {
        const bool fitsBelow = below + size.height <= bounds.maxY();
        // Below is also chosen when it does not fit but has more room than above; the clamp then
        // shifts it up.
        const bool moreRoomBelow = bounds.maxY() - anchor.maxY() > anchor.minY() - bounds.minY();
        if (fitsBelow || moreRoomBelow) y = below;
    }
    const double x = anchor.midX() - size.width / 2;
    return {clampedStart(x, size.width, bounds.minX(), bounds.maxX()),
            clampedStart(y, size.height, bounds.minY(), bounds.maxY()), size.width, size.height};
}

}  // namespace partsong
