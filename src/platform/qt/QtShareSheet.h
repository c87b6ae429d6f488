#pragma once

#include <QFrame>
#include <QPointer>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/QtShareActivities.h"
#include "ports/ShareSheet.h"

namespace partsong {

// The sheet itself: a small popup over the window with the shared text on
// top and one button per offered activity, named "activity.<name>" with the
// activity's title as accessible name. Escape or a click outside closes it;
// it deletes itself when closed.
class SharePopup final : public QFrame {
    Q_OBJECT
public:
    SharePopup(const ShareItem& item, QtShareActivities& activities, QWidget* window);

    const std::string& text() const { return text_; }
    // The activities listed, in order.
    const std::vector<ActivityType>& activities() const { return offered_; }

private:
    void add(ActivityType type, QtShareActivities& activities);

    std::string text_;
    std::vector<ActivityType> offered_;
};

// The ShareSheet adapter: presents a SharePopup next to the anchor, kept
// inside the window and the screen. One sheet at a time: presenting again
// replaces the open one.
class QtShareSheet final : public ShareSheet {
public:
    explicit QtShareSheet(QWidget* window);
    ~QtShareSheet() override;

    void present(const ShareItem& item, const Rect& anchor) override;

    // The sheet on screen, or null.
    SharePopup* sheet() const { return open_; }
    QtShareActivities& activities() { return activities_; }

private:
    QPointer<QWidget> window_;
    QtShareActivities activities_;
    QPointer<SharePopup> open_;
};

}  // namespace partsong
