/*
 * Checks the note colour palettes end to end against the real settings file in a per-test
 * configuration folder. A test seeds the file with writeStored() if needed, then opens the window
 * with start(). It then chooses palettes through the context menu's actions and reads the result
 * three ways: the ticked entries, the colours of the note glyphs, and the JSON file read directly
 * by stored(). Typing "She sings" gives three notes, and sheSings() gives the colours a palette
 * should show for them. The tests cover persistence across restarts, stored values that name no
 * palette, and a store that cannot be written.
 */
#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>

#include "WindowFixture.h"
#include "melody/PaletteSetting.h"
#include "platform/qt/SettingsDefaults.h"
#include "support/ConfigHome.h"
#include "window/widgets/NoteRowView.h"

namespace partsong::test {
namespace {

QColor qColor(Color c) { return QColor(c.red, c.green, c.blue); }

bool shows(const QImage& image, const QColor& colour) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).rgb() == colour.rgb()) return true;
    return false;
}

// The window over the real settings file, in a configuration folder of the
// test's own.
class PaletteWindow : public WindowFixture {
protected:
    // The window is not built here; each test calls start() after seeding the file as it needs.
    void SetUp() override { ASSERT_TRUE(config.isValid()); }
    // Resetting the controller closes the window before the configuration folder member is
    // removed.
    void TearDown() override { controller.reset(); }

    // Reads the defaults from the file now on disk, so a restart after reset() sees what the
    // previous window stored.
    void start() { open(openStandardDefaults(console)); }

    QAction* paletteAction(const char* name) const {
        return controller->findChild<QAction*>(QStringLiteral("action.palette.") + QLatin1String(name));
    }
    // The palettes' entries whose tick is on.
    QStringList checked() const {
        QStringList names;
        for (const QAction* action : controller->findChildren<QAction*>())
            if (action->objectName().startsWith(QStringLiteral("action.palette.")) && action->isChecked())
                names << action->objectName();
        return names;
    }

    // Types "She sings": a pronoun, a space and a verb.
    std::vector<QColor> typedNoteColours() {
        controller->textView->setText(QString());
        controller->textView->becomeFirstResponder();
        QTest::keyClicks(controller->textView, "She sings");
        return noteColours();
    }
    std::vector<QColor> noteColours() const {
        std::vector<QColor> colours;
        for (const QImage& glyph : controller->textView2->attributedText()) colours.push_back(glyphColor(glyph));
        return colours;
    }
    static std::vector<QColor> sheSings(const Palette& palette) {
        // Index 4 gives the pronoun's colour and index 1 the verb's; the space between them is
        // always black, whatever the palette.
        return {qColor(palette.colors[4]), QColor(Qt::black), qColor(palette.colors[1])};
    }

    void writeStored(const QByteArray& json) const {
        const QString path = standardDefaultsPath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(json);
    }
    QJsonObject stored() const {
        QFile file(standardDefaultsPath());
        // A missing or unreadable file reads as an empty object, so a missing key means nothing
        // was stored.
        return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
    }

    test::ConfigHome config;
};

TEST_F(PaletteWindow, theContextMenuHasAColoursSubmenuWithOneTickedEntryPerPalette) {
    start();
    ASSERT_EQ(controller->contextMenuPolicy(), Qt::ActionsContextMenu);
    // The menu a right click opens, read while it is up and then closed.
    QStringList entries, colours;
    // The zero-delay timer runs once the event loop turns with the menu up, and records its
    // entries before closing it.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions()) {
            entries << action->text();
            if (action->menu())
                for (QAction* entry : action->menu()->actions())
                    colours << entry->text() + (entry->isChecked() ? QStringLiteral(" (ticked)") : QString());
        }
        menu->close();
    });
    // A point near the bottom left corner of the window.
    const QPoint at(5, controller->height() - 5);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, controller->mapToGlobal(at));
    QApplication::sendEvent(controller.get(), &event);
    EXPECT_TRUE(entries.contains(QStringLiteral("Colours"))) << entries.join(u',').toStdString();
    EXPECT_EQ(colours, (QStringList{"Standard (ticked)", "Colour-blind safe"}));
}

TEST_F(PaletteWindow, choosingAPalette_redrawsTheNoteRowAtOnce_andTheNextStartKeepsIt) {
    start();
    EXPECT_EQ(typedNoteColours(), sheSings(kStandardPalette));

    paletteAction("distinct")->trigger();
    EXPECT_EQ(noteColours(), sheSings(kDistinctPalette));
    EXPECT_EQ(checked(), QStringList{"action.palette.distinct"});
    const QImage shown = shownAround(controller->textView2);
    // The screen capture around the row shows the new verb colour and none of the old one, so the
    // row was redrawn at once.
    EXPECT_TRUE(shows(shown, qColor(kDistinctPalette.colors[1])));
    EXPECT_FALSE(shows(shown, qColor(kStandardPalette.colors[1])));
    EXPECT_EQ(stored().value(QStringLiteral("palette")).toString(), QStringLiteral("distinct"));
    // Writing the palette keeps the other keys already in the file.
    EXPECT_TRUE(stored().value(QStringLiteral("hasUsedAppBefore")).toBool());

    controller.reset();
    start();
    EXPECT_EQ(checked(), QStringList{"action.palette.distinct"});
    EXPECT_EQ(typedNoteColours(), sheSings(kDistinctPalette));
    // The count reads 1 on this second start, which shows the restart really reread the same file.
    EXPECT_EQ(stored().value(QStringLiteral("appOpenCount")).toInteger(), 1);

    paletteAction("standard")->trigger();
    EXPECT_EQ(noteColours(), sheSings(kStandardPalette));
    EXPECT_EQ(stored().value(QStringLiteral("palette")).toString(), QStringLiteral("standard"));
    EXPECT_TRUE(noticeTexts().empty());
}

TEST_F(PaletteWindow, aStoredValueThatNamesNoPalette_startsInTheStandardOne_andStaysUntilAChoice) {
    // Wrong case, an empty name, a number, a boolean, an array and null all name no palette, just
    // as an unknown name does.
    for (const char* value : {R"("sepia")", R"("Distinct")", R"("")", "3", "true", R"(["distinct"])", "null"}) {
        SCOPED_TRACE(value);
        controller.reset();
        const QByteArray json = QByteArray(R"({"hasUsedAppBefore": true, "palette": )") + value + "}";
        writeStored(json);
        // The parsed value from before the start; the file must still hold exactly this
        // afterwards.
        const QJsonValue before = QJsonDocument::fromJson(json).object().value(QStringLiteral("palette"));
        start();
        EXPECT_EQ(checked(), QStringList{"action.palette.standard"});
        EXPECT_EQ(typedNoteColours(), sheSings(kStandardPalette));
        // Starting in the standard palette does not write it back over the stored value.
        EXPECT_EQ(stored().value(QStringLiteral("palette")), before);
    }
    // A real choice replaces the unusable value.
    paletteAction("distinct")->trigger();
    EXPECT_EQ(stored().value(QStringLiteral("palette")).toString(), QStringLiteral("distinct"));
}

TEST_F(PaletteWindow, aChoiceThatCannotBeStored_stillRedrawsTheRow_andIsToldOnce) {
    start();
    // A folder with a file in it where the store's lock file goes.
    const QString lock = standardDefaultsPath() + QStringLiteral(".lock");
    // A directory in place of the lock file, with a file inside it so it is not empty.
    ASSERT_TRUE(QDir().mkpath(lock));
    QFile inside(lock + QStringLiteral("/notes.txt"));
    ASSERT_TRUE(inside.open(QIODevice::WriteOnly));

    typedNoteColours();
    paletteAction("distinct")->trigger();
    EXPECT_EQ(noteColours(), sheSings(kDistinctPalette));
    EXPECT_EQ(checked(), QStringList{"action.palette.distinct"});
    const std::vector<std::string> shown = noticeTexts();
    ASSERT_EQ(shown.size(), 1u);
    // The notice starts with this sentence and names the lock path, so the reader can find what
    // blocked the write.
    EXPECT_EQ(shown[0].rfind("The colours apply until partsong quits. ", 0), 0u) << shown[0];
    EXPECT_NE(shown[0].find(lock.toStdString()), std::string::npos) << shown[0];

    paletteAction("standard")->trigger();  // the same failure again tells nothing new
    // A second failed write of the same kind adds no second notice, yet the row still takes the
    // new colours.
    EXPECT_EQ(noticeTexts().size(), 1u);
    EXPECT_EQ(noteColours(), sheSings(kStandardPalette));
    EXPECT_FALSE(stored().contains(QStringLiteral("palette")));
}

}  // namespace
}  // namespace partsong::test
