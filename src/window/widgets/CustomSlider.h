#pragma once

#include <QColor>
#include <QRectF>
#include <QWidget>

class QVariantAnimation;

namespace partsong {

// The tempo slider: a continuous slider over a float range whose track is a
// thick bar in the lower half of the control. It reports every change of
// value made by the user while the thumb moves.
class CustomSlider : public QWidget {
    Q_OBJECT
public:
    explicit CustomSlider(QWidget* parent = nullptr);

    float value() const { return value_; }
    // Sets the value without reporting a change; with `animated` the thumb
    // glides there.
    void setValue(float value, bool animated = false);
    void setMinimumValue(float minimum);
    void setMaximumValue(float maximum);
    float minimumValue() const { return minimum_; }
    float maximumValue() const { return maximum_; }
    void setContinuous(bool continuous) { continuous_ = continuous; }

    void setMinimumTrackTintColor(const QColor& c);
    void setMaximumTrackTintColor(const QColor& c);
    void setThumbTintColor(const QColor& c);

    // Where the track and the thumb are, in the slider's own coordinates.
    QRectF trackRectForBounds(const QRectF& bounds) const;
    QRectF thumbRectForBounds(const QRectF& bounds, const QRectF& track, float value) const;
    QRectF boundsRect() const { return QRectF(QPointF(0, 0), QSizeF(size())); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {40, 20}; }

signals:
    void valueChanged(partsong::CustomSlider* sender);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void stepTo(float value);
    void moveThumbTo(qreal x);
    float valueAt(qreal thumbLeft) const;

    float value_ = 0.0f;
    float minimum_ = 0.0f;
    float maximum_ = 1.0f;
    bool continuous_ = true;
    QColor minimumTrack_ = QColor(0, 0, 0, 64);
    QColor maximumTrack_ = QColor(0, 0, 0, 64);
    QColor thumb_ = Qt::black;
    qreal grabOffset_ = -1;  // where in the thumb the pointer holds it; < 0 when not dragging
    QVariantAnimation* glide_ = nullptr;
    float shownValue_ = 0.0f;  // where the thumb is drawn, which lags value_ while it glides
};

}  // namespace partsong
