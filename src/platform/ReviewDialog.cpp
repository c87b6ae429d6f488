/*
 * Offers a rating dialog over the main window that never blocks it. The requester makes a dialog
 * only when it holds none, and otherwise shows the one it holds again. The visit button opens the
 * project page in the desktop's browser and closes the dialog, while not now only closes it. Each
 * close deletes the dialog.
 */
#include "platform/ReviewDialog.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/Fonts.h"

namespace partsong {

ReviewDialog::ReviewDialog(QWidget* mainWindow) : QDialog(mainWindow) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::NonModal);
    setWindowTitle(tr("Rate partsong"));

    auto* question = new QLabel(tr("Enjoying partsong?"), this);
    question->setFont(appFont(QString::fromLatin1(kBoldFontName), 20));
    auto* invitation =
        new QLabel(tr("A star or a few words on the project's page help other people find it."), this);
    invitation->setFont(appFont(QString::fromLatin1(kRegularFontName), 14));
    invitation->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* visit = buttons->addButton(tr("Visit the page"), QDialogButtonBox::AcceptRole);
    visit->setObjectName(QStringLiteral("visitButton"));
    // Default, so Enter visits the page.
    visit->setDefault(true);
    QPushButton* notNow = buttons->addButton(tr("Not now"), QDialogButtonBox::RejectRole);
    notNow->setObjectName(QStringLiteral("notNowButton"));
    connect(visit, &QPushButton::clicked, this, &ReviewDialog::visitProjectPage);
    connect(notNow, &QPushButton::clicked, this, &QDialog::close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(question);
    layout->addWidget(invitation);
    layout->addWidget(buttons);
}

void ReviewDialog::visitProjectPage() {
    QDesktopServices::openUrl(QUrl(QString::fromLatin1(kProjectPage)));
    // Closes whatever openUrl reports, so a page that fails to open is not offered again here.
    close();
}

ReviewDialogRequester::ReviewDialogRequester(QWidget* window) : mainWindow(window) {}

void ReviewDialogRequester::requestReviewInScene(const SceneInfo&) {
    if (!open) open = new ReviewDialog(mainWindow);
    // show(), never exec(): exec() would stop the screen until an answer.
    open->show();
    // Raise and activate bring a dialog that is already shown, but lies behind other windows, back
    // to the front.
    open->raise();
    open->activateWindow();
}

}  // namespace partsong
