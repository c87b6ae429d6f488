#pragma once

#include "layout/Geometry.h"

namespace partsong {

// Where a popover of `size` goes next to `anchor`: above it, `gap` away,
// centred across it; below it when there is no room above; and moved as
// little as needed to stay inside `bounds`. A popover larger than the bounds
// keeps their top-left corner. All rectangles in one coordinate system.
Rect popoverFrame(const Rect& anchor, Size size, const Rect& bounds, double gap);

}  // namespace partsong
