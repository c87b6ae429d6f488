#include "window/widgets/NoteRowView.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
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
}

void NoteRowView::setAttributedText(std::vector<QImage> attachments) {
    attachments_ = std::move(attachments);
    verticalScrollBar()->setValue(0);
    relayout();
}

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

qreal NoteRowView::lineHeight() const {
    qreal height = fontMetrics().lineSpacing();
    for (const QImage& image : attachments_) height = std::max(height, sizeOf(image).height());
    return height;
}

void NoteRowView::relayout() {
    lines_.clear();
    const qreal available = std::max<qreal>(1, viewport()->width() - 2 * inset_);
    Line line;
    for (std::size_t i = 0; i < attachments_.size(); ++i) {
        const qreal w = sizeOf(attachments_[i]).width();
        if (line.end > line.first && line.width + w > available) {
            lines_.push_back(line);
            line = {i, i, 0};
        }
        line.end = i + 1;
        line.width += w;
    }
    if (line.end > line.first) lines_.push_back(line);

    const qreal content = 2 * inset_ + lineHeight() * static_cast<qreal>(lines_.size());
    verticalScrollBar()->setRange(0, std::max(0, static_cast<int>(std::ceil(content)) - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(static_cast<int>(lineHeight()));
    viewport()->update();
}

qreal NoteRowView::lineStart(const Line& line) const {
    const qreal available = viewport()->width() - 2 * inset_;
    if (alignment_ & Qt::AlignHCenter) return inset_ + (available - line.width) / 2;
    if (alignment_ & Qt::AlignRight) return inset_ + available - line.width;
    return inset_;
}

QRectF NoteRowView::attachmentRect(std::size_t i) const {
    const qreal height = lineHeight();
    for (std::size_t l = 0; l < lines_.size(); ++l) {
        const Line& line = lines_[l];
        if (i < line.first || i >= line.end) continue;
        qreal x = lineStart(line);
        for (std::size_t k = line.first; k < i; ++k) x += sizeOf(attachments_[k]).width();
        const QSizeF size = sizeOf(attachments_[i]);
        const qreal top = inset_ + height * static_cast<qreal>(l) - verticalScrollBar()->value();
        return {x, top + (height - size.height()) / 2, size.width(), size.height()};
    }
    return {};
}

void NoteRowView::paintEvent(QPaintEvent* event) {
    QPainter p(viewport());
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(viewport()->rect()), cornerRadius_, cornerRadius_);
    p.fillPath(shape, background_);
    p.setClipPath(shape);
    const qreal height = lineHeight();
    if (lines_.empty() || height <= 0) return;
    const qreal scroll = verticalScrollBar()->value();
    const QRectF dirty = event->rect();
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
}

void NoteRowView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

}  // namespace partsong
