#pragma once

#include <QColor>
#include <QtGlobal>

#include "melody/Color.h"

namespace partsong {

// The ring that marks the control holding the keyboard focus: the screen's
// pink, drawn inside the control's face, which is white (or the thumb's
// black) everywhere it appears, so it shows on the pink panel too.
inline QColor focusRingColor() { return {colors::systemPink.red, colors::systemPink.green, colors::systemPink.blue}; }
inline constexpr qreal kFocusRingWidth = 3.0;
// How far inside the face's edge the ring runs.
inline constexpr qreal kFocusRingInset = 5.0;

}  // namespace partsong
