// The controller's key to the note row: each note's tooltip and its word
// marked while hovered, the legend of the word classes, the sounding note
// marked while a melody plays, and stopping it.

#include <QAction>
#include <QKeySequence>

#include "audio/GSAudio.h"
#include "melody/NoteRow.h"
#include "melody/NoteText.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/Symbols.h"
#include "window/ViewController.h"
#include "window/widgets/LegendPopup.h"
#include "window/widgets/NoteRowView.h"
#include "window/widgets/View.h"

namespace partsong {
namespace {

// How strongly a note's word is tinted in its class's colour: lightly while
// its note is hovered, more while it sounds.
constexpr double kHoveredTint = 0.25;
constexpr double kSoundingTint = 0.45;
// The class names' size in the legend, as the share sheet's.
constexpr double kLegendFontSize = 15;

QString qString(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

void ViewController::makeNoteActions() {
    setContextMenuPolicy(Qt::ActionsContextMenu);

    auto* legend = new QAction(tr("Show Legend"), this);
    legend->setObjectName(QStringLiteral("action.legend"));
    legend->setShortcut(QKeySequence(Qt::Key_F1));
    connect(legend, &QAction::triggered, this, &ViewController::showLegend);
    addAction(legend);

    auto* stop = new QAction(tr("Stop"), this);
    stop->setObjectName(QStringLiteral("action.stop"));
    stop->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(stop, &QAction::triggered, this, &ViewController::stopPlaying);
    addAction(stop);

    textView2->setToolTipProvider([this](std::size_t index) { return noteToolTip(index); });
    connect(textView2, &NoteRowView::hoveredAttachmentChanged, this, &ViewController::noteHovered);
}

QString ViewController::noteToolTip(std::size_t index) const {
    if (index >= melody.size() || index >= noteSources.size()) return {};
    const TextRange source = noteSources[index];
    const QString word =
        textView->text().mid(static_cast<qsizetype>(source.start), static_cast<qsizetype>(source.end - source.start));
    return qString(noteLabel(word.toStdString(), melody[index]));
}

void ViewController::noteHovered(std::optional<std::size_t> index) {
    hoveredNote = index;
    markNotes();
}

void ViewController::noteSounding(std::optional<std::size_t> index) {
    // A note of a melody no longer on show has nothing to mark.
    soundingNote = playingVersion_ == melodyVersion_ ? index : std::nullopt;
    markNotes();
    // The note row follows the mark; so does the entry area, in a text longer than it shows.
    if (soundingNote && *soundingNote < noteSources.size())
        textView->scrollToShow(static_cast<int>(noteSources[*soundingNote].start));
}

void ViewController::markNotes() {
    if (soundingNote && *soundingNote >= melody.size()) soundingNote.reset();
    textView2->setMarkedAttachment(soundingNote);
    std::vector<TextView::Mark> marks;
    const auto mark = [&](std::optional<std::size_t> note, double tint) {
        if (!note || *note >= noteSources.size() || *note >= melody.size()) return;
        const TextRange source = noteSources[*note];
        marks.push_back({static_cast<int>(source.start), static_cast<int>(source.end),
                         toQColor(noteColor(dictionary, melody[*note]), tint)});
    };
    mark(hoveredNote, kHoveredTint);
    mark(soundingNote, kSoundingTint);
    textView->setMarks(std::move(marks));
}

void ViewController::stopPlaying() {
    if (services_.audio) services_.audio->cancelPending();
    // Also without a pool, nothing is left marked as sounding.
    noteSounding(std::nullopt);
}

LegendPopup* ViewController::legend() const { return legend_; }

void ViewController::showLegend() {
    if (legend_) return;
    const double pointSize = noteGlyphPointSize(rootHeight());
    std::vector<LegendPopup::Entry> entries;
    for (const std::string_view name : kWordClassNames) {
        const QColor color = toQColor(noteColor(dictionary, name));
        entries.push_back({qString(name), qString(plainClassName(name)),
                           symbolImage(QStringLiteral("music.note"), pointSize * 0.8, color, devicePixelRatioF())});
    }
    auto* popup = new LegendPopup(entries, textView2->size(),
                                  appFont(QString::fromLatin1(kRegularFontName), kLegendFontSize), this);
    connect(popup, &LegendPopup::classClicked, this, [this](const QString& name) {
        if (services_.audio) services_.audio->playSound(name.toStdString());
    });
    // Over the note row, which stays where it is underneath.
    popup->setGeometry(QRect(textView2->mapToGlobal(QPoint(0, 0)), textView2->size()));
    popup->show();
    legend_ = popup;
}

}  // namespace partsong
