/*
 * Lays out a horizontal row by sharing its width, less spacing, in proportion to preferred widths,
 * centring each view in the tallest one's height.
 */
#include "phrases/PhraseRowLayout.h"

#include <algorithm>

namespace partsong {

double rowHeight(const std::vector<Size>& preferred) {
    double height = 0;
    for (const Size& size : preferred) height = std::max(height, size.height);
    return height;
}

std::vector<Rect> fillProportionally(const std::vector<Size>& preferred, double rowWidth, double spacing) {
    std::vector<Rect> frames;
    if (preferred.empty()) return frames;
    double wanted = 0;
    for (const Size& size : preferred) wanted += size.width;
    // Spacing lies only between views, n−1 gaps; a row narrower than those gaps leaves zero to
    // share.
    const double available = std::max(0.0, rowWidth - spacing * static_cast<double>(preferred.size() - 1));
    // Views that ask for no width share the row evenly instead.
    const auto share = [&](const Size& size) {
        return wanted > 0 ? available * size.width / wanted : available / static_cast<double>(preferred.size());
    };
    const double height = rowHeight(preferred);
    double x = 0;
    frames.reserve(preferred.size());
    for (const Size& size : preferred) {
        const double width = share(size);
        // Widths 10 and 30 in a row of 100 with spacing 4 share 96: 24 at x 0 and 72 at x 28.
        frames.push_back({x, (height - size.height) / 2, width, size.height});
        x += width + spacing;
    }
    return frames;
}

}  // namespace partsong
