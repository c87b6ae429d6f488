/*
 * Presses the share button over a real QtShareSheet and checks what follows. The sheet must appear
 * only on the next turn of the virtual run loop and show the entry text. Its copy button must put
 * that text on the clipboard and close the sheet, while the entry, melody, saved phrases and list
 * stay as they were. TearDown closes any popup left open and flushes deferred deletes, so no sheet
 * outlives its test.
 */
#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include "WindowFixture.h"
#include "platform/qt/QtShareSheet.h"
#include "window/widgets/BorderedScrollArea.h"
#include "window/widgets/Button.h"
#include "window/widgets/View.h"

namespace partsong::test {
namespace {

// The window with the real share sheet over it.
class ShareButton : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        sheets = std::make_unique<QtShareSheet>(controller.get());
        controller->setShareSheet(sheets.get());
    }

    void TearDown() override {
        while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        // Runs deletions queued by deleteLater now, so closed popups are really gone before the
        // next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void type(const QString& text) {
        controller->textView->becomeFirstResponder();
        // Sent as key events between taking and releasing focus, so the text arrives as it would
        // from typing.
        QTest::keyClicks(controller->textView, text);
        controller->textView->resignFirstResponder();
    }

    void pressShare() {
        Button* share = controller->shareButton;
        const QPoint centre = share->mapFromParent(share->frame().center().toPoint());
        QTest::mousePress(share, Qt::LeftButton, {}, centre);
        QTest::mouseRelease(share, Qt::LeftButton, {}, centre);
    }

    std::unique_ptr<QtShareSheet> sheets;
};

TEST_F(ShareButton, presentsTheEntryTextOnALaterTurn_andChangesNothingElse) {
    // The double and trailing spaces show the text passes through unchanged. The empty string
    // shows a sheet is presented even with nothing typed.
    for (const QString& text : {QStringLiteral("She sings  loudly "), QString()}) {
        SCOPED_TRACE(text.toStdString());
        controller->textView->setText(QString());
        type(text);
        const std::vector<std::string> melody = controller->melody;
        const std::vector<std::string> phrases = controller->savedPhrases;

        pressShare();
        EXPECT_EQ(sheets->sheet(), nullptr);  // not inside the button's action
        // Advancing by zero runs only the work already due, that is the turn the share press
        // queued.
        runLoop.advance(0);
        SharePopup* sheet = sheets->sheet();
        ASSERT_NE(sheet, nullptr);
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_EQ(sheet->text(), text.toStdString());

        // The sheet offers what the desktop does with text, and copying hands
        // over the very same text.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        auto* copy = sheet->findChild<QPushButton*>(QStringLiteral("activity.copyToPasteboard"));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(sheet->findChild<QPushButton*>(QStringLiteral("activity.mail")), nullptr);
        QTest::mouseClick(copy, Qt::LeftButton);
        // The sheet closes through a deferred delete, so that is flushed before checking the sheet
        // is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(sheets->sheet(), nullptr);
        EXPECT_EQ(QApplication::clipboard()->text(), text);

        EXPECT_EQ(controller->textView->text(), text);
        EXPECT_EQ(controller->melody, melody);
        EXPECT_EQ(controller->savedPhrases, phrases);
        EXPECT_EQ(alphaOf(controller->scrollView), 0.0);
    }
}

TEST_F(ShareButton, controllerGoneBeforeTheTurn_presentsNothing) {
    pressShare();
    // The controller is destroyed between the press and the turn that would present the sheet.
    controller.reset();
    runLoop.advance(0);
    EXPECT_EQ(sheets->sheet(), nullptr);
}

}  // namespace
}  // namespace partsong::test
