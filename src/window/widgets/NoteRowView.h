#pragma once

#include <QAbstractScrollArea>
#include <QImage>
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

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Line {
        std::size_t first = 0, end = 0;
        qreal width = 0;
    };
    void relayout();
    qreal lineStart(const Line& line) const;
    qreal lineHeight() const;
    QSizeF sizeOf(const QImage& image) const;

    std::vector<QImage> attachments_;
    std::vector<Line> lines_;
    Qt::Alignment alignment_ = Qt::AlignLeft;
    qreal inset_ = 0;
    qreal cornerRadius_ = 0;
    QColor background_ = Qt::transparent;
};

}  // namespace partsong
