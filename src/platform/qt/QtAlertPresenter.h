#pragma once

#include <QPointer>
#include <QWidget>

#include "ports/AlertPresenter.h"

namespace partsong {

// Alerts as message boxes over one window: modal to that window only, shown
// without waiting, deleted when dismissed.
class QtAlertPresenter final : public AlertPresenter {
public:
    explicit QtAlertPresenter(QWidget* window) : window_(window) {}
    void present(const Alert& alert) override;

private:
    QPointer<QWidget> window_;
};

}  // namespace partsong
