/*
 * Drives the window's saved-phrase list through clicks and typed text, then checks whether it is
 * open, the rows it shows, the controller's savedPhrases and what reaches the defaults store. The
 * PhraseListWindow fixture reopens the window over a fresh MemoryDefaults seeded with the given
 * phrases, so each case starts from its own store. Its helpers read the state back through the
 * controller's public members: the scroll view's alpha, the save button's image and the PhraseRow
 * children arranged in stackView2. PhraseListOnDisk opens no window in SetUp; its tests open
 * windows over the settings file in a test-owned configuration folder, so sharing and broken files
 * run against the real file.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScrollArea>
#include <QTemporaryDir>

#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include "window/widgets/BorderedScrollArea.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "WindowFixture.h"
#include "doubles/MemoryDefaults.h"
#include "launch/Launch.h"
#include "phrases/PhraseList.h"
#include "platform/qt/SettingsDefaults.h"
#include "platform/qt/Symbols.h"
#include "support/ConfigHome.h"
#include "window/widgets/Button.h"
#include "window/widgets/PhraseRow.h"
#include "window/widgets/StackView.h"
#include "window/widgets/View.h"

namespace partsong::test {
namespace {

using Strings = std::vector<std::string>;

// Each test starts with the window open over an empty store. A test that needs stored phrases
// calls openWith again, which replaces both the store and the window.
class PhraseListWindow : public WindowFixture {
protected:
    // The empty braces give a disengaged optional, so the store starts without the key at all
    // rather than with an empty list.
    void SetUp() override { openWith({}); }

    void openWith(std::optional<Strings> stored) {
        MemoryDefaults::Values values;
        // Only an engaged optional writes the key, so an engaged empty vector still stores an
        // empty list under it, unlike nullopt.
        if (stored) values[kSavedPhrasesKey] = *stored;
        store = std::make_shared<MemoryDefaults>(values);
        // open() resets the previous controller before it builds the next one, so reopening inside
        // a case loop leaves a single window.
        open(store);
    }

    void pressSave() {
        // Goes through a real mouse press and release at the button's centre rather than click(),
        // so event delivery is part of what is tested.
        QTest::mouseClick(controller->saveButton, Qt::LeftButton, {}, controller->saveButton->rect().center());
    }
    void type(const std::string& text) { controller->textView->setText(QString::fromStdString(text)); }
    // The list counts as open only at an alpha of exactly 1.0, so any value partway through a fade
    // reads as closed.
    bool isOpen() const { return alphaOf(controller->scrollView) == 1.0; }
    bool showsOpenFace() const {
        // The open face is the multiply.square.fill symbol in black, sized at 4.5% of the window
        // height and drawn at the screen's pixel ratio. At the fixture's 844-point height that is
        // 37.98 points. The whole images are compared, so size, colour and ratio must all match
        // what the button draws.
        const QImage open = symbolImage("multiply.square.fill", controller->height() * 0.045, Qt::black,
                                        controller->devicePixelRatioF());
        return controller->saveButton->titleImage() == open;
    }
    // What the store holds on disk, or nullopt when nothing was ever written.
    std::optional<DefaultsValue> stored() const {
        const auto& values = store->synchronizedValues();
        const auto found = values.find(kSavedPhrasesKey);
        // A missing key gives nullopt, which the case table then reads as the seeded list left
        // untouched.
        if (found == values.end()) return std::nullopt;
        return found->second;
    }
    std::vector<PhraseRow*> rows() const {
        std::vector<PhraseRow*> out;
        // qobject_cast yields null for any arranged view that is not a PhraseRow, and callers
        // dereference every entry, so the stack must hold only rows.
        for (QWidget* view : controller->stackView2->arrangedSubviews()) out.push_back(qobject_cast<PhraseRow*>(view));
        return out;
    }
    Strings rowTexts() const {
        Strings texts;
        // A row's first arranged view is its phrase button, and that button's title is the text
        // the row shows.
        for (PhraseRow* row : rows()) texts.push_back(row->arrangedSubviews().at(0)->titleText().toStdString());
        return texts;
    }
    CustomButton* deleteButtonOf(std::size_t row) const {
        // The row's second arranged view is taken to be its delete button. static_cast does no
        // type check, so the row must keep this order.
        return static_cast<CustomButton*>(rows().at(row)->arrangedSubviews().at(1));
    }

    // Kept so a test can read back the store, or change it, while the window is open over it.
    std::shared_ptr<MemoryDefaults> store;
};

// The rows of the open list, from the state it starts in through one event.
TEST_F(PhraseListWindow, everyEventLeavesTheListInTheStateItsTableGives) {
    // stored seeds the store and text is set before events run. The remaining fields are
    // expectations: whether the list is open, the saved phrases (checked both in the controller
    // and in the store), the rows shown and the final entry text.
    struct Case {
        const char* name;
        Strings stored;
        std::string text;
        std::function<void()> events;
        bool open;
        Strings phrases;
        Strings rows;
        std::string entry;
    } const cases[] = {
        {"closed, save: opens and saves the sentence",
         {"One"},
         "Two",
         [this] { pressSave(); },
         true,
         {"One", "Two"},
         {"One", "Two"},
         "Two"},
        {"open, save: closes and saves nothing",
         {"One"},
         "",
         [this] {
             // The first press opens the list while the entry is empty, so nothing is saved.
             // Typing "Two" and pressing again closes the list, so "Two" stays only in the entry.
             pressSave();
             type("Two");
             pressSave();
         },
         false,
         {"One"},
         {"One"},
         "Two"},
        {"open, pick: closes with the phrase in the entry area",
         {"One", "Two"},
         "x",
         [this] {
             // "x" is saved when the list opens. Picking row 1 then puts "Two" in the entry and
             // leaves "x" saved.
             pressSave();
             controller->buttons.at(1)->click();
         },
         false,
         {"One", "Two", "x"},
         {"One", "Two", "x"},
         "Two"},
        {"open, delete: stays open without the phrase",
         {"One", "Two"},
         "",
         [this] {
             // Opening with an empty entry writes nothing. Deleting row 0 then removes "One" from
             // the rows and from the store while the list stays open.
             pressSave();
             deleteButtonOf(0)->click();
         },
         true,
         {"Two"},
         {"Two"},
         ""},
        {"open, type button: closes",
         {"One"},
         "",
         [this] {
             pressSave();
             controller->typeButton->click();
         },
         false,
         {"One"},
         {"One"},
         ""},
        {"closed, type button: stays closed",
         {"One"},
         "",
         [this] { controller->typeButton->click(); },
         false,
         {"One"},
         {},
         ""},
        {"open, play and microphone: stay open",
         {"One"},
         "",
         [this] {
             // The fixture gives no audio, recogniser or microphone, so these presses play and
             // record nothing; the case checks only that they leave the list alone.
             pressSave();
             controller->playButton->click();
             controller->speakButton->click();
         },
         true,
         {"One"},
         {"One"},
         ""},
    };
    // Each case reopens a fresh window over a fresh store, so no state carries over from the case
    // before.
    for (const Case& c : cases) {
        // c.stored converts to an engaged optional, so even an empty seed writes an empty list
        // under the key.
        openWith(c.stored);
        type(c.text);
        c.events();
        EXPECT_EQ(isOpen(), c.open) << c.name;
        EXPECT_EQ(showsOpenFace(), c.open) << c.name;
        EXPECT_EQ(controller->savedPhrases, c.phrases) << c.name;
        // Whether or not the key is present after the events, a missing key is compared as the
        // seed. In the "open, save: closes" case value_or gives {"One"}, which equals the expected
        // {"One"}.
        EXPECT_EQ(stored().value_or(DefaultsValue(c.stored)), DefaultsValue(c.phrases)) << c.name;
        // A list that was never opened builds no rows, which is why the closed type-button case
        // expects an empty row list.
        EXPECT_EQ(rowTexts(), c.rows) << c.name;
        EXPECT_EQ(controller->textView->text().toStdString(), c.entry) << c.name;
    }
}

// SetUp leaves the key absent. Opening with an empty entry must keep it absent and must not write
// even an empty list.
TEST_F(PhraseListWindow, firstOpeningWithNothingTyped_showsAnEmptyPanelAndWritesNothing) {
    pressSave();
    EXPECT_TRUE(isOpen());
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(stored(), std::nullopt);
}

TEST_F(PhraseListWindow, savingTwoSentences_keepsThemInOrderOldestOnTop) {
    type("First words");
    // The second press closes the list, and the third reopens it and appends the second sentence.
    pressSave();
    pressSave();
    type("Second words");
    pressSave();
    EXPECT_EQ(stored(), DefaultsValue(Strings{"First words", "Second words"}));
    const auto shown = rows();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_LT(shown[0]->y(), shown[1]->y());
    // Rows are 3/16 of the screen tall, 20 points apart; the stack's height is printed and scrolls.
    const int rowHeight = qRound(844 * 0.1875);
    EXPECT_EQ(shown[0]->height(), rowHeight);
    EXPECT_EQ(console.lines.back(), std::to_string(2 * rowHeight + 20) + ".0");
    // 390 is the fixture's fixed width, so the stack spans the whole window width.
    EXPECT_EQ(controller->stackView2->size(), QSize(390, 2 * rowHeight + 20));
}

TEST_F(PhraseListWindow, sentencesThatAreAlreadySaved_areNotAddedAgain) {
    struct Case {
        const char* name;
        Strings stored;
        std::string text;
        Strings after;
    } const cases[] = {
        {"a single space is a sentence", {}, " ", {" "}},
        {"the same sentence", {"Hello there"}, "Hello there", {"Hello there"}},
        {"composed differently", {"caf\u00e9"}, "cafe\u0301", {"caf\u00e9"}},
    };
    // In the last case an e followed by a combining accent matches the stored precomposed é. It is
    // not added, and the stored form is the one that stays.
    for (const Case& c : cases) {
        openWith(c.stored);
        type(c.text);
        // One press opens the list and saves the entry at the same moment, so the duplicate check
        // runs on opening.
        pressSave();
        EXPECT_EQ(controller->savedPhrases, c.after) << c.name;
        EXPECT_EQ(rowTexts(), c.after) << c.name;
    }
}

TEST_F(PhraseListWindow, pickingARow_showsItsMelodySilentlyAndLeavesTheListAsItWas) {
    openWith(Strings{"Birds sing", "Dogs bark"});
    pressSave();
    console.lines.clear();  // the scans of the entry area taking the keyboard at start
    // click() fires the button's action with no mouse events, unlike the mouse-delivered click in
    // the next test. Exactly one scan shows the pick scans once.
    controller->buttons.at(0)->click();
    EXPECT_EQ(controller->textView->text(), "Birds sing");
    EXPECT_EQ(controller->melody, (Strings{"Noun", "Whitespace", "Verb"}));
    EXPECT_EQ(count("start making melody"), 1);
    EXPECT_EQ(controller->savedPhrases, (Strings{"Birds sing", "Dogs bark"}));
}

// A click on a row, as the mouse delivers it, leaves the keyboard where it
// was: an entry area being edited goes on being edited.
TEST_F(PhraseListWindow, pickingARowWhileEditing_leavesTheKeyboardInTheEntryArea) {
    openWith(Strings{"Birds sing"});
    pressSave();
    // Focus must already be in the entry area for the test to show that the row click does not
    // take it away.
    controller->textView->becomeFirstResponder();
    ASSERT_TRUE(controller->textView->isEditing());
    // Cleared so the DidEndEditing count covers only the click.
    console.lines.clear();

    CustomButton* phrase = controller->buttons.at(0);
    QTest::mouseClick(phrase, Qt::LeftButton, {}, phrase->rect().center());
    EXPECT_EQ(controller->textView->text(), "Birds sing");
    EXPECT_TRUE(controller->textView->hasFocus());
    EXPECT_TRUE(controller->textView->isEditing());
    EXPECT_EQ(count("DidEndEditing"), 0);
}

TEST_F(PhraseListWindow, deletingARow_removesItAtOnce_closesUpTheRest_andKeepsTheScrollHeightUntilReopened) {
    openWith(Strings{"One", "Two", "Three"});
    pressSave();
    // Size and top are taken before the delete so the test can show that both stay after it.
    const QSize content = controller->stackView2->size();
    const int firstTop = rows().at(0)->y();
    console.lines.clear();

    deleteButtonOf(0)->click();
    // The delete prints the remaining list, then the two lines it logs (the second is the deleted
    // phrase), then the remaining list again.
    EXPECT_EQ(console.lines, (Strings{R"(["Two", "Three"])", "hello here", "One", R"(["Two", "Three"])"}));
    EXPECT_EQ(rowTexts(), (Strings{"Two", "Three"}));
    EXPECT_EQ(controller->buttons.size(), 2u);
    EXPECT_EQ(stored(), DefaultsValue(Strings{"Two", "Three"}));
    EXPECT_EQ(rows().at(0)->y(), firstTop);
    EXPECT_EQ(controller->stackView2->size(), content);

    // Closing and reopening rebuilds the stack, now two rows tall, so its height shrinks only at
    // this point.
    pressSave();
    pressSave();
    EXPECT_EQ(rowTexts(), (Strings{"Two", "Three"}));
    EXPECT_LT(controller->stackView2->height(), content.height());
}

TEST_F(PhraseListWindow, deletingThePhraseInTheEntryArea_leavesTheEntry_andReopeningSavesItLast) {
    openWith(Strings{"One", "Two"});
    type("One");
    pressSave();
    // Row 0 holds "One", the same text that is in the entry area.
    deleteButtonOf(0)->click();
    EXPECT_EQ(controller->textView->text(), "One");
    // Closing and reopening saves the entry's "One" again, and it goes to the end behind "Two".
    pressSave();
    pressSave();
    EXPECT_EQ(stored(), DefaultsValue(Strings{"Two", "One"}));
    EXPECT_EQ(rowTexts(), (Strings{"Two", "One"}));
}

TEST_F(PhraseListWindow, aDeleteOfAPhraseNoLongerListed_stillRewritesTheStore) {
    openWith(Strings{"One"});
    pressSave();
    CustomButton* remove = deleteButtonOf(0);
    store->setObject({}, kSavedPhrasesKey);  // as if another window deleted it behind the row's back
    console.lines.clear();
    // The row still holds "One", so its click logs and rewrites the store even though the store no
    // longer lists it, and the key ends up holding an empty list.
    remove->click();
    EXPECT_EQ(console.lines, (Strings{"hello here", "One", "[]"}));
    EXPECT_EQ(stored(), DefaultsValue(Strings{}));
}

TEST_F(PhraseListWindow, theListAndTheTextAreasNeverScrollSideways) {
    openWith(Strings{"One", "Two", "Three", "Four"});
    pressSave();
    QScrollBar* sideways = controller->scrollView->horizontalScrollBar();
    ASSERT_GT(sideways->maximum(), 0);  // the content is wider than the list
    // The vertical position is set first so the test can show that the sideways reset leaves it
    // alone.
    controller->scrollView->verticalScrollBar()->setValue(100);
    sideways->setValue(25);
    EXPECT_EQ(sideways->value(), 0);
    EXPECT_EQ(controller->scrollView->verticalScrollBar()->value(), 100);
}

TEST_F(PhraseListWindow, theMouseWheelScrollsALongList) {
    openWith(Strings{"One", "Two", "Three", "Four"});
    pressSave();
    QWidget* viewport = controller->scrollView->viewport();
    const QPointF at = viewport->rect().center();
    // One wheel notch is 120 eighths of a degree, and a negative y means scrolling down. No pixel
    // delta is given, so the angle delta is the one that counts.
    QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewport, &wheel);
    EXPECT_GT(controller->scrollView->verticalScrollBar()->value(), 0);
}

// The list over the real settings file, in a configuration folder of the
// test's own.
class PhraseListOnDisk : public PhraseListWindow {
protected:
    // Skips both base SetUps, so no window opens here; each test opens its own over the settings
    // file.
    void SetUp() override { ASSERT_TRUE(config.isValid()); }
    // config is a member of this class, so it is destroyed before the base class's controller.
    // Resetting the window here makes it go before its configuration folder does.
    void TearDown() override { controller.reset(); }

    QString path() const { return standardDefaultsPath(); }
    void writeStored(const QByteArray& json) const {
        // QFile creates no folders, so the settings file's parent folder is made first.
        QDir().mkpath(QFileInfo(path()).absolutePath());
        QFile file(path());
        // Truncate keeps a shorter write from leaving earlier bytes behind it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(json);
    }
    QByteArray readStored() const {
        QFile file(path());
        // A missing or unreadable file gives an empty array.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // What the next start finds.
    std::optional<Strings> storedPhrases() {
        // Opens a separate defaults reader on the file, so the answer is what the file holds
        // rather than what any open window remembers.
        return openDefaults(path(), console)->stringArrayForKey(kSavedPhrasesKey);
    }

    test::ConfigHome config;
};

TEST_F(PhraseListOnDisk, twoWindowsOnOneSettingsFolder_keepEachOthersSavesAndDeletes) {
    open(openStandardDefaults(console));
    // open() resets controller and replaces notices, so moving both out keeps window A and its
    // notices alive.
    std::unique_ptr<ViewController> windowA = std::move(controller);
    std::unique_ptr<QtNotices> noticesA = std::move(notices);
    open(openStandardDefaults(console));
    // B stays in controller, so the fixture helpers such as rows() read window B.
    ViewController& windowB = *controller;
    // Saves `text` in `window` and closes its list again, as a user does.
    const auto save = [](ViewController& window, const char* text) {
        window.textView->setText(QString::fromUtf8(text));
        window.saveButton->click();
        // The first click opens the list and saves the text; the second closes it.
        window.saveButton->click();
    };

    save(*windowA, "alpha one");
    save(windowB, "beta two");
    save(*windowA, "gamma three");
    // A's save of "gamma three" comes after B's, yet the file keeps "beta two" between A's
    // phrases.
    EXPECT_EQ(storedPhrases(), (Strings{"alpha one", "beta two", "gamma three"}));
    EXPECT_EQ(windowA->savedPhrases, (Strings{"alpha one", "beta two", "gamma three"}));

    // B's list, opened before A's last save, deletes from what is stored.
    windowB.textView->setText(QString());
    // B opens its list with an empty entry, so nothing is saved, and rows() then shows B's rows.
    windowB.saveButton->click();
    static_cast<CustomButton*>(rows().at(0)->arrangedSubviews().at(1))->click();
    EXPECT_EQ(storedPhrases(), (Strings{"beta two", "gamma three"}));
    // Saving an empty entry in A opens and closes its list, which brings A's savedPhrases into
    // line with the file without the deleted phrase.
    save(*windowA, "");
    EXPECT_EQ(windowA->savedPhrases, (Strings{"beta two", "gamma three"}));
}

TEST_F(PhraseListOnDisk, aChangeThatDoesNotReachTheFile_isToldOnceInTheWindow_andTheListShowsWhatIsStored) {
    struct Case {
        const char* name;
        std::function<void(const QString& file)> breakStore;  // while the window is open
    } const cases[] = {
        {"the file became a folder",
         [](const QString& file) { ASSERT_TRUE(QFile::remove(file) && QDir().mkpath(file)); }},
        {"a folder with files in it holds the lock's place",
         [](const QString& file) {
             ASSERT_TRUE(QDir().mkpath(file + ".lock"));
             QFile inside(file + ".lock/notes.txt");
             ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The window is closed before its folder is removed, so nothing writes into the folder
        // while it is being rebuilt.
        controller.reset();
        ASSERT_TRUE(QDir(QFileInfo(path()).absolutePath()).removeRecursively());
        writeStored(R"({"savedPhrases": ["One"]})");
        // Opens over the intact file so the window loads "One" before the store breaks.
        open(openStandardDefaults(console));
        c.breakStore(path());

        type("Two");
        pressSave();
        // The failed write leaves the rows and savedPhrases at what is stored, without the typed
        // "Two".
        EXPECT_EQ(rowTexts(), Strings{"One"});
        EXPECT_EQ(controller->savedPhrases, Strings{"One"});
        const std::vector<std::string> shown = noticeTexts();
        ASSERT_EQ(shown.size(), 1u);
        // rfind with a start of 0 checks only for a prefix.
        EXPECT_EQ(shown[0].rfind("The sentence was not saved. ", 0), 0u) << shown[0];
        EXPECT_NE(shown[0].find(path().toStdString()), std::string::npos) << shown[0];
        // The notice must not be a modal dialog that blocks the window.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

        // The same failure again, on a save and on a delete, tells nothing new;
        // the row of a phrase still stored stays.
        pressSave();
        // Closes the list and reopens it, so a second failing save is tried.
        pressSave();
        deleteButtonOf(0)->click();
        EXPECT_EQ(rowTexts(), Strings{"One"});
        // Still the single notice from the first failure.
        EXPECT_EQ(noticeTexts().size(), 1u);
    }
}

}  // namespace
}  // namespace partsong::test
