/*
 * Draws a horizontal slider over a float range as a rounded track, tinted in two colours split at
 * the thumb's centre, with a filled round thumb. It turns mouse drags and the arrow, page, Home
 * and End keys into values. Track and thumb geometry come from the free partsong functions of the
 * same names, through the Rect converters below. value_ holds the clamped value, and shownValue_
 * is where the thumb is painted; the two differ only during a glide. Drags and keys report through
 * valueChanged, while setValue never emits it.
 */
#include "window/widgets/CustomSlider.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <algorithm>

#include "controls/Tempo.h"
#include "window/widgets/FocusRing.h"

namespace partsong {
namespace {

// Copy field by field between QRectF and the partsong Rect that the free geometry functions take
// and return.
Rect toRect(const QRectF& r) { return {r.x(), r.y(), r.width(), r.height()}; }
QRectF toQRect(const Rect& r) { return {r.x, r.y, r.width, r.height}; }

}  // namespace

CustomSlider::CustomSlider(QWidget* parent) : QWidget(parent) {
    // Tab reaches it; a click leaves the keyboard where it is.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_NoSystemBackground);
}

void CustomSlider::setValue(float value, bool animated) {
    // Every write of value_ passes through this clamp, which is why the range setters below
    // re-clamp by passing the current value back in.
    value_ = std::clamp(value, minimum_, maximum_);
    // A hidden widget jumps straight to the value. Stopping a running glide keeps its next
    // valueChanged from overwriting shownValue_ with a stale point.
    if (!animated || !isVisible()) {
        if (glide_) glide_->stop();
        shownValue_ = value_;
        update();
        return;
    }
    if (!glide_) {
        glide_ = new QVariantAnimation(this);
        glide_->setDuration(250);
        glide_->setEasingCurve(QEasingCurve::OutCubic);
        connect(glide_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            shownValue_ = v.toFloat();
            update();
        });
    }
    // Starting from shownValue_ rather than the old value_ lets a glide that is interrupted
    // halfway carry on from where the thumb is drawn.
    glide_->stop();
    glide_->setStartValue(shownValue_);
    glide_->setEndValue(value_);
    glide_->start();
}

void CustomSlider::setMinimumValue(float minimum) {
    minimum_ = minimum;
    // Re-clamps the value into the new range at once, with no animation and no valueChanged; the
    // maximum setter does the same.
    setValue(value_);
}

void CustomSlider::setMaximumValue(float maximum) {
    maximum_ = maximum;
    setValue(value_);
}

void CustomSlider::setMinimumTrackTintColor(const QColor& c) {
    minimumTrack_ = c;
    update();
}

void CustomSlider::setMaximumTrackTintColor(const QColor& c) {
    maximumTrack_ = c;
    update();
}

void CustomSlider::setThumbTintColor(const QColor& c) {
    thumb_ = c;
    update();
}

QRectF CustomSlider::trackRectForBounds(const QRectF& bounds) const {
    return toQRect(partsong::trackRectForBounds(toRect(bounds)));
}

QRectF CustomSlider::thumbRectForBounds(const QRectF& bounds, const QRectF& track, float value) const {
    return toQRect(partsong::thumbRectForBounds(toRect(bounds), toRect(track), value, minimum_, maximum_));
}

QSize CustomSlider::sizeHint() const { return {200, 31}; }

void CustomSlider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track = trackRectForBounds(boundsRect());
    const QRectF thumb = thumbRectForBounds(boundsRect(), track, shownValue_);
    // The tint boundary is the thumb's centre, held inside the track so that neither half gets a
    // negative width when the thumb overhangs an end.
    const qreal split = std::clamp(thumb.center().x(), track.left(), track.right());
    const qreal radius = track.height() / 2;
    QRectF left = track, right = track;
    left.setRight(split);
    right.setLeft(split);
    p.setPen(Qt::NoPen);
    p.setBrush(minimumTrack_);
    p.drawRoundedRect(left, radius, radius);
    p.setBrush(maximumTrack_);
    p.drawRoundedRect(right, radius, radius);
    p.setBrush(thumb_);
    p.drawEllipse(thumb);
    if (hasFocus()) {
        // The focus ring of the app's buttons, inside the thumb.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(focusRingColor(), kFocusRingWidth));
        // Half the pen lies outside the stroked path, so with a 3-pixel pen the inset is 4.5 and
        // the ring's outer edge sits 3 pixels inside the thumb's edge.
        const qreal inset = kFocusRingWidth / 2 + 3;
        p.drawEllipse(thumb.adjusted(inset, inset, -inset, -inset));
    }
}

float CustomSlider::valueAt(qreal thumbLeft) const {
    const QRectF track = trackRectForBounds(boundsRect());
    const QRectF atMinimum = thumbRectForBounds(boundsRect(), track, minimum_);
    const QRectF atMaximum = thumbRectForBounds(boundsRect(), track, maximum_);
    // Maps a thumb's left edge linearly between its positions at the two ends. For example, with
    // left edges of 0 and 100 over a range of 40 to 240, a left of 25 gives fraction 0.25 and
    // value 90. A zero or negative span, as on a widget too narrow to travel, yields the minimum.
    const qreal span = atMaximum.left() - atMinimum.left();
    if (span <= 0) return minimum_;
    const qreal fraction = std::clamp((thumbLeft - atMinimum.left()) / span, 0.0, 1.0);
    return minimum_ + static_cast<float>(fraction) * (maximum_ - minimum_);
}

void CustomSlider::moveThumbTo(qreal thumbLeft) {
    const float v = valueAt(thumbLeft);
    // An unchanged value makes no repaint and no signal. A continuous slider reports each change
    // as the thumb moves; a non-continuous one leaves the report to mouseReleaseEvent.
    if (v == value_) return;
    setValue(v);
    if (continuous_) emit valueChanged(this);
}

void CustomSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QRectF track = trackRectForBounds(boundsRect());
    const QRectF thumb = thumbRectForBounds(boundsRect(), track, value_);
    const qreal x = event->position().x();
    // Grabbing the thumb keeps it under the pointer where it was taken;
    // pressing elsewhere on the slider brings the thumb's middle to the pointer.
    grabOffset_ = thumb.contains(event->position()) ? x - thumb.left() : thumb.width() / 2;
    // From here on, a non-negative grabOffset_ marks a drag in progress for the move and release
    // handlers.
    moveThumbTo(x - grabOffset_);
}

void CustomSlider::mouseMoveEvent(QMouseEvent* event) {
    // Moves with no press, or after a release has reset the offset to -1, are ignored.
    if (grabOffset_ < 0) return;
    moveThumbTo(event->position().x() - grabOffset_);
}

void CustomSlider::keyPressEvent(QKeyEvent* event) {
    // Each key's new value is whatever steppedTempo returns for the current value and a count of
    // steps, five for the page keys; Home and End go straight to the ends of the range.
    constexpr int kPage = 5;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down: stepTo(steppedTempo(value_, -1, minimum_, maximum_)); break;
    case Qt::Key_Right:
    case Qt::Key_Up: stepTo(steppedTempo(value_, 1, minimum_, maximum_)); break;
    case Qt::Key_PageDown: stepTo(steppedTempo(value_, -kPage, minimum_, maximum_)); break;
    case Qt::Key_PageUp: stepTo(steppedTempo(value_, kPage, minimum_, maximum_)); break;
    case Qt::Key_Home: stepTo(minimum_); break;
    case Qt::Key_End: stepTo(maximum_); break;
    // Other keys stay unaccepted, so Qt passes them on to the parent widget.
    default: event->ignore(); return;
    }
    event->accept();
}

// A key moves the thumb as a drag that ends at `value` does: one report
// of the new value, none when it stays.
void CustomSlider::stepTo(float value) {
    if (value == value_) return;
    setValue(value);
    emit valueChanged(this);
}

void CustomSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (grabOffset_ < 0) return;
    // The value is compared at the end of the drag, so a non-continuous slider emits only when the
    // whole drag changed it, and not when the thumb comes back to its starting value.
    const float before = value_;
    moveThumbTo(event->position().x() - grabOffset_);
    grabOffset_ = -1;
    // A slider that is not continuous reports once, at the end of the drag.
    if (!continuous_ && value_ != before) emit valueChanged(this);
}

}  // namespace partsong
