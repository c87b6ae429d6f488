#pragma once

#include <string>

namespace partsong {

// Points in the screen's logical units, y growing downwards, as the layout
// is written.
struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    double width = 0;
    double height = 0;
    bool operator==(const Size&) const = default;
};

// A frame: origin at the top-left corner. Widths and heights are never
// negative here, so no edge needs the standardising a platform rectangle does.
struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    // A frame of `size` at the origin: where the layout starts every view
    // before moving its centre.
    static constexpr Rect sized(Size size) { return {0, 0, size.width, size.height}; }

    constexpr double minX() const { return x; }
    constexpr double midX() const { return x + width / 2; }
    constexpr double maxX() const { return x + width; }
    constexpr double minY() const { return y; }
    constexpr double midY() const { return y + height / 2; }
    constexpr double maxY() const { return y + height; }
    constexpr Point centre() const { return {midX(), midY()}; }
    constexpr Size size() const { return {width, height}; }

    // The same size moved so that its centre lies at `c`, as setting a
    // view's centre moves its frame.
    constexpr Rect withCentre(Point c) const { return {c.x - width / 2, c.y - height / 2, width, height}; }
    constexpr Rect withCentreX(double cx) const { return {cx - width / 2, y, width, height}; }

    bool operator==(const Rect&) const = default;
};

// A rectangle as the diagnostic lines write it: "(0.0, 21.1, 273.0, 10.55)",
// x, y, width and height, each in lineText's double form.
std::string describeRect(Rect rect);

}  // namespace partsong
