#pragma once

#include <QFrame>
#include <QImage>
#include <QString>
#include <vector>

namespace partsong {

// The key to the note row: one button per word class, its note glyph in
// the class's colour beside the class's name in plain words. A popup: it
// lies over the window without moving anything in it, and Escape or a
// click outside closes it; it deletes itself when closed.
class LegendPopup final : public QFrame {
    Q_OBJECT
public:
    struct Entry {
        QString className;  // as the tagger spells it; the button is "legend.<className>"
        QString plainName;
        QImage glyph;
    };
    // Laid out in two columns to fill `size`, the names in `font`.
    LegendPopup(const std::vector<Entry>& entries, QSize size, const QFont& font, QWidget* window);

signals:
    // A class's button was clicked: its sound should play.
    void classClicked(const QString& className);
};

}  // namespace partsong
