#pragma once

#include <QDialog>
#include <QPointer>

#include "ports/ReviewRequester.h"

class QWidget;

namespace partsong {

// Where a user who enjoys partsong can say so.
inline constexpr char kProjectPage[] = "https://github.com/partsong/partsong";

// The rating prompt of a desktop without a store: asks whether the user
// enjoys partsong and offers the project's page. Never modal, so the screen
// behind it keeps working; it deletes itself when closed.
class ReviewDialog final : public QDialog {
    Q_OBJECT
public:
    explicit ReviewDialog(QWidget* mainWindow);

private:
    void visitProjectPage();
};

// The ReviewRequester adapter: shows a ReviewDialog over the main window, or
// raises the one already open.
class ReviewDialogRequester final : public ReviewRequester {
public:
    explicit ReviewDialogRequester(QWidget* mainWindow);

    // The app has one window, so the scene only tells that one is there.
    void requestReviewInScene(const SceneInfo& scene) override;

    // The dialog on screen, or null.
    ReviewDialog* dialog() const { return open; }

private:
    QPointer<QWidget> mainWindow;
    QPointer<ReviewDialog> open;
};

}  // namespace partsong
