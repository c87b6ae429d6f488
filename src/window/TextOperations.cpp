// The controller as the text views' delegate: every edit, begin and end of
// editing of the entry area scans again; the return key ends editing.

#include <QMouseEvent>

#include <QScrollArea>

#include "window/widgets/BorderedScrollArea.h"

#include "window/widgets/Button.h"

#include "ports/Console.h"
#include "window/ViewController.h"
#include "window/widgets/View.h"

namespace partsong {

void ViewController::textViewDidChange(TextView* view) {
    if (view == textView) scanFrom("keyboard");
}

bool ViewController::shouldChangeTextInRange(TextView* view, int, int, const QString& replacement) {
    if (view != textView) return true;
    if (replacement == QStringLiteral("\n")) {
        textView->resignFirstResponder();
        return false;
    }
    return true;
}

void ViewController::textViewDidBeginEditing(TextView* view) {
    services_.console->print("DidBeginEditing");
    if (view == textView) scanFrom("keyboard");
}

void ViewController::textViewDidEndEditing(TextView* view) {
    services_.console->print("DidEndEditing");
    if (view == textView) scanFrom("keyboard");
}

void ViewController::handleTap() {
    services_.console->print("handleTap");
    textView->resignFirstResponder();
}

// A click that no control took lands on the background: a tap there is a
// press and a release of the left button.
void ViewController::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        event->accept();
    else
        QWidget::mousePressEvent(event);
}

void ViewController::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        handleTap();
    else
        QWidget::mouseReleaseEvent(event);
}

void ViewController::changeButton(CustomButton* sender) {
    releaseSpring(sender);
    textView->setText(QString::fromStdString(sender->customTag));
    setAlpha(scrollView, 0);
    scanFrom("keyboard");
    putBackSaveButtonIdleTitle();
}

}  // namespace partsong
