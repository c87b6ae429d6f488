// The controller's palette operations: the "Colours" submenu of the window's
// context menu, one checkable entry per palette, and the stored choice.

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QPointer>

#include "melody/PaletteSetting.h"
#include "ports/Notices.h"
#include "window/ViewController.h"

namespace partsong {

void ViewController::makePaletteActions() {
    dictionary = WordClassTable(storedPalette(*defaults));

    setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* menu = new QMenu(QStringLiteral("Colours"), this);
    menu->setObjectName(QStringLiteral("menu.palette"));
    auto* group = new QActionGroup(menu);
    group->setExclusive(true);
    for (const Palette* palette : kPalettes) {
        QAction* action = menu->addAction(QString::fromUtf8(palette->title.data(), qsizetype(palette->title.size())));
        action->setObjectName(QStringLiteral("action.palette.") +
                              QString::fromUtf8(palette->name.data(), qsizetype(palette->name.size())));
        action->setCheckable(true);
        action->setChecked(palette == &dictionary.palette());
        action->setActionGroup(group);
        connect(action, &QAction::triggered, this, [self = QPointer<ViewController>(this), palette] {
            if (self) self->choosePalette(*palette);
        });
    }
    QAction* colours = menu->menuAction();
    colours->setObjectName(QStringLiteral("action.palette"));
    addAction(colours);
}

void ViewController::choosePalette(const Palette& palette) {
    // The row shows the choice even when it cannot be kept for the next start.
    dictionary = WordClassTable(palette);
    showMelody();
    const std::optional<std::string> failure = storePalette(*defaults, palette);
    if (paletteWriteNotice_.shouldShow(failure) && services_.notices)
        services_.notices->show("Could Not Keep the Colours",
                                "The colours apply until partsong quits. " + *failure + ".");
}

}  // namespace partsong
