#pragma once

#include <QColor>
#include <QImage>
#include <QString>

namespace partsong {

// Side of a symbol's square image, in logical pixels (the layout's points),
// for a point size. The symbols are drawn at the large symbol scale, whose
// glyph stands a quarter taller than the font size it accompanies: so the
// side is pointSize * 1.25 (a note at 26.375 points is 33 pixels square).
double symbolSide(double pointSize);

// The symbol `name` (one of our SVG drawings in resources/symbols) drawn in
// a square of symbolSide(pointSize) logical pixels, with devicePixelRatio
// device pixels to each, every inked pixel painted in `tint` made opaque:
// the colour is part of the image, whatever it is later drawn on. A null
// image for an unknown name, a missing or unreadable file, or a size that
// is not positive. Images are cached by name, size and colour; main thread only.
QImage symbolImage(const QString& name, double pointSize, const QColor& tint, qreal devicePixelRatio = 1.0);

}  // namespace partsong
