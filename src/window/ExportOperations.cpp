// The controller's export operations: "Export Melody…" writes the melody to
// a WAV or MIDI file, through the same code as `partsong render`.

#include <QAction>
#include <QFileDialog>
#include <QKeySequence>
#include <QPointer>
#include <QStandardPaths>
#include <QStringList>
#include <array>

#include "audio/SoundFiles.h"
#include "ports/Notices.h"
#include "render/RenderFormat.h"
#include "window/ViewController.h"

namespace partsong {
namespace {

struct ExportChoice {
    RenderFormat format;
    const char* filter;
};

// In the order the dialog offers them; the first is the default.
constexpr std::array kExportChoices{
    ExportChoice{RenderFormat::wav, "WAV audio (*.wav)"},
    ExportChoice{RenderFormat::midi, "MIDI file (*.mid *.midi)"},
};

RenderFormat formatOfFilter(const QString& filter) {
    for (const ExportChoice& choice : kExportChoices)
        if (filter == QObject::tr(choice.filter)) return choice.format;
    return kExportChoices.front().format;
}

void showNothingToExport(Notices* notices) {
    if (notices) notices->show("Nothing to Export", "Type a sentence first: its melody is what is exported.");
}

QString suffixOf(RenderFormat format) { return QString::fromUtf8(renderFormatExtension(format)); }

// A non-modal save dialog: the window stays usable while the user looks for
// a folder. The chosen filter decides the format.
void chooseExportPathInDialog(QWidget* parent, std::function<void(const QString&, RenderFormat)> chosen) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    QStringList filters;
    for (const ExportChoice& choice : kExportChoices) filters << QObject::tr(choice.filter);
    auto* dialog = new QFileDialog(parent, QObject::tr("Export Melody"), folder);
    dialog->setObjectName(QStringLiteral("exportDialog"));
    dialog->setNameFilters(filters);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix(suffixOf(RenderFormat::wav));
    dialog->selectFile(QStringLiteral("Melody.") + suffixOf(RenderFormat::wav));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::NonModal);
    // The dialog itself swaps the suffix of the name being typed when the
    // user picks another filter; a name typed without one gets the filter's.
    QObject::connect(dialog, &QFileDialog::filterSelected, dialog,
                     [dialog](const QString& filter) { dialog->setDefaultSuffix(suffixOf(formatOfFilter(filter))); });
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                     [dialog, chosen = std::move(chosen)](const QString& path) {
                         chosen(path, formatOfFilter(dialog->selectedNameFilter()));
                     });
    dialog->show();
}

}  // namespace

void ViewController::makeExportActions() {
    // The window's actions are its shortcuts and its context menu.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* action = new QAction(tr("Export Melody…"), this);
    action->setObjectName(QStringLiteral("action.export"));
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    connect(action, &QAction::triggered, this, &ViewController::exportMelody);
    addAction(action);
}

void ViewController::exportMelody() {
    if (melody.empty()) return showNothingToExport(services_.notices);
    const ExportPathChooser choose = exportPathChooser_ ? exportPathChooser_ : chooseExportPathInDialog;
    // The melody as it is when the file is chosen: the window stays usable
    // while the dialog is open.
    choose(this, [self = QPointer<ViewController>(this)](const QString& path, RenderFormat format) {
        if (self) self->exportMelodyTo(path.toStdString(), format);
    });
}

void ViewController::exportMelodyTo(const std::string& path, RenderFormat format) {
    if (melody.empty()) return showNothingToExport(services_.notices);
    const RenderResult result = renderMelodyAs(format, melody, static_cast<double>(time), bundledSounds(), path);
    if (!services_.notices) return;
    if (!result.ok()) {
        services_.notices->show("Could Not Export", "The melody could not be exported: " + result.error + ".");
    } else if (!result.warnings.empty()) {
        std::string message = "The melody was exported, but some of its notes are silent:";
        for (const std::string& warning : result.warnings) message += "\n" + warning + ".";
        services_.notices->show("Some Notes Are Silent", message);
    }
}

}  // namespace partsong
