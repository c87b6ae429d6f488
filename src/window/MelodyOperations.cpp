// The controller's melody operations: scanning the entry area, drawing the
// note row, and handing the melody to playback.

#include <QImage>
#include <QPointer>

#include "audio/GSAudio.h"
#include "melody/NoteRow.h"
#include "melody/NoteText.h"
#include "melody/Scan.h"
#include "platform/qt/Symbols.h"
#include "window/ViewController.h"
#include "window/widgets/NoteRowView.h"
#include "window/widgets/View.h"

namespace partsong {

void ViewController::scanFrom(const std::string& from) {
    const std::optional<std::string> text =
        textView ? std::optional<std::string>(textView->text().toStdString()) : std::nullopt;
    ScannedMelody scanned = scanWithSources(text, services_.model, *services_.console);
    // The sources of an absent text are in no text the entry area shows.
    std::vector<TextRange> sources = text ? utf16Ranges(*text, scanned.sources) : std::vector<TextRange>{};
    // Beginning or ending an edit scans the same text again: the marks stay.
    if (scanned.melody != melody || sources != noteSources) {
        ++melodyVersion_;
        hoveredNote.reset();
        soundingNote.reset();
    }
    melody = std::move(scanned.melody);
    noteSources = std::move(sources);
    if (from == "button")
        play();
    else
        showMelody();
}

void ViewController::showMelody() {
    if (melody.empty()) {
        textView2->setText(QString());
        markNotes();
        return;
    }
    const double pointSize = noteGlyphPointSize(rootHeight());
    std::vector<QImage> glyphs;
    glyphs.reserve(melody.size());
    for (const std::string& entry : melody) {
        const Color color = noteColor(dictionary, entry);
        glyphs.push_back(symbolImage(QStringLiteral("music.note"), pointSize, toQColor(color), devicePixelRatioF()));
    }
    textView2->setAttributedText(std::move(glyphs));
    textView2->setTextAlignment(Qt::AlignHCenter);
    markNotes();
}

void ViewController::play() {
    if (!services_.audio) return;
    services_.audio->cancelPending();
    services_.audio->playSounds(melody, static_cast<double>(time), followPlaying());
}

std::function<void(std::optional<std::size_t>)> ViewController::followPlaying() {
    playingVersion_ = melodyVersion_;
    return [self = QPointer<ViewController>(this)](std::optional<std::size_t> note) {
        if (self) self->noteSounding(note);
    };
}

}  // namespace partsong
