#include "platform/qt/ReviewDialog.h"

#include <QApplication>
#include <QDesktopServices>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace partsong {
namespace {

// Stands in for the browser: keeps the addresses the app asked to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    UrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "openUrl"); }
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
    QList<QUrl> opened;
public slots:
    void openUrl(const QUrl& url) { opened.append(url); }
};

// A main window with one button, shown and exposed.
class MainWindow {
public:
    MainWindow() {
        window.resize(390, 844);
        button.setGeometry(100, 400, 190, 80);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // A click through the window system, the way a user's click arrives:
    // unlike a click sent to the widget, this one a modal window would stop.
    void clickButton() { QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, button.geometry().center()); }

    QWidget window;
    QPushButton button{&window};
};

TEST(ReviewDialog, requestShowsOneNonModalDialogOverTheMainWindow) {
    MainWindow main;
    ReviewDialogRequester requester(&main.window);
    EXPECT_EQ(requester.dialog(), nullptr);

    requester.requestReviewInScene(SceneInfo{true, true, 1});
    ReviewDialog* dialog = requester.dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(dialog->windowModality(), Qt::NonModal);
    EXPECT_EQ(dialog->parentWidget(), &main.window);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // Asking again while it is open brings the same dialog forward.
    requester.requestReviewInScene(SceneInfo{true, true, 1});
    EXPECT_EQ(requester.dialog(), dialog);
    EXPECT_EQ(main.window.findChildren<ReviewDialog*>().size(), 1);
}

TEST(ReviewDialog, mainWindowKeepsTakingClicksWhileTheDialogIsOpen) {
    MainWindow main;
    QSignalSpy clicks(&main.button, &QPushButton::clicked);
    ReviewDialogRequester requester(&main.window);
    requester.requestReviewInScene(SceneInfo{true, true, 1});
    ASSERT_TRUE(requester.dialog()->isVisible());

    main.clickButton();
    EXPECT_EQ(clicks.count(), 1);

    // The same click is stopped by a modal dialog, so the check above means something.
    QDialog modal(&main.window);
    modal.setModal(true);
    modal.show();
    main.clickButton();
    EXPECT_EQ(clicks.count(), 1);
}

// The prompt comes up while the user may be typing. It asks the window
// system not to activate it (the offscreen platform used here activates
// every window it shows, so that request is checked rather than its effect;
// under X11 the prompt appears with the keyboard left in the main window),
// and a key that reaches it anyway answers nothing: Return and space are not
// bound to a default button. Escape, pressed in the prompt, closes it.
TEST(ReviewDialog, neverTakesTheKeyboardNorAnswersAKeyMeantForTheWindow) {
    UrlCatcher browser;
    MainWindow main;
    ReviewDialogRequester requester(&main.window);
    requester.requestReviewInScene(SceneInfo{true, true, 1});
    const QPointer<ReviewDialog> dialog = requester.dialog();
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->testAttribute(Qt::WA_ShowWithoutActivating));
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        SCOPED_TRACE(button->text().toStdString());
        EXPECT_FALSE(button->isDefault());
        EXPECT_FALSE(button->autoDefault());
    }

    QTest::keyClick(dialog, Qt::Key_Return);
    QTest::keyClick(dialog, Qt::Key_Enter);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(browser.opened.isEmpty());

    QTest::keyClick(dialog, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    EXPECT_TRUE(browser.opened.isEmpty());
}

TEST(ReviewDialog, eachButtonClosesTheDialogAndOnlyVisitOpensThePage) {
    struct Case {
        const char* button;
        QList<QUrl> opened;
    };
    const Case cases[] = {
        {"visitButton", {QUrl(QStringLiteral("https://github.com/partsong/partsong"))}},
        {"notNowButton", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        UrlCatcher browser;
        MainWindow main;
        ReviewDialogRequester requester(&main.window);
        requester.requestReviewInScene(SceneInfo{true, true, 1});
        const QPointer<ReviewDialog> dialog = requester.dialog();
        auto* button = dialog->findChild<QPushButton*>(QString::fromLatin1(c.button));
        ASSERT_NE(button, nullptr);

        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(dialog.isNull());
        EXPECT_EQ(requester.dialog(), nullptr);
        EXPECT_EQ(browser.opened, c.opened);
        EXPECT_TRUE(main.window.isVisible());
    }
}

}  // namespace
}  // namespace partsong

#include "ReviewDialogTest.moc"
