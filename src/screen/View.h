#pragma once

#include <QRectF>
#include <QWidget>

namespace partsong {

// Places a widget at a frame given in fractional points, rounding each edge
// to the pixel grid so that neighbouring frames stay flush.
inline void setFrame(QWidget* view, const QRectF& frame) {
    const QPoint topLeft(qRound(frame.left()), qRound(frame.top()));
    const QPoint bottomRight(qRound(frame.right()), qRound(frame.bottom()));
    view->setGeometry(QRect(topLeft, QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y())));
}

// A view's alpha: 0 hides it entirely, so it neither shows nor takes input;
// any other value shows it at that opacity.
void setAlpha(QWidget* view, double alpha);
double alphaOf(const QWidget* view);

}  // namespace partsong
