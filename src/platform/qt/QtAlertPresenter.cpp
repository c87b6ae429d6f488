/*
 * Turns an Alert into a warning QMessageBox over the presenter's window. Each action becomes a
 * button whose role follows its style. The box opens window-modal without blocking the caller and
 * deletes itself once it is closed.
 */
#include "platform/qt/QtAlertPresenter.h"

#include <QMessageBox>
#include <QPushButton>

namespace partsong {
namespace {

QMessageBox::ButtonRole roleOf(AlertAction::Style style) {
    switch (style) {
    case AlertAction::Style::Cancel: return QMessageBox::RejectRole;
    case AlertAction::Style::Destructive: return QMessageBox::DestructiveRole;
    case AlertAction::Style::Default: break;
    }
    return QMessageBox::AcceptRole;
}

}  // namespace

void QtAlertPresenter::present(const Alert& alert) {
    // window_ is a QPointer, so a window already destroyed reads as null and the alert is dropped.
    if (!window_) return;
    auto* box = new QMessageBox(window_);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(QMessageBox::Warning);
    box->setWindowTitle(QString::fromStdString(alert.title));
    box->setText(QString::fromStdString(alert.title));
    box->setInformativeText(QString::fromStdString(alert.message));
    for (const AlertAction& action : alert.actions) {
        QPushButton* button = box->addButton(QString::fromStdString(action.title), roleOf(action.style));
        // When several actions are Default, the last one added becomes the default button.
        if (action.style == AlertAction::Style::Default) box->setDefaultButton(button);
    }
    box->setWindowModality(Qt::WindowModal);
    box->open();
}

}  // namespace partsong
