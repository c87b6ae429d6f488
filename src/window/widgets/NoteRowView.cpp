/*
 * Shows a sequence of images as wrapped lines inside a scroll area, with hover reports, tooltips
 * and one marked image drawn enlarged in a ring. relayout builds lines_ as index ranges, each with
 * its total width. Every geometry query sums widths within a line for x, and takes y from the line
 * index, the shared line height and the vertical scroll bar's value. The scroll bars are hidden;
 * the vertical one only holds the offset and its range. Painting covers only the lines that cross
 * the dirty rectangle.
 */
#include "window/widgets/NoteRowView.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QToolTip>
#include <algorithm>
#include <cmath>

namespace partsong {

NoteRowView::NoteRowView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_NoSystemBackground);
    // Mouse tracking on the viewport delivers MouseMove without a pressed button, which hover
    // needs.
    viewport()->setMouseTracking(true);
}

void NoteRowView::setAttributedText(std::vector<QImage> attachments) {
    attachments_ = std::move(attachments);
    marked_.reset();
    // What was under the pointer is gone; the pointer's next move finds the new note.
    hover(std::nullopt);
    verticalScrollBar()->setValue(0);
    relayout();
}

// The string is unused; any text clears every attachment.
void NoteRowView::setText(const QString&) { setAttributedText({}); }

void NoteRowView::setTextAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    viewport()->update();
}

void NoteRowView::setTextContainerInset(qreal inset) {
    inset_ = inset;
    relayout();
}

void NoteRowView::setCornerRadius(qreal radius) {
    cornerRadius_ = radius;
    viewport()->update();
}

void NoteRowView::setBackgroundColor(const QColor& color) {
    background_ = color;
    viewport()->update();
}

QSizeF NoteRowView::sizeOf(const QImage& image) const {
    if (image.isNull()) return {0, 0};
    return QSizeF(image.size()) / image.devicePixelRatio();
}

qreal NoteRowView::lineHeight() const { return lineHeight_; }

void NoteRowView::relayout() {
    lines_.clear();
    // Taken once here rather than at every question of where a note is.
    lineHeight_ = fontMetrics().lineSpacing();
    // All lines share one height: the font's line spacing or the tallest image's height, whichever
    // is larger.
    for (const QImage& image : attachments_) lineHeight_ = std::max(lineHeight_, sizeOf(image).height());
    // Kept at least 1, so a viewport narrower than its insets still lays out, one image per line.
    const qreal available = std::max<qreal>(1, viewport()->width() - 2 * inset_);
    Line line;
    for (std::size_t i = 0; i < attachments_.size(); ++i) {
        const qreal w = sizeOf(attachments_[i]).width();
        // A line breaks only when it already holds an image, so an image wider than the space gets
        // a line to itself. With 100 available and widths 40, 40, 40, the lines are [0,2) of width
        // 80 and [2,3) of width 40.
        if (line.end > line.first && line.width + w > available) {
            lines_.push_back(line);
            line = {i, i, 0};
        }
        line.end = i + 1;
        line.width += w;
    }
    if (line.end > line.first) lines_.push_back(line);

    const qreal content = 2 * inset_ + lineHeight() * static_cast<qreal>(lines_.size());
    // The range is the content height, rounded up, less the viewport height, and never below zero,
    // so content that fits cannot scroll.
    verticalScrollBar()->setRange(0, std::max(0, static_cast<int>(std::ceil(content)) - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(static_cast<int>(lineHeight()));
    viewport()->update();
}

qreal NoteRowView::lineStart(const Line& line) const {
    const qreal available = viewport()->width() - 2 * inset_;
    // Horizontal centring is tested before right alignment, and anything else starts at the inset.
    // A line wider than the space starts left of the inset when centred or right-aligned.
    if (alignment_ & Qt::AlignHCenter) return inset_ + (available - line.width) / 2;
    if (alignment_ & Qt::AlignRight) return inset_ + available - line.width;
    return inset_;
}

QRectF NoteRowView::attachmentRect(std::size_t i) const {
    const qreal height = lineHeight();
    // The first line that ends past i is the one that holds it.
    const auto holding =
        std::upper_bound(lines_.begin(), lines_.end(), i, [](std::size_t k, const Line& line) { return k < line.end; });
    // An index past the last line finds end(), and the null rectangle returned then is what
    // markRect checks for.
    if (holding != lines_.end() && i >= holding->first) {
        const Line& line = *holding;
        const auto l = static_cast<std::size_t>(holding - lines_.begin());
        qreal x = lineStart(line);
        for (std::size_t k = line.first; k < i; ++k) x += sizeOf(attachments_[k]).width();
        const QSizeF size = sizeOf(attachments_[i]);
        // The line's top is shifted up by the scroll offset, and the image is centred vertically
        // in the shared line height.
        const qreal top = inset_ + height * static_cast<qreal>(l) - verticalScrollBar()->value();
        return {x, top + (height - size.height()) / 2, size.width(), size.height()};
    }
    return {};
}

std::optional<std::size_t> NoteRowView::attachmentAt(QPointF point) const {
    const qreal height = lineHeight();
    if (lines_.empty() || height <= 0) return std::nullopt;
    const qreal y = point.y() + verticalScrollBar()->value() - inset_;
    if (y < 0) return std::nullopt;
    // Truncating the division picks the line. Points in the top inset were rejected above; points
    // left of, right of or below the images find no match.
    const auto l = static_cast<std::size_t>(y / height);
    if (l >= lines_.size()) return std::nullopt;
    qreal x = lineStart(lines_[l]);
    for (std::size_t i = lines_[l].first; i < lines_[l].end; ++i) {
        const qreal w = sizeOf(attachments_[i]).width();
        if (point.x() >= x && point.x() < x + w) return i;
        x += w;
    }
    return std::nullopt;
}

QRectF NoteRowView::markRect(std::size_t i) const {
    const QRectF rect = attachmentRect(i);
    if (rect.isNull()) return {};
    // The ring is a square centred on the glyph, 1.5 times its longer side: a 20 by 30 glyph gets
    // a 45 by 45 ring.
    const qreal side = std::max(rect.width(), rect.height()) * kMarkRingScale;
    QRectF ring(0, 0, side, side);
    ring.moveCenter(rect.center());
    return ring;
}

void NoteRowView::setMarkedAttachment(std::optional<std::size_t> index) {
    // An index past the attachments counts as no mark.
    if (index && *index >= attachments_.size()) index.reset();
    if (index == marked_) return;
    // Only the old and the new mark are painted again: a note a step costs
    // two small rectangles, however long the melody.
    if (marked_) viewport()->update(markRect(*marked_).toAlignedRect().adjusted(-2, -2, 2, 2));
    marked_ = index;
    if (!marked_) return;
    const QRectF rect = attachmentRect(*marked_);
    const QRectF ring = markRect(*marked_);
    QScrollBar* bar = verticalScrollBar();
    // The whole ring in view, not only the glyph: on a line the row shows in
    // part, the ring would be cut.
    if (ring.top() < 0 || ring.bottom() > viewport()->height()) {
        // Its line comes to the top, less the inset, as far as the range lets it.
        const int before = bar->value();
        // Taking the centring gap off rect.top gives the line's top in the viewport, and taking
        // off the inset leaves that line one inset below the top. For example, line height 40, a
        // glyph of height 30 at top 205, inset 8 and scroll 0 give a scroll of 192. The bar clamps
        // any value outside its range.
        bar->setValue(before + static_cast<int>(std::floor(rect.top() - (lineHeight() - rect.height()) / 2 - inset_)));
        // A scroll moves every line, so the whole viewport is repainted. When the bar is already
        // at its limit, only the ring is repainted.
        if (bar->value() != before) {
            viewport()->update();
            return;
        }
    }
    // The 2-pixel margin covers the antialiased edge of the ring's 2-pixel pen, as for the old
    // ring.
    viewport()->update(ring.toAlignedRect().adjusted(-2, -2, 2, 2));
}

void NoteRowView::hover(std::optional<std::size_t> index) {
    // Signals only on a change, so moves within one image, or between empty spots, stay quiet.
    if (index == hovered_) return;
    hovered_ = index;
    emit hoveredAttachmentChanged(index);
}

bool NoteRowView::viewportEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseMove: hover(attachmentAt(static_cast<QMouseEvent*>(event)->position())); break;
    case QEvent::Leave: hover(std::nullopt); break;
    case QEvent::ToolTip: {
        const auto* help = static_cast<QHelpEvent*>(event);
        const std::optional<std::size_t> at = attachmentAt(help->pos());
        if (at && toolTipOf_) {
            // Shown until the pointer leaves this note's rectangle.
            QToolTip::showText(help->globalPos(), toolTipOf_(*at), viewport(), attachmentRect(*at).toAlignedRect());
        } else {
            QToolTip::hideText();
            // With no image under the pointer or no provider set, any tooltip on show is hidden
            // and the event is left unaccepted.
            event->ignore();
        }
        // Both branches return true, so the base class never handles tooltip events here.
        return true;
    }
    default: break;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

bool NoteRowView::reachesCorner(const QRectF& rect) const {
    // The corner squares measure cornerRadius_ on each side. For example, a 300 by 100 viewport
    // with radius 10 gives bands from x 10 to 290 at full height and from y 10 to 90 at full
    // width.
    const QRectF inner = QRectF(viewport()->rect()).adjusted(cornerRadius_, 0, -cornerRadius_, 0);
    const QRectF middle = QRectF(viewport()->rect()).adjusted(0, cornerRadius_, 0, -cornerRadius_);
    // Anything outside both the full-height middle band and the full-width one lies in a corner square.
    return !(inner.contains(rect) || middle.contains(rect));
}

const QImage& NoteRowView::ring(qreal side) {
    const qreal ratio = devicePixelRatioF();
    const auto pixels = static_cast<int>(std::ceil(side * ratio));
    // The ring is redrawn only when its rounded pixel width or the screen's ratio changes; a side
    // of 45 at ratio 2 gives a 90-pixel image.
    if (ring_.width() != pixels || ring_.devicePixelRatio() != ratio) {
        ring_ = QImage(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
        ring_.setDevicePixelRatio(ratio);
        ring_.fill(Qt::transparent);
        QPainter p(&ring_);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(Qt::white);
        // Inset by 1 so the 2-pixel pen stays inside the image.
        p.drawEllipse(QRectF(0, 0, side, side).adjusted(1, 1, -1, -1));
    }
    return ring_;
}

void NoteRowView::paintEvent(QPaintEvent* event) {
    QPainter p(viewport());
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF dirty = event->rect();
    // Filling the rounded shape and clipping to it keeps glyphs and the mark out of the corners.
    // Qt still limits the fill to the update region.
    if (reachesCorner(dirty)) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(viewport()->rect()), cornerRadius_, cornerRadius_);
        p.fillPath(shape, background_);
        p.setClipPath(shape);
    } else {
        // A mark moving on, inside the corners: the plain rectangle is the shape.
        p.fillRect(dirty, background_);
    }
    const qreal height = lineHeight();
    if (lines_.empty() || height <= 0) return;
    const qreal scroll = verticalScrollBar()->value();
    // Lines above the dirty rectangle are skipped by index, and the loop stops at the first line
    // whose top lies below it.
    const auto firstLine = static_cast<std::size_t>(std::max<qreal>(0, (dirty.top() + scroll - inset_) / height));
    for (std::size_t l = firstLine; l < lines_.size(); ++l) {
        const qreal top = inset_ + height * static_cast<qreal>(l) - scroll;
        if (top > dirty.bottom()) break;
        qreal x = lineStart(lines_[l]);
        for (std::size_t i = lines_[l].first; i < lines_[l].end; ++i) {
            const QSizeF size = sizeOf(attachments_[i]);
            if (!attachments_[i].isNull())
                p.drawImage(QRectF(QPointF(x, top + (height - size.height()) / 2), size), attachments_[i]);
            x += size.width();
        }
    }
    if (marked_) {
        // Over its neighbours: a ring of the row's ink, the glyph enlarged inside it.
        const QRectF rect = markRect(*marked_);
        // The cached ring is copied at its top-left corner, and the glyph is then drawn 1.2 times
        // its size, centred on the same point.
        p.drawImage(rect.topLeft(), ring(rect.width()));
        const QImage& image = attachments_[*marked_];
        const QSizeF size = sizeOf(image) * kMarkGlyphScale;
        QRectF glyph(QPointF(0, 0), size);
        glyph.moveCenter(rect.center());
        if (!image.isNull()) p.drawImage(glyph, image);
    }
}

void NoteRowView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    // Line height depends on the font's metrics, so a font change needs a new layout.
    if (event->type() == QEvent::FontChange) relayout();
}

void NoteRowView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Wrapping and the scroll range both depend on the viewport's size.
    relayout();
}

}  // namespace partsong
