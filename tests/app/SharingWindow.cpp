// The window exactly as `partsong` opens it, driven from inside for the test
// of how it ends on a signal: once it shows, its share button hands the
// sentence to "Open in Text Editor", and a stand-in for the desktop's text
// editor prints the temporary file it was given as "opened PATH".
//
//   sharing_window     (with a display, or QT_QPA_PLATFORM=offscreen)

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QTimer>
#include <QUrl>
#include <cstdio>
#include <functional>

#include "app/Application.h"

namespace {

class TextEditor : public QObject {
    Q_OBJECT
public slots:
    void openUrl(const QUrl& url) {
        std::printf("opened %s\n", url.toLocalFile().toLocal8Bit().constData());
        std::fflush(stdout);
    }
};

// Clicks the first shown button named `name` (by accessible or object name)
// as soon as there is one, then calls `then`.
void clickWhenShown(const QString& name, const std::function<void()>& then) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible()) continue;
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            if (!button->isVisible() || (button->accessibleName() != name && button->objectName() != name)) continue;
            button->click();
            then();
            return;
        }
    }
    QTimer::singleShot(20, qApp, [name, then] { clickWhenShown(name, then); });
}

// Runs as the application object is made, before the window exists.
void shareOnceShown() {
    QTimer::singleShot(0, qApp, [] {
        auto* editor = new TextEditor;
        editor->setParent(qApp);
        QDesktopServices::setUrlHandler(QStringLiteral("file"), editor, "openUrl");
        clickWhenShown(QStringLiteral("Share"),
                       [] { clickWhenShown(QStringLiteral("activity.openInTextEditor"), [] {}); });
    });
}

}  // namespace

int main(int argc, char** argv) {
    qAddPreRoutine(shareOnceShown);
    return partsong::applicationMain(argc, argv);
}

#include "SharingWindow.moc"
