#include "window/widgets/Button.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>
#include <vector>

#include "controls/Spring.h"
#include "window/widgets/FocusRing.h"

namespace partsong {
namespace {

// Room around the frame for the shadow and the pressed scale.
constexpr qreal kMargin = 12.0;

}  // namespace

Button::Button(QWidget* parent) : QAbstractButton(parent) {
    // Tab reaches it; a click, as on a touch screen, leaves the keyboard where it is.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_NoSystemBackground);
    // Assistive technology and keyboard activation arrive as click().
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (tracking_) return;  // a mouse release has reported itself already
        emit touchDown(this);
        emit touchUpInside(this);
    });
}

Button::~Button() = default;

void Button::setFrame(const QRectF& frame) {
    frame_ = frame;
    updateGeometryAndMask();
}

void Button::setCentre(const QPointF& centre) {
    frame_.moveCenter(centre);
    updateGeometryAndMask();
}

void Button::setGrowsWithinFrame(bool within) {
    growsWithinFrame_ = within;
    update();
}

void Button::setBackgroundColor(const QColor& color) {
    background_ = color;
    update();
}

void Button::setCornerRadius(qreal radius) {
    cornerRadius_ = radius;
    updateGeometryAndMask();
}

void Button::setMaskedCorners(unsigned corners) {
    maskedCorners_ = corners;
    updateGeometryAndMask();
}

void Button::setBorder(qreal width, const QColor& color) {
    borderWidth_ = width;
    borderColor_ = color;
    update();
}

void Button::setShadow(const QPointF& offset, const QColor& color, qreal opacity) {
    shadowOffset_ = offset;
    shadowColor_ = color;
    shadowOpacity_ = opacity;
    updateGeometryAndMask();
}

void Button::setTitleImage(const QImage& image) {
    titleImage_ = image;
    setText({});
    update();
}

void Button::setTitleText(const QString& text) {
    titleImage_ = {};
    setText(text);
    update();
}

void Button::setTitleColor(const QColor& color) {
    titleColor_ = color;
    update();
}

void Button::setContentEdgeInsets(qreal inset) {
    contentInsets_ = QMarginsF(inset, inset, inset, inset);
    update();
}

void Button::setContentHorizontalAlignment(Qt::Alignment alignment) {
    contentAlignment_ = alignment & Qt::AlignHorizontal_Mask;
    update();
}

void Button::setTitleLineLimit(int lines) {
    titleLineLimit_ = std::max(0, lines);
    update();
}

void Button::setAccessibilityLabel(const QString& label) {
    setAccessibleName(label);
    setToolTip(label);
}

void Button::setScale(qreal scale) {
    scale_ = scale;
    updateGeometryAndMask();
}

// The one way the scale animates: from wherever the button stands now to
// `target` along `shape`, each animation ending the other first.
void Button::animateScale(QVariantAnimation*& animation, double seconds, QEasingCurve::EasingFunction shape, int loops,
                          qreal target) {
    if (!animation) {
        animation = new QVariantAnimation(this);
        animation->setDuration(static_cast<int>(std::lround(seconds * 1000)));
        animation->setLoopCount(loops);
        QEasingCurve curve;
        curve.setCustomType(shape);
        animation->setEasingCurve(curve);
        connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { setScale(v.toReal()); });
    }
    if (spring_) spring_->stop();
    if (pulse_) pulse_->stop();
    animation->setStartValue(scale_);
    animation->setEndValue(target);
    animation->start();
}

// A new spring starts from wherever the previous one, or a pulse, has
// brought the button; a press ends a pulse.
void Button::springTo(qreal target) {
    animateScale(
        spring_, kSpringDuration, [](qreal t) { return springProgress(t); }, 1, target);
}

// There and back is two springs' time, over and over.
void Button::startPulse(qreal target) {
    animateScale(
        pulse_, 2 * kSpringDuration,
        [](qreal t) { return t < 0.5 ? springProgress(2 * t) : springProgress(2 - 2 * t); }, -1, target);
}

bool Button::isPulsing() const { return pulse_ && pulse_->state() == QAbstractAnimation::Running; }

void Button::removeAllAnimations() {
    if (spring_) spring_->stop();
    if (pulse_) pulse_->stop();
    setScale(1.0);
}

QRectF Button::resting() const {
    // Edges on whole device pixels, as the frame's would fall: faces set edge
    // to edge then share a pixel boundary instead of both half-covering one
    // pixel, which shows as a seam of what lies beneath.
    const qreal dpr = devicePixelRatioF();
    const auto snap = [dpr](qreal v) { return std::round(v * dpr) / dpr; };
    const QPointF topLeft = faceOrigin_;
    const QPointF bottomRight = faceOrigin_ + QPointF(frame_.width(), frame_.height());
    return QRectF(QPointF(snap(topLeft.x()), snap(topLeft.y())), QPointF(snap(bottomRight.x()), snap(bottomRight.y())));
}

QRectF Button::face() const {
    const QRectF local = resting();
    const QPointF c = local.center();
    const QSizeF size = local.size() * scale_;
    return QRectF(c.x() - size.width() / 2, c.y() - size.height() / 2, size.width(), size.height());
}

QRectF Button::body() const {
    // Set into a panel, the face must not stand out of it: only the title grows.
    return growsWithinFrame_ ? resting() : face();
}

QRectF Button::titleImageRect() const {
    const QRectF f = face();
    const qreal dpr = titleImage_.devicePixelRatio();
    const QSizeF size = QSizeF(titleImage_.size()) / dpr * scale_;
    const QRectF box = f.marginsRemoved(contentInsets_ * scale_);
    const qreal x = contentAlignment_ & Qt::AlignLeft    ? box.left()
                    : contentAlignment_ & Qt::AlignRight ? box.right() - size.width()
                                                         : f.center().x() - size.width() / 2;
    return {x, f.center().y() - size.height() / 2, size.width(), size.height()};
}

// A face of no colour of its own with a symbol for a title (a phrase row's
// delete button) is only as tall as the symbol: a ring inside it would
// cross the symbol, so the ring goes around the symbol instead.
bool Button::ringsTitle() const { return background_.alpha() == 0 && !titleImage_.isNull(); }

QRectF Button::titleRing() const {
    const qreal outset = kFocusRingInset - kFocusRingWidth / 2;
    return titleImageRect().adjusted(-outset, -outset, outset, outset);
}

QPainterPath Button::facePath(const QRectF& r) const {
    const qreal radius = std::min({cornerRadius_, r.width() / 2, r.height() / 2}) * scale_;
    const auto rounded = [&](unsigned corner) { return (maskedCorners_ & corner) ? radius : 0.0; };
    const qreal tl = rounded(kTopLeft), tr = rounded(kTopRight), bl = rounded(kBottomLeft), br = rounded(kBottomRight);
    QPainterPath path;
    path.moveTo(r.left() + tl, r.top());
    path.lineTo(r.right() - tr, r.top());
    if (tr > 0) path.arcTo(r.right() - 2 * tr, r.top(), 2 * tr, 2 * tr, 90, -90);
    path.lineTo(r.right(), r.bottom() - br);
    if (br > 0) path.arcTo(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br, 0, -90);
    path.lineTo(r.left() + bl, r.bottom());
    if (bl > 0) path.arcTo(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl, 270, -90);
    path.lineTo(r.left(), r.top() + tl);
    if (tl > 0) path.arcTo(r.left(), r.top(), 2 * tl, 2 * tl, 180, -90);
    path.closeSubpath();
    return path;
}

void Button::updateGeometryAndMask() {
    // Where the face and its shadow are drawn now, in the parent's coordinates.
    const QRegion before = mask().translated(pos());
    const QRectF outer = frame_.adjusted(-kMargin, -kMargin, kMargin, kMargin);
    const QRect widget = outer.toAlignedRect();
    // The widget sits on whole pixels; the face keeps the frame's fraction,
    // so that faces set edge to edge meet without a gap.
    faceOrigin_ = frame_.topLeft() - QPointF(widget.topLeft());
    setGeometry(widget);
    QRegion region(face().toAlignedRect());
    if (shadowOpacity_ > 0) region += face().translated(shadowOffset_).toAlignedRect();
    if (hasFocus() && ringsTitle()) {
        const qreal pen = kFocusRingWidth * scale_;
        region += titleRing().adjusted(-pen, -pen, pen, pen).toAlignedRect();
    }
    setMask(region);
    // A face that shrinks (the end of a pulse or a press) uncovers what lies
    // beneath it. Qt repaints the parent there but not always the views
    // beneath: an opaque one (the control panel) would keep showing the grown
    // face around the new one, as if the button were still recording.
    if (QWidget* parent = parentWidget(); parent && isVisible()) {
        const QRegion uncovered = before - region.translated(pos());
        if (!uncovered.isEmpty()) {
            parent->update(uncovered);
            for (QWidget* view : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (view == this) break;  // the rest lie above
                if (view->isVisible() && uncovered.intersects(view->geometry()))
                    view->update(uncovered.translated(-view->pos()));
            }
        }
    }
    update();
}

void Button::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF f = face();
    const QRectF b = body();
    const QPainterPath path = facePath(b);
    if (shadowOpacity_ > 0) {
        QColor shadow = shadowColor_;
        shadow.setAlphaF(shadow.alphaF() * shadowOpacity_);
        // Only where the face leaves it showing: drawn whole beneath the face,
        // the shadow's smoothed edge would show through the face's own as a
        // grey seam wherever an edge falls between two pixels.
        p.fillPath(path.translated(shadowOffset_).subtracted(path), shadow);
    }
    p.fillPath(path, background_);
    if (borderWidth_ > 0) {
        // The border lies inside the edge, as a layer's does.
        const qreal inset = borderWidth_ / 2;
        p.setPen(QPen(borderColor_, borderWidth_ * scale_));
        p.drawPath(facePath(b.adjusted(inset, inset, -inset, -inset)));
    }
    if (hasFocus()) {
        p.setPen(QPen(focusRingColor(), kFocusRingWidth * scale_));
        p.setBrush(Qt::NoBrush);
        if (ringsTitle()) {
            const qreal radius = kFocusRingInset * 2;
            p.drawRoundedRect(titleRing(), radius, radius);
        } else {
            const qreal inset = kFocusRingInset + kFocusRingWidth / 2;
            p.drawPath(facePath(b.adjusted(inset, inset, -inset, -inset)));
        }
    }
    if (!titleImage_.isNull()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(titleImageRect(), titleImage_);
    } else if (!text().isEmpty()) {
        QFont scaled = font();
        scaled.setPointSizeF(font().pointSizeF() * scale_);
        p.setFont(scaled);
        p.setPen(titleColor_);
        drawTitleText(p, f.marginsRemoved(contentInsets_ * scale_), scaled);
    }
}

// Lays out no more lines than the limit, so that a very long title costs no
// more than the few lines it shows.
void Button::drawTitleText(QPainter& p, const QRectF& box, const QFont& font) const {
    QString title = text();
    title.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(title, font);
    QTextOption option(contentAlignment_);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    std::vector<QTextLine> lines;
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(box.width());
        line.setPosition(QPointF(0, height));
        height += line.height();
        lines.push_back(line);
        if (titleLineLimit_ > 0 && static_cast<int>(lines.size()) == titleLineLimit_) break;
    }
    layout.endLayout();
    if (lines.empty()) return;

    const QTextLine& last = lines.back();
    const bool cut = last.textStart() + last.textLength() < title.size();
    const QPointF origin(box.left(), box.top() + std::max(0.0, (box.height() - height) / 2));
    p.save();
    p.setClipRect(box);
    for (std::size_t i = 0; i + (cut ? 1 : 0) < lines.size(); ++i) lines[i].draw(&p, origin);
    if (cut) {
        const QFontMetricsF metrics(font);
        const QString rest = metrics.elidedText(title.mid(last.textStart()).replace(QChar::LineSeparator, u' '),
                                                Qt::ElideRight, box.width());
        const qreal x = contentAlignment_ & Qt::AlignLeft    ? 0
                        : contentAlignment_ & Qt::AlignRight ? box.width() - metrics.horizontalAdvance(rest)
                                                             : (box.width() - metrics.horizontalAdvance(rest)) / 2;
        p.drawText(QPointF(origin.x() + x, origin.y() + last.y() + last.ascent()), rest);
    }
    p.restore();
}

bool Button::hitButton(const QPoint& pos) const { return face().contains(pos); }

void Button::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !hitButton(event->position().toPoint())) {
        event->ignore();
        return;
    }
    tracking_ = inside_ = true;
    setDown(true);
    emit touchDown(this);
}

void Button::mouseMoveEvent(QMouseEvent* event) {
    if (!tracking_) return;
    const bool inside = hitButton(event->position().toPoint());
    if (inside_ && !inside) emit touchDragExit(this);
    inside_ = inside;
    setDown(inside);
}

void Button::mouseReleaseEvent(QMouseEvent* event) {
    if (!tracking_ || event->button() != Qt::LeftButton) return;
    const bool inside = hitButton(event->position().toPoint());
    setDown(false);
    if (inside) emit touchUpInside(this);
    tracking_ = inside_ = false;
}

namespace {

bool pressesButton(const QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Select: return !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    default: return false;
    }
}

}  // namespace

// Space and Enter press the focused button as a finger would: down when the
// key goes down (the button grows), its action when the key comes up.
void Button::keyPressEvent(QKeyEvent* event) {
    if (!pressesButton(event)) {
        event->ignore();
        return;
    }
    event->accept();
    if (event->isAutoRepeat() || keyHeld_ || tracking_) return;
    keyHeld_ = event->key();
    setDown(true);
    emit touchDown(this);
}

void Button::keyReleaseEvent(QKeyEvent* event) {
    if (!keyHeld_ || event->key() != keyHeld_) {
        event->ignore();
        return;
    }
    event->accept();
    if (event->isAutoRepeat()) return;
    keyHeld_ = 0;
    setDown(false);
    emit touchUpInside(this);
}

void Button::focusInEvent(QFocusEvent* event) {
    QAbstractButton::focusInEvent(event);
    updateGeometryAndMask();  // room for a ring around the title
}

// Focus moving away while the key is held is a finger sliding off.
void Button::focusOutEvent(QFocusEvent* event) {
    QAbstractButton::focusOutEvent(event);
    updateGeometryAndMask();
    if (!keyHeld_) return;
    keyHeld_ = 0;
    setDown(false);
    emit touchDragExit(this);
}

}  // namespace partsong
