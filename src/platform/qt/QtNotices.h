#pragma once

#include <QPointer>
#include <QWidget>

#include "ports/Notices.h"

namespace partsong {

// A warning the user reads at leisure, over `window`, named `name`: the
// window keeps working meanwhile, and the box deletes itself when closed.
void showNoticeBox(QWidget* window, const QString& title, const QString& text, const QString& name);

// Notices as non-modal message boxes over one window, named "notice", each
// deleted when it is closed.
class QtNotices final : public Notices {
public:
    explicit QtNotices(QWidget* window) : window_(window) {}
    void show(const std::string& title, const std::string& message) override;

private:
    QPointer<QWidget> window_;
};

}  // namespace partsong
