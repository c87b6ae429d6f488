#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/Notices.h"

namespace partsong {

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
