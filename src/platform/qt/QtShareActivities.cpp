/*
 * Carries out the desktop share activities for a sentence of text: copying it to the clipboard,
 * saving it to a file the user picks, or opening it in the desktop's text editor through a
 * temporary file. Saving goes through chooser_, which by default is a non-modal file dialog that
 * calls back with the chosen path. The file is written inside that callback. Failures show a
 * non-modal warning named "shareProblem" over the window, and the window stays usable.
 */
#include "platform/qt/QtShareActivities.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMimeData>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QUrl>

#include "platform/qt/QtNotices.h"

namespace partsong {
namespace {

QString qString(const std::string& text) { return QString::fromStdString(text); }

void showProblem(QWidget* window, const QString& title, const QString& text) {
    showNoticeBox(window, title, text, QStringLiteral("shareProblem"));
}

void fileDialogChooser(QWidget* parent, std::function<void(const QString&)> chosen) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    auto* dialog = new QFileDialog(parent, QObject::tr("Save the Sentence"), folder, QObject::tr("Text files (*.txt)"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix(QStringLiteral("txt"));
    dialog->selectFile(QStringLiteral("Sentence.txt"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // show(), never exec() or open(): the window stays usable while the
    // user looks for a folder.
    dialog->setWindowModality(Qt::NonModal);
    // The dialog is the context of this connection, so the callback goes away with the dialog. It
    // runs only when the user accepts a file.
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, std::move(chosen));
    dialog->show();
}

// Writes the bytes whole or not at all: a failed save leaves an existing
// file as it was.
bool writeText(const QString& path, const std::string& text, QString& error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    const QByteArray bytes = QByteArray::fromStdString(text);
    // After a short write or a failed commit, the unfinished file is discarded. Commit puts it at
    // the path only when every byte was written.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

}  // namespace

QtShareActivities::QtShareActivities(QWidget* window) : window_(window), chooser_(fileDialogChooser) {}

QtShareActivities::~QtShareActivities() = default;

void QtShareActivities::perform(ActivityType type, const std::string& text) {
    // Activities not available on the desktop are ignored, and so is any type the switch does not
    // name.
    if (!activityInfo(type).availableOnDesktop) return;
    switch (type) {
    case ActivityType::copyToPasteboard: copyToPasteboard(text); break;
    case ActivityType::saveToFile: saveToFile(text); break;
    case ActivityType::openInTextEditor: openInTextEditor(text); break;
    default: break;
    }
}

QMimeData* QtShareActivities::dragData(const std::string& text) {
    auto* data = new QMimeData;
    data->setText(qString(text));
    return data;
}

void QtShareActivities::copyToPasteboard(const std::string& text) {
    QGuiApplication::clipboard()->setText(qString(text));
}

void QtShareActivities::saveToFile(const std::string& text) {
    // The callback captures the window and the text by value, because the dialog answers after
    // this call has returned.
    chooser_(window_, [window = window_, text](const QString& path) {
        QString error;
        if (writeText(path, text, error)) return;
        showProblem(
            window, QObject::tr("Could Not Save"),
            QObject::tr("The sentence could not be saved to %1: %2.").arg(QDir::toNativeSeparators(path), error));
    });
}

void QtShareActivities::openInTextEditor(const std::string& text) {
    if (!editorFiles_) {
        // The folder is made once and kept while this object lives. Files handed to the editor
        // stay until QTemporaryDir removes the folder along with this object.
        editorFiles_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/partsong-XXXXXX"));
    }
    QString error;
    QTemporaryFile file(editorFiles_->filePath(QStringLiteral("Sentence-XXXXXX.txt")));
    // The file must outlive this QTemporaryFile, since the editor opens it only after this method
    // returns.
    file.setAutoRemove(false);
    const QByteArray bytes = QByteArray::fromStdString(text);
    if (!editorFiles_->isValid()) {
        error = editorFiles_->errorString();
    } else if (!file.open() || file.write(bytes) != bytes.size() || !file.flush()) {
        error = file.errorString();
    } else {
        file.close();
        if (QDesktopServices::openUrl(QUrl::fromLocalFile(file.fileName()))) return;
        // The file is removed only when no application took it.
        file.remove();
        error = QObject::tr("no application opens text files on this desktop");
    }
    showProblem(window_, QObject::tr("Could Not Open the Text Editor"),
                QObject::tr("The sentence could not be opened in a text editor: %1.").arg(error));
}

}  // namespace partsong
