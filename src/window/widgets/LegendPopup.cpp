/*
 * Builds a popup frame of flat buttons, one per legend entry, each showing the entry's glyph
 * beside its plain name. When clicked, a button re-emits classClicked with its class name. The
 * style sheet, fixed size and font are all set once in the constructor, and the popup deletes
 * itself when closed.
 */
#include "window/widgets/LegendPopup.h"

#include <QGridLayout>
#include <QPixmap>
#include <QPushButton>

namespace partsong {

LegendPopup::LegendPopup(const std::vector<Entry>& entries, QSize size, const QFont& font, QWidget* window)
    : QFrame(window, Qt::Popup) {
    setObjectName(QStringLiteral("legend"));
    setAccessibleName(tr("Legend"));
    setAttribute(Qt::WA_DeleteOnClose);
    setStyleSheet(
        QStringLiteral("QFrame#legend { background: white; border: 2px solid black; }"
                       "QPushButton { text-align: left; padding: 0 6px; border: none; color: black; }"
                       "QPushButton:hover, QPushButton:focus { background: rgba(255, 45, 85, 30); }"));
    setFixedSize(size);
    setFont(font);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setSpacing(0);
    // Rows are half the entries, rounded up. So 5 entries give 3 rows: entries 0 to 2 fill the
    // first column, and 3 and 4 fill the second.
    const auto rows = static_cast<int>((entries.size() + 1) / 2);
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const Entry& entry = entries[k];
        auto* button = new QPushButton(entry.plainName, this);
        button->setObjectName(QStringLiteral("legend.") + entry.className);
        button->setAccessibleName(entry.plainName);
        button->setToolTip(tr("Play the sound of %1").arg(entry.plainName));
        button->setFont(font);
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        if (!entry.glyph.isNull()) {
            button->setIcon(QPixmap::fromImage(entry.glyph));
            // Dividing by the image's pixel ratio shows a high-density glyph at its logical size
            // rather than at its pixel count.
            button->setIconSize((QSizeF(entry.glyph.size()) / entry.glyph.devicePixelRatio()).toSize());
        }
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // The class name is captured by value, so the button does not depend on entries after the
        // constructor returns.
        connect(button, &QPushButton::clicked, this, [this, name = entry.className] { emit classClicked(name); });
        // Down the first column, then the second.
        grid->addWidget(button, static_cast<int>(k) % rows, static_cast<int>(k) / rows);
    }
}

}  // namespace partsong
