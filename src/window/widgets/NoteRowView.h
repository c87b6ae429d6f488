#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <functional>
#include <optional>
#include <vector>

namespace partsong {

// The read-only row of note glyphs: a text of inline images and nothing
// else, wrapped into lines and scrolled like a text view's content. It lays
// out and paints only what is visible, so a melody of thousands of notes
// redraws within a frame.
class NoteRowView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit NoteRowView(QWidget* parent = nullptr);

    // The images in order, one per attachment; a null image keeps its place
    // blank.
    void setAttributedText(std::vector<QImage> attachments);
    const std::vector<QImage>& attributedText() const { return attachments_; }
    // Plain text replaces the attachments; this row only ever shows "".
    void setText(const QString& text);

    void setTextAlignment(Qt::Alignment alignment);
    Qt::Alignment textAlignment() const { return alignment_; }
    void setTextContainerInset(qreal inset);
    void setCornerRadius(qreal radius);
    void setBackgroundColor(const QColor& color);

    // Where attachment i is drawn, in viewport coordinates; for tests.
    QRectF attachmentRect(std::size_t i) const;
    // The attachment drawn at `point`, in viewport coordinates.
    std::optional<std::size_t> attachmentAt(QPointF point) const;

    // Draws attachment i enlarged in a ring, over its neighbours, without
    // moving any other, and scrolls it into view; none for no mark.
    void setMarkedAttachment(std::optional<std::size_t> index);
    std::optional<std::size_t> markedAttachment() const { return marked_; }
    // Where the marked attachment i is drawn, ring included.
    QRectF markRect(std::size_t i) const;
    // The ring's width and the marked glyph's size, against the glyph's own.
    static constexpr qreal kMarkRingScale = 1.5;
    static constexpr qreal kMarkGlyphScale = 1.2;

    // The tooltip of attachment i, asked for when the pointer rests on it.
    void setToolTipProvider(std::function<QString(std::size_t)> provider) { toolTipOf_ = std::move(provider); }
    // The attachment under the pointer, or none.
    std::optional<std::size_t> hoveredAttachment() const { return hovered_; }

signals:
    // The pointer moved onto another attachment, or off them all.
    void hoveredAttachmentChanged(std::optional<std::size_t> index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Line {
        std::size_t first = 0, end = 0;
        qreal width = 0;
    };
    void relayout();
    qreal lineStart(const Line& line) const;
    qreal lineHeight() const;
    QSizeF sizeOf(const QImage& image) const;
    void hover(std::optional<std::size_t> index);
    // Whether `rect` reaches into a rounded corner, where the background's
    // shape, not its rectangle, bounds what is painted.
    bool reachesCorner(const QRectF& rect) const;
    // The ring drawn once for its size and the screen's pixel ratio, then
    // copied at each mark: stroking an antialiased ellipse at every note of a
    // fast melody cost more than all the rest of its paint.
    const QImage& ring(qreal side);

    std::vector<QImage> attachments_;
    std::vector<Line> lines_;
    qreal lineHeight_ = 0;  // the tallest attachment's, or the font's line
    Qt::Alignment alignment_ = Qt::AlignLeft;
    qreal inset_ = 0;
    qreal cornerRadius_ = 0;
    QColor background_ = Qt::transparent;
    std::function<QString(std::size_t)> toolTipOf_;
    std::optional<std::size_t> hovered_;
    std::optional<std::size_t> marked_;
    QImage ring_;
};

}  // namespace partsong
