/*
 * Paints a scroll area's own rounded background and inner border by hand. Each setter stores its
 * value and schedules a repaint, setBorder also insets the viewport, and the paint event draws the
 * shape in place of a frame.
 */
#include "window/widgets/BorderedScrollArea.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace partsong {

BorderedScrollArea::BorderedScrollArea(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    viewport()->setAutoFillBackground(false);
}

void BorderedScrollArea::setBackgroundColor(const QColor& color) {
    background_ = color;
    update();
}

void BorderedScrollArea::setBorder(qreal width, const QColor& color) {
    borderWidth_ = width;
    borderColor_ = color;
    // Rounded up so a fractional border keeps content off the stroke: a width of 1.5 insets by 2
    // pixels.
    const int inset = static_cast<int>(std::ceil(width));
    setViewportMargins(inset, inset, inset, inset);
    update();
}

void BorderedScrollArea::setCornerRadius(qreal radius) {
    cornerRadius_ = radius;
    update();
}

bool BorderedScrollArea::event(QEvent* event) {
    if (event->type() != QEvent::Paint) return QScrollArea::event(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A pen straddles its path, so moving the edge in by half the width keeps the whole border
    // inside the widget.
    const qreal half = borderWidth_ / 2;
    const QRectF edge = QRectF(rect()).adjusted(half, half, -half, -half);
    p.setPen(borderWidth_ > 0 ? QPen(borderColor_, borderWidth_) : QPen(Qt::NoPen));
    p.setBrush(background_);
    p.drawRoundedRect(edge, cornerRadius_, cornerRadius_);
    return true;
}

}  // namespace partsong
