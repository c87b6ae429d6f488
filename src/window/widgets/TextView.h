#pragma once

#include <QRectF>
#include <QTextEdit>
#include <vector>

namespace partsong {

class TextView;

// Told about a text view's editing, in the order a text system reports it:
// the edit filter before a user edit, the change after it, and the begin and
// end of editing when the view gains and loses the keyboard focus.
class TextViewDelegate {
public:
    virtual ~TextViewDelegate() = default;
    virtual void textViewDidChange(TextView* textView) = 0;
    // Returns false to refuse the edit. `start`/`length` are the replaced
    // range in UTF-16 units.
    virtual bool shouldChangeTextInRange(TextView* textView, int start, int length, const QString& replacement) = 0;
    virtual void textViewDidBeginEditing(TextView* textView) = 0;
    virtual void textViewDidEndEditing(TextView* textView) = 0;
};

// A plain-text editing area that reports to a delegate. Text set from code
// is not a user edit and reports no change. A shortcut of its window wins
// over an editing chord of the same keys; Ctrl+Tab types a tab, also when
// Tab moves the focus on.
class TextView : public QTextEdit {
    Q_OBJECT
public:
    explicit TextView(QWidget* parent = nullptr);

    void setDelegate(TextViewDelegate* delegate) { delegate_ = delegate; }
    TextViewDelegate* delegate() const { return delegate_; }

    // The text as typed. toPlainText() would turn no-break spaces into
    // spaces and line separators into line breaks; only the separator the
    // document puts between its paragraphs becomes the "\n" that made it.
    QString text() const;
    void setText(const QString& text);

    // The inset between the view's edges and its text, on all four sides.
    void setTextContainerInset(qreal inset);
    void setCornerRadius(qreal radius);
    void setBackgroundColor(const QColor& color);
    void setTextColor(const QColor& color);

    // A stretch of the text tinted without editing it, [start, end) in
    // UTF-16 units: drawn under the characters, which keep their font, so
    // that the text never moves nor wraps anew.
    struct Mark {
        int start = 0;
        int end = 0;
        QColor color;
        bool operator==(const Mark&) const = default;
    };
    // Replaces the marks shown; later ones are drawn over earlier ones. A
    // mark reaching past the text's end is cut at it.
    void setMarks(std::vector<Mark> marks);
    const std::vector<Mark>& marks() const { return marks_; }
    // Scrolls the least that brings the line holding `position` (UTF-16
    // units) into view; nothing when it is in view already.
    void scrollToShow(int position);

    bool isEditing() const { return editing_; }
    void becomeFirstResponder();
    void resignFirstResponder();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool allows(const QString& replacement, int start, int length);
    // Where a mark lies on screen, one rectangle per line it covers, in
    // viewport coordinates; only lines in view.
    std::vector<QRectF> markRects(const Mark& mark) const;
    bool allowsAtCursor(const QString& replacement);

    TextViewDelegate* delegate_ = nullptr;
    bool settingFromCode_ = false;
    bool editing_ = false;
    qreal cornerRadius_ = 0;
    std::vector<Mark> marks_;
};

}  // namespace partsong
