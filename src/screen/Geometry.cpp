/*
 * Formats a rectangle as "(x, y, width, height)", each number written by swiftDescription.
 */
#include "screen/Geometry.h"

#include "platform/Console.h"

namespace partsong {

std::string describeRect(Rect rect) {
    return "(" + swiftDescription(rect.x) + ", " + swiftDescription(rect.y) + ", " + swiftDescription(rect.width) +
           ", " + swiftDescription(rect.height) + ")";
}

}  // namespace partsong
