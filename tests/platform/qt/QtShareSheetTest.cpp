/*
 * Drives the share sheet in a shown 390×844 window: it presents a popup of activity buttons for
 * one fixed text, checks which buttons appear and where the popup sits, and checks how it closes
 * and what the copy, save and open-in-editor activities do with the text. The fixture owns the
 * window and a QtShareSheet bound to it, and every case goes through present() and pick(). After
 * each click the posted deferred deletions are flushed, so a closed sheet has really been deleted
 * before sheets.sheet() or a QPointer is checked. SchemeCatcher takes the desktop's handler for
 * one URL scheme, so an open request is recorded rather than carried out.
 */
#include "platform/qt/QtShareSheet.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "phrases/ShareItem.h"

namespace partsong {
namespace {

// Non-ASCII letters, a dash, a double space, CJK and a check mark together, so any re-encoding or
// whitespace trimming on the way to the clipboard or a file shows up as a mismatch.
const std::string kText = "Grüße – the cat  sat. 日本 ✓";

// Stands in for the desktop's handler of one URL scheme and keeps what it
// was asked to open.
class SchemeCatcher : public QObject {
    Q_OBJECT
public:
    explicit SchemeCatcher(QString scheme) : scheme_(std::move(scheme)) {
        // The handler is found by slot name, so openUrl must stay a slot with this signature or
        // requests go to the real desktop handler.
        QDesktopServices::setUrlHandler(scheme_, this, "openUrl");
    }
    // Unsetting restores normal handling, so a later test never routes a request to a destroyed
    // object.
    ~SchemeCatcher() override { QDesktopServices::unsetUrlHandler(scheme_); }
    // Every URL handed over, in arrival order; tests check both count and content.
    QList<QUrl> opened;
public slots:
    void openUrl(const QUrl& url) { opened.append(url); }

private:
    QString scheme_;
};

// Keeps only buttons named "activity.<name>" and cuts the 9-character prefix, so "activity.x"
// yields "x"; the result follows findChildren's order and is compared with the offered order.
std::vector<std::string> listedNames(const SharePopup& sheet) {
    std::vector<std::string> names;
    for (const QPushButton* button : sheet.findChildren<QPushButton*>()) {
        const QString name = button->objectName();
        if (name.startsWith(QStringLiteral("activity."))) names.push_back(name.mid(9).toStdString());
    }
    return names;
}

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as empty, so it fails a comparison with the non-empty
    // text instead of aborting the test.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A shown window with a share sheet over it, anchored where the phone's
// share button is.
class ShareSheetWindow : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(390, 844);
        window.show();
        // An ASSERT in SetUp stops the test body, so no placement check runs against a window that
        // was never exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    void TearDown() override {
        while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &window && w->isVisible()) w->close();
        // Widgets closed above are deleted only when their posted deferred deletes run, so this
        // keeps them from leaking into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    SharePopup* present(const std::vector<ActivityType>& excluded) {
        // Presents the fixed text with the given exclusions at the anchor and returns whatever
        // sheet is now current, which may be null.
        sheets.present({kText, excluded}, kAnchor);
        return sheets.sheet();
    }

    void pick(ActivityType type) {
        auto* button = sheets.sheet()->findChild<QPushButton*>(QStringLiteral("activity.") +
                                                               QString::fromUtf8(activityInfo(type).name.data()));
        // An ASSERT inside a void helper returns only from pick; the test then carries on and
        // fails on its own later checks.
        ASSERT_NE(button, nullptr) << activityInfo(type).name;
        QTest::mouseClick(button, Qt::LeftButton);
        // The chosen activity closes the sheet with a deferred delete; flushing here lets callers
        // expect sheets.sheet() to be null right away.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static std::vector<ActivityType> sentenceExclusions() {
        return {kExcludedActivityTypes.begin(), kExcludedActivityTypes.end()};
    }

    // Its x and y are what the placement checks compare against; with x 314 and width 78 its right
    // edge, 392, already lies past the 390-pixel window.
    static constexpr Rect kAnchor{314, 462.6, 78, 105.6};
    QWidget window;
    // Declared after window, so it is built after it and destroyed before it.
    QtShareSheet sheets{&window};
};

TEST_F(ShareSheetWindow, listsTheOfferedActivitiesInOrder_neverAnExcludedOne) {
    const struct {
        std::vector<ActivityType> excluded;
        bool fitsAbove;  // the full list is too tall to go above the button
    } cases[] = {{sentenceExclusions(), true}, {{}, false}};
    for (const auto& [excluded, fitsAbove] : cases) {
        SharePopup* sheet = present(excluded);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(QApplication::activePopupWidget(), sheet);
        EXPECT_EQ(sheet->text(), kText);

        std::vector<std::string> expected;
        // The expected names come from offeredActivities, so the test checks both the set and the
        // order of the buttons.
        for (const ActivityType type : offeredActivities(excluded)) expected.emplace_back(activityInfo(type).name);
        EXPECT_EQ(listedNames(*sheet), expected);
        for (const ActivityType type : excluded)
            EXPECT_EQ(sheet->findChild<QPushButton*>(QStringLiteral("activity.") +
                                                     QString::fromUtf8(activityInfo(type).name.data())),
                      nullptr);
        for (const ActivityType type : offeredActivities(excluded)) {
            const ActivityInfo& info = activityInfo(type);
            const auto* button =
                sheet->findChild<QPushButton*>(QStringLiteral("activity.") + QString::fromUtf8(info.name.data()));
            EXPECT_EQ(button->accessibleName().toStdString(), info.title);
            // Activities not available on the desktop are still listed but disabled.
            EXPECT_EQ(button->isEnabled(), info.availableOnDesktop) << info.name;
        }

        // Beside the button it belongs to, and inside the window; give or take
        // the 2-pixel frame by which the offscreen platform moves every
        // top-level window, even a popup.
        const QRect inWindow(window.mapFromGlobal(sheet->geometry().topLeft()), sheet->size());
        // The popup's global geometry mapped into window coordinates must lie within the window
        // grown by 2 pixels on each side.
        EXPECT_TRUE(window.rect().marginsAdded(QMargins(2, 2, 2, 2)).contains(inWindow))
            << inWindow.x() << "," << inWindow.y();
        if (fitsAbove) {
            EXPECT_LE(inWindow.bottom(), kAnchor.y);
        }
        // The right edge lies past the anchor's left edge, so the sheet is not placed wholly to
        // the left of the button.
        EXPECT_GT(inWindow.right(), kAnchor.x);
    }
    // Presenting again replaced the first sheet.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The second present in the loop must have deleted the first sheet; one SharePopup left proves
    // it was replaced, not stacked.
    EXPECT_EQ(window.findChildren<SharePopup*>().size(), 1);
}

TEST_F(ShareSheetWindow, escapeOrAClickOutsideClosesAndReleasesTheSheet) {
    const struct {
        const char* how;
        void (*dismiss)(QWidget& main, SharePopup& sheet);
    } cases[] = {
        {"escape", [](QWidget&, SharePopup& sheet) { QTest::keyClick(sheet.windowHandle(), Qt::Key_Escape); }},
        {"click outside",
         [](QWidget& main, SharePopup&) {
             // A click at (20, 20) sent through the window system lands on the main window outside
             // the popup, as a user's click would.
             QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {}, {20, 20});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // A QPointer becomes null when the sheet is deleted, which is how the release is observed
        // below.
        const QPointer<SharePopup> sheet = present(sentenceExclusions());
        ASSERT_TRUE(sheet && sheet->isVisible());
        // The sheet is a popup, never a modal window.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        c.dismiss(window, *sheet);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(sheet.isNull());
        EXPECT_EQ(sheets.sheet(), nullptr);
    }
}

TEST_F(ShareSheetWindow, copyPutsTheTextOnTheClipboardUnchanged_andClosesTheSheet) {
    // Clearing first keeps a leftover clipboard text from passing the check.
    QApplication::clipboard()->clear();
    present(sentenceExclusions());
    pick(ActivityType::copyToPasteboard);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), kText);
    EXPECT_EQ(sheets.sheet(), nullptr);
}

TEST_F(ShareSheetWindow, saveWritesTheExactUtf8Text_orSaysWhyNot) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        const char* name;
        QString path;
        bool written;
    } cases[] = {
        {"a new file", dir.filePath(QStringLiteral("Sentence.txt")), true},
        {"a folder that does not exist", dir.filePath(QStringLiteral("missing/Sentence.txt")), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString asked;
        // Replaces the file dialog with a chooser that checks its parent and answers at once, so
        // the save runs synchronously inside pick.
        sheets.activities().setSavePathChooser([&](QWidget* parent, std::function<void(const QString&)> chosen) {
            EXPECT_EQ(parent, &window);
            asked = c.path;
            chosen(c.path);
        });
        present(sentenceExclusions());
        pick(ActivityType::saveToFile);
        EXPECT_EQ(asked, c.path);
        EXPECT_EQ(QFile::exists(c.path), c.written);
        if (c.written) {
            EXPECT_EQ(contentsOf(c.path), QByteArray::fromStdString(kText));
        }

        // The failure message is a message box named "shareProblem", found as a child of the
        // window.
        auto* problem = window.findChild<QMessageBox*>(QStringLiteral("shareProblem"));
        EXPECT_EQ(problem != nullptr, !c.written);
        if (problem) {
            EXPECT_TRUE(problem->isVisible());
            EXPECT_EQ(problem->windowModality(), Qt::NonModal);
            // The message must name the folder that is not there.
            EXPECT_TRUE(problem->text().contains(QStringLiteral("missing"))) << problem->text().toStdString();
            // Closed and deleted here, so the next case's findChild cannot find this box again.
            problem->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

TEST_F(ShareSheetWindow, openInTextEditorHandsTheDesktopATextFileThatOutlivesTheSheet) {
    // Takes over the "file" scheme, so the editor request lands in desktop.opened.
    SchemeCatcher desktop(QStringLiteral("file"));
    present(sentenceExclusions());
    pick(ActivityType::openInTextEditor);
    ASSERT_EQ(desktop.opened.size(), 1);
    const QString path = desktop.opened.front().toLocalFile();
    EXPECT_TRUE(path.endsWith(QStringLiteral(".txt"))) << path.toStdString();
    EXPECT_EQ(sheets.sheet(), nullptr);
    // Read after the sheet has gone, proving the temporary file is not removed along with it.
    EXPECT_EQ(contentsOf(path), QByteArray::fromStdString(kText));
}

}  // namespace
}  // namespace partsong

#include "QtShareSheetTest.moc"
