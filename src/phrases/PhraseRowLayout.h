#pragma once

#include <vector>

#include "layout/Geometry.h"

namespace partsong {

// The frames of a horizontal row's views, left to right, in the row's
// coordinates. The views share the row's width less the spacing between
// them in proportion to their preferred widths, so that the row is filled
// exactly whether it is wider or narrower than they ask for. The row is as
// tall as the tallest view, and each view is centred vertically in it.
std::vector<Rect> fillProportionally(const std::vector<Size>& preferred, double rowWidth, double spacing);

// The height such a row takes.
double rowHeight(const std::vector<Size>& preferred);

}  // namespace partsong
