#include "window/widgets/TextView.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace partsong {

TextView::TextView(QWidget* parent) : QTextEdit(parent) {
    setAcceptRichText(false);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(this, &QTextEdit::textChanged, this, [this] {
        if (!settingFromCode_ && delegate_) delegate_->textViewDidChange(this);
    });
    // A paragraph's shaped glyphs are otherwise dropped after every layout
    // and shaped anew, whole, for the cursor and each mark at every paint:
    // in one long paragraph, that made a mark moving note by note cost
    // milliseconds. Kept, they cost a few bytes a character.
    connect(document(), &QTextDocument::contentsChange, this, [this](int from, int, int added) {
        for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() <= from + added;
             block = block.next())
            if (block.layout()) block.layout()->setCacheEnabled(true);
    });
}

QString TextView::text() const {
    QString raw = document()->toRawText();
    raw.replace(QChar::ParagraphSeparator, u'\n');
    return raw;
}

void TextView::setText(const QString& text) {
    settingFromCode_ = true;
    const Qt::Alignment alignment = this->alignment();
    setPlainText(text);
    // Replacing the text keeps the view's alignment, as a text view's
    // alignment belongs to the view rather than to its text.
    QTextCursor all(document());
    all.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setAlignment(alignment);
    all.mergeBlockFormat(format);
    settingFromCode_ = false;
}

void TextView::setTextContainerInset(qreal inset) { document()->setDocumentMargin(inset); }

void TextView::setCornerRadius(qreal radius) {
    cornerRadius_ = radius;
    viewport()->update();
}

void TextView::setBackgroundColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::Base, Qt::transparent);
    p.setColor(QPalette::Window, color);
    setPalette(p);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setProperty("partsongBackground", color);
    update();
}

void TextView::setTextColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::Text, color);
    setPalette(p);
}

void TextView::setMarks(std::vector<Mark> marks) {
    if (marks == marks_) return;
    // Only what the old and the new marks cover is painted again.
    QRegion changed;
    for (const Mark& mark : marks_)
        for (const QRectF& rect : markRects(mark)) changed += rect.toAlignedRect();
    marks_ = std::move(marks);
    for (const Mark& mark : marks_)
        for (const QRectF& rect : markRects(mark)) changed += rect.toAlignedRect();
    viewport()->update(changed);
}

void TextView::scrollToShow(int position) {
    QTextCursor at(document());
    at.setPosition(std::clamp(position, 0, document()->characterCount() - 1));
    const QRect line = cursorRect(at);
    QScrollBar* bar = verticalScrollBar();
    if (line.top() < 0)
        bar->setValue(bar->value() + line.top());
    else if (line.bottom() >= viewport()->height())
        bar->setValue(bar->value() + line.bottom() + 1 - viewport()->height());
}

// Painted under the text rather than as the text edit's extra selections:
// those have the lines they touch shaped anew at every paint, a cost a
// mark moving note by note through a long text would pay at every note.
std::vector<QRectF> TextView::markRects(const Mark& mark) const {
    std::vector<QRectF> rects;
    const int length = document()->characterCount() - 1;  // without the closing paragraph separator
    const int start = std::clamp(mark.start, 0, length), end = std::clamp(mark.end, start, length);
    if (start == end) return rects;
    const QPointF scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const QRectF visible = QRectF(viewport()->rect()).translated(scroll);
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    for (QTextBlock block = document()->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        const QTextLayout* lines = block.layout();
        const QPointF origin = layout->blockBoundingRect(block).topLeft();
        if (!lines || origin.y() > visible.bottom()) break;
        for (int k = 0; k < lines->lineCount(); ++k) {
            const QTextLine line = lines->lineAt(k);
            const int from = std::max(start, block.position() + line.textStart());
            const int to = std::min(end, block.position() + line.textStart() + line.textLength());
            if (from >= to) continue;
            const qreal left = line.cursorToX(from - block.position()), right = line.cursorToX(to - block.position());
            const QRectF rect(origin + QPointF(std::min(left, right), line.y()),
                              QSizeF(std::abs(right - left), line.height()));
            if (rect.intersects(visible)) rects.push_back(rect.translated(-scroll));
        }
    }
    return rects;
}

void TextView::becomeFirstResponder() {
    activateWindow();
    setFocus(Qt::OtherFocusReason);
}

void TextView::resignFirstResponder() {
    if (hasFocus()) clearFocus();
}

bool TextView::allows(const QString& replacement, int start, int length) {
    return !delegate_ || delegate_->shouldChangeTextInRange(this, start, length, replacement);
}

bool TextView::allowsAtCursor(const QString& replacement) {
    const QTextCursor c = textCursor();
    return allows(replacement, c.selectionStart(), c.selectionEnd() - c.selectionStart());
}

bool TextView::event(QEvent* event) {
    // A shortcut of the window wins over the editing key it shares a chord
    // with (Ctrl+D deletes forward in Qt's text fields on X11).
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence chord(key->keyCombination());
        for (const QAction* action : window()->actions()) {
            if (action->isEnabled() && action->shortcuts().contains(chord)) {
                event->ignore();
                return true;
            }
        }
    }
    return QTextEdit::event(event);
}

void TextView::keyPressEvent(QKeyEvent* event) {
    if (isReadOnly()) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    const QTextCursor c = textCursor();
    const int start = c.selectionStart(), length = c.selectionEnd() - start;
    // Tab moves the focus on when the view says so; Ctrl+Tab still types a tab.
    if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::ControlModifier) {
        event->accept();
        if (allows(QStringLiteral("\t"), start, length)) insertPlainText(QStringLiteral("\t"));
        return;
    }
    bool allowed = true;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: allowed = allows(QStringLiteral("\n"), start, length); break;
    case Qt::Key_Backspace:
        allowed = allows({}, length > 0 ? start : std::max(0, start - 1), length > 0 ? length : (start > 0 ? 1 : 0));
        break;
    case Qt::Key_Delete: allowed = allows({}, start, length > 0 ? length : 1); break;
    default:
        if (!event->text().isEmpty() && event->text().at(0).isPrint() &&
            !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
            allowed = allows(event->text(), start, length);
        break;
    }
    if (!allowed) {
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void TextView::insertFromMimeData(const QMimeData* source) {
    if (!source || !source->hasText() || allowsAtCursor(source->text())) QTextEdit::insertFromMimeData(source);
}

void TextView::inputMethodEvent(QInputMethodEvent* event) {
    if (!event->commitString().isEmpty() && !allowsAtCursor(event->commitString())) {
        event->accept();
        return;
    }
    QTextEdit::inputMethodEvent(event);
}

void TextView::focusInEvent(QFocusEvent* event) {
    QTextEdit::focusInEvent(event);
    // Coming back to the window, or closing a context menu, resumes the
    // editing that was going on rather than beginning anew.
    if (editing_) return;
    editing_ = true;
    if (delegate_) delegate_->textViewDidBeginEditing(this);
}

void TextView::focusOutEvent(QFocusEvent* event) {
    QTextEdit::focusOutEvent(event);
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) return;
    if (!editing_) return;
    editing_ = false;
    if (delegate_) delegate_->textViewDidEndEditing(this);
}

void TextView::paintEvent(QPaintEvent* event) {
    const QColor background = property("partsongBackground").value<QColor>();
    if (background.isValid() && background.alpha() > 0) {
        QPainter p(viewport());
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(viewport()->rect()), cornerRadius_, cornerRadius_);
        p.fillPath(path, background);
    }
    if (!marks_.empty()) {
        QPainter p(viewport());
        for (const Mark& mark : marks_)
            for (const QRectF& rect : markRects(mark)) p.fillRect(rect, mark.color);
    }
    QTextEdit::paintEvent(event);
}

}  // namespace partsong
