#pragma once

#include <QColor>
#include <QRectF>
#include <QWidget>

#include "melody/Color.h"

namespace partsong {

// Places a widget at a frame given in fractional points, rounding each edge
// to the pixel grid so that neighbouring frames stay flush.
inline void setFrame(QWidget* view, const QRectF& frame) {
    const QPoint topLeft(qRound(frame.left()), qRound(frame.top()));
    const QPoint bottomRight(qRound(frame.right()), qRound(frame.bottom()));
    view->setGeometry(QRect(topLeft, QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y())));
}

// One of the screen's colours as Qt paints it, at `alpha` (0 to 1).
inline QColor toQColor(Color color, double alpha = 1.0) {
    QColor q(color.red, color.green, color.blue);
    q.setAlphaF(alpha);
    return q;
}

// A view's alpha: 0 hides it entirely, so it neither shows nor takes input;
// any other value shows it at that opacity.
void setAlpha(QWidget* view, double alpha);
double alphaOf(const QWidget* view);

}  // namespace partsong
