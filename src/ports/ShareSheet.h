#pragma once

#include "layout/Geometry.h"
#include "phrases/ShareItem.h"

namespace partsong {

// The platform's share sheet: shows the activities offered for one text item
// and hands the text to the one the user picks. Presenting returns at once;
// the sheet goes away by itself, and nothing about the outcome comes back.
class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    // Presents a sheet for `item`, never offering its excluded activities,
    // next to `anchor`, a rectangle in the window's coordinates.
    virtual void present(const ShareItem& item, const Rect& anchor) = 0;
};

}  // namespace partsong
