#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QEasingCurve>
#include <QImage>
#include <QMargins>
#include <QPointF>
#include <QRectF>
#include <string>

class QPainter;
class QVariantAnimation;

namespace partsong {

// A push button drawn as a layer: background, rounded corners on chosen
// corners, border, hard shadow, and a title that is an image (a symbol) or
// text. It reports touch down, touch up inside and touch drag exit, and can
// be scaled about its centre like a transformed view.
//
// Tab gives it the keyboard focus, shown as a ring inside the face; Space
// or Enter then presses it.
//
// The widget is larger than the button's frame so that the shadow and the
// grown face can be drawn; a mask keeps the margin transparent to the mouse.
class Button : public QAbstractButton {
    Q_OBJECT
public:
    // Layer corner flags.
    enum Corner : unsigned {
        kTopLeft = 0x1,
        kTopRight = 0x2,
        kBottomLeft = 0x4,
        kBottomRight = 0x8,
        kAllCorners = 0xF
    };

    explicit Button(QWidget* parent = nullptr);
    ~Button() override;

    void setFrame(const QRectF& frame);  // in the parent's coordinates
    QRectF frame() const { return frame_; }
    void setCentre(const QPointF& centre);
    QPointF centre() const { return frame_.center(); }

    void setBackgroundColor(const QColor& color);
    void setCornerRadius(qreal radius);
    void setMaskedCorners(unsigned corners);
    unsigned maskedCorners() const { return maskedCorners_; }
    void setBorder(qreal width, const QColor& color);
    void setShadow(const QPointF& offset, const QColor& color, qreal opacity);
    // For a face set flush into a panel: scaled up, it stays inside its
    // frame (and its shadow inside the frame's shadow), and only its title
    // grows.
    void setGrowsWithinFrame(bool within);

    // The title: an image drawn at its own size, or text in the button's font.
    void setTitleImage(const QImage& image);
    QImage titleImage() const { return titleImage_; }
    void setTitleText(const QString& text);
    QString titleText() const { return text(); }
    void setTitleColor(const QColor& color);
    // Where a text title sits: inside the frame less `inset` on every side,
    // aligned horizontally as given, wrapped over at most `lines` lines (0
    // for any number), the last one elided when the text needs more. Text
    // is centred and slightly inset unless told otherwise.
    void setContentEdgeInsets(qreal inset);
    void setContentHorizontalAlignment(Qt::Alignment alignment);
    void setTitleLineLimit(int lines);

    // Names the button for assistive technology and as its tooltip.
    void setAccessibilityLabel(const QString& label);
    QString accessibilityLabel() const { return accessibleName(); }

    // Scale about the centre; 1 is the identity transform.
    qreal scale() const { return scale_; }
    void setScale(qreal scale);
    // Springs the scale to `target` with the standard button animation.
    void springTo(qreal target);
    // Springs the scale to `target` and back, over and over, until the
    // animations are removed.
    void startPulse(qreal target);
    bool isPulsing() const;
    // Ends every animation at once; the button shows its normal size.
    void removeAllAnimations();

signals:
    void touchDown(partsong::Button* sender);
    void touchUpInside(partsong::Button* sender);
    void touchDragExit(partsong::Button* sender);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QRectF resting() const;  // the frame in widget coordinates, on whole device pixels
    QRectF face() const;     // the resting frame, scaled
    QRectF body() const;     // where the background, border and shadow are drawn
    QPainterPath facePath(const QRectF& rect) const;
    QRectF titleImageRect() const;  // where the title image is drawn
    bool ringsTitle() const;        // whether the focus ring goes around the title rather than inside the face
    QRectF titleRing() const;
    void updateGeometryAndMask();
    void drawTitleText(QPainter& p, const QRectF& box, const QFont& font) const;
    void animateScale(QVariantAnimation*& animation, double seconds, QEasingCurve::EasingFunction shape, int loops,
                      qreal target);

    QRectF frame_;
    QPointF faceOrigin_;  // where the frame's top left falls in the widget
    QColor background_ = Qt::white;
    qreal cornerRadius_ = 0;
    unsigned maskedCorners_ = kAllCorners;
    qreal borderWidth_ = 0;
    QColor borderColor_ = Qt::black;
    QPointF shadowOffset_;
    QColor shadowColor_ = Qt::black;
    qreal shadowOpacity_ = 0;
    bool growsWithinFrame_ = false;
    QImage titleImage_;
    QColor titleColor_ = Qt::black;
    QMarginsF contentInsets_{4, 0, 4, 0};
    Qt::Alignment contentAlignment_ = Qt::AlignHCenter;
    int titleLineLimit_ = 0;
    qreal scale_ = 1.0;
    QVariantAnimation* spring_ = nullptr;
    QVariantAnimation* pulse_ = nullptr;
    bool tracking_ = false;  // a press began on the button and has not ended
    bool inside_ = false;    // the pointer of that press is over the button
    int keyHeld_ = 0;        // the key that pressed the button and is still down, or 0
};

// A button that carries one string of the app's own.
class CustomButton : public Button {
    Q_OBJECT
public:
    explicit CustomButton(QWidget* parent = nullptr) : Button(parent) {}
    std::string customTag;
};

}  // namespace partsong
