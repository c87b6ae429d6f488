/*
 * Shows each notice as its own non-blocking warning box over the window, and lets Qt delete the
 * box once it is closed.
 */
#include "platform/QtNotices.h"

#include <QMessageBox>

namespace partsong {

void QtNotices::show(const std::string& title, const std::string& message) {
    auto* box = new QMessageBox(QMessageBox::Warning, QString::fromStdString(title), QString::fromStdString(message),
                                QMessageBox::Ok, window_);
    box->setObjectName(QStringLiteral("notice"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

}  // namespace partsong
