/*
 * Writes a rectangle as diagnostic text: four lineText numbers, in x, y, width, height order.
 */
#include "layout/Geometry.h"

#include "base/LineText.h"

namespace partsong {

std::string describeRect(Rect rect) {
    return "(" + lineText(rect.x) + ", " + lineText(rect.y) + ", " + lineText(rect.width) + ", " +
           lineText(rect.height) + ")";
}

}  // namespace partsong
