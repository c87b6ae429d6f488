/*
 * Shows warnings as non-modal boxes that delete themselves. QtNotices passes its QPointer window,
 * which reads as null after that window is destroyed, so the box then opens without a parent.
 */
#include "platform/qt/QtNotices.h"

#include <QMessageBox>

namespace partsong {

void showNoticeBox(QWidget* window, const QString& title, const QString& text, const QString& name) {
    auto* box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, window);
    box->setObjectName(name);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

void QtNotices::show(const std::string& title, const std::string& message) {
    showNoticeBox(window_, QString::fromStdString(title), QString::fromStdString(message), QStringLiteral("notice"));
}

}  // namespace partsong
