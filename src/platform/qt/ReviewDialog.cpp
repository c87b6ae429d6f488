#include "platform/qt/ReviewDialog.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/qt/Fonts.h"

namespace partsong {

ReviewDialog::ReviewDialog(QWidget* mainWindow) : QDialog(mainWindow) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::NonModal);
    // It comes up while the user may be typing: the keys stay where they go.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(tr("Rate partsong"));

    auto* question = new QLabel(tr("Enjoying partsong?"), this);
    question->setFont(appFont(QString::fromLatin1(kBoldFontName), 20));
    auto* invitation = new QLabel(tr("A star or a few words on the project's page help other people find it."), this);
    invitation->setFont(appFont(QString::fromLatin1(kRegularFontName), 14));
    invitation->setWordWrap(true);

    // Plain buttons, not a QDialogButtonBox: the box makes its accept button
    // the default when shown, and a Return or space meant for the main window
    // must never answer the prompt. Only a click, or a key pressed on a button
    // of the prompt, does.
    auto* visit = new QPushButton(tr("Visit the page"), this);
    visit->setObjectName(QStringLiteral("visitButton"));
    auto* notNow = new QPushButton(tr("Not now"), this);
    notNow->setObjectName(QStringLiteral("notNowButton"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {notNow, visit}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    connect(visit, &QPushButton::clicked, this, &ReviewDialog::visitProjectPage);
    connect(notNow, &QPushButton::clicked, this, &QDialog::close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(question);
    layout->addWidget(invitation);
    layout->addLayout(buttons);
}

void ReviewDialog::visitProjectPage() {
    QDesktopServices::openUrl(QUrl(QString::fromLatin1(kProjectPage)));
    close();
}

ReviewDialogRequester::ReviewDialogRequester(QWidget* window) : mainWindow(window) {}

void ReviewDialogRequester::requestReviewInScene(const SceneInfo&) {
    if (!open) open = new ReviewDialog(mainWindow);
    // show(), never exec(): exec() would stop the screen until an answer.
    // Shown and raised but not activated: the keyboard stays with the window.
    open->show();
    open->raise();
}

}  // namespace partsong
