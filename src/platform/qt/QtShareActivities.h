#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "ports/ShareSheet.h"

class QMimeData;
class QTemporaryDir;

namespace partsong {

// Asks where a text is to be saved: calls `chosen` with a file path once the
// user has picked one, never when they cancel. It may return before that.
using SavePathChooser = std::function<void(QWidget* parent, std::function<void(const QString& path)> chosen)>;

// What a Linux desktop does with a shared text, one handler per activity it
// can do. Nothing here waits for the user: dialogs are non-modal and other
// applications run on their own. A problem is shown in a non-modal message
// over the window, since the sheet that started the activity is gone by then.
class QtShareActivities {
public:
    explicit QtShareActivities(QWidget* window);
    ~QtShareActivities();

    // Carries out `type` for `text` (UTF-8). Activities not available on the
    // desktop do nothing; so does dragging, which needs the mouse and is
    // started by the sheet itself with dragData().
    void perform(ActivityType type, const std::string& text);

    // The file dialog by default.
    void setSavePathChooser(SavePathChooser chooser) { chooser_ = std::move(chooser); }

    // What a drag of `text` carries: the text as plain text.
    static QMimeData* dragData(const std::string& text);

private:
    void copyToPasteboard(const std::string& text);
    void saveToFile(const std::string& text);
    void openInTextEditor(const std::string& text);

    QPointer<QWidget> window_;
    SavePathChooser chooser_;
    // Files handed to the text editor. The editor reads them on its own time,
    // so they stay until the app ends rather than until the sheet closes.
    std::unique_ptr<QTemporaryDir> editorFiles_;
};

}  // namespace partsong
