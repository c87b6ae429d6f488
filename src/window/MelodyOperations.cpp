// The controller's melody operations: scanning the entry area, drawing the
// note row, and handing the melody to playback.

#include <QImage>

#include "audio/GSAudio.h"
#include "melody/NoteRow.h"
#include "melody/Scan.h"
#include "platform/qt/Symbols.h"
#include "window/ViewController.h"
#include "window/widgets/NoteRowView.h"
#include "window/widgets/View.h"

namespace partsong {

void ViewController::scanFrom(const std::string& from) {
    const std::optional<std::string> text =
        textView ? std::optional<std::string>(textView->text().toStdString()) : std::nullopt;
    melody = scan(text, services_.model, *services_.console);
    if (from == "button")
        play();
    else
        showMelody();
}

void ViewController::showMelody() {
    if (melody.empty()) {
        textView2->setText(QString());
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
}

void ViewController::play() {
    if (!services_.audio) return;
    services_.audio->cancelPending();
    services_.audio->playSounds(melody, static_cast<double>(time));
}

}  // namespace partsong
