// The controller's keyboard: the entry area holds it when the window opens,
// Tab walks every control in reading order, and the window's shortcuts press
// the buttons they name.

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeySequence>
#include <QScrollArea>

#include <algorithm>
#include <vector>

#include "window/ViewController.h"
#include "window/widgets/BorderedScrollArea.h"
#include "window/widgets/Button.h"
#include "window/widgets/CustomSlider.h"
#include "window/widgets/PhraseRow.h"

namespace partsong {
namespace {

// When the phrase list closes around the keyboard focus (a pick, or the
// save button's shortcut), the focus goes back to the save button that
// opened it rather than on to whatever control follows the list.
class ListFocusKeeper final : public QObject {
public:
    ListFocusKeeper(QWidget* list, Button* saveButton) : QObject(list), list_(list), saveButton_(saveButton) {
        list->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == list_ && event->type() == QEvent::Hide && list_->isAncestorOf(QApplication::focusWidget()))
            saveButton_->setFocus(Qt::TabFocusReason);
        return false;
    }

private:
    QWidget* list_;
    Button* saveButton_;
};

}  // namespace

void ViewController::makeKeyboardAccess() {
    textView->setPlaceholderText(QStringLiteral("Type a sentence"));
    // Tab and Shift+Tab leave the entry area; Ctrl+Tab types a tab.
    textView->setTabChangesFocus(true);
    new ListFocusKeeper(scrollView, saveButton);

    setContextMenuPolicy(Qt::ActionsContextMenu);
    // Each shortcut presses its button, so it does all the button does.
    const auto pressing = [this](const char* name, const QString& text, const QList<QKeySequence>& keys,
                                 Button* ViewController::*button) {
        auto* action = new QAction(text, this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcuts(keys);
        action->setShortcutVisibleInContextMenu(true);
        connect(action, &QAction::triggered, this, [this, button] { (this->*button)->click(); });
        addAction(action);
    };
    // The keypad's Enter plays as well as Return.
    pressing("action.play", QStringLiteral("Play"),
             {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)},
             &ViewController::playButton);
    pressing("action.save", QStringLiteral("Save and Open the List"), {QKeySequence(Qt::CTRL | Qt::Key_S)},
             &ViewController::saveButton);
    pressing("action.share", QStringLiteral("Share…"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
             &ViewController::shareButton);
    pressing("action.dictate", QStringLiteral("Dictate"), {QKeySequence(Qt::CTRL | Qt::Key_D)},
             &ViewController::speakButton);
    auto* quit = new QAction(QStringLiteral("Quit"), this);
    quit->setObjectName(QStringLiteral("action.quit"));
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setShortcutVisibleInContextMenu(true);
    // As the window's close button does.
    connect(quit, &QAction::triggered, this, &QWidget::close);
    addAction(quit);

    orderTabChain();
    // Typing can start at once. The begin of editing follows when the
    // window becomes active.
    textView->setFocus(Qt::OtherFocusReason);
}

// The context menu in the order of use: the melody, the sentence, how the
// notes read, leaving. Each part adds its actions where it is made; here they
// take their places, with a line between the groups.
void ViewController::orderContextMenu() {
    const std::vector<std::vector<const char*>> groups{
        {"action.play", "action.stop", "action.dictate", "action.save", "action.share", "action.export"},
        {"action.legend", "action.palette"},
        {"action.quit"},
    };
    std::vector<QAction*> ordered;
    for (const auto& group : groups) {
        if (!ordered.empty()) {
            auto* line = new QAction(this);
            line->setSeparator(true);
            ordered.push_back(line);
        }
        for (const char* name : group) {
            for (QAction* action : actions())
                if (action->objectName() == QLatin1String(name)) ordered.push_back(action);
        }
    }
    // Any action not named above keeps its place after them.
    for (QAction* action : actions())
        if (std::find(ordered.begin(), ordered.end(), action) == ordered.end()) ordered.push_back(action);
    for (QAction* action : actions()) removeAction(action);
    for (QAction* action : ordered) addAction(action);
}

// Reading order: the entry area, the save button and the saved sentences it
// opens, share, the tempo slider, then the mode buttons left to right.
void ViewController::orderTabChain() {
    std::vector<QWidget*> chain{textView, saveButton};
    for (CustomButton* phraseButton : buttons) {
        if (const auto* row = qobject_cast<const PhraseRow*>(phraseButton->parentWidget()))
            chain.insert(chain.end(), row->arrangedSubviews().begin(), row->arrangedSubviews().end());
        else
            chain.push_back(phraseButton);
    }
    chain.insert(chain.end(), {shareButton, timeSlider, typeButton, speakButton, playButton});
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) QWidget::setTabOrder(chain[i], chain[i + 1]);
}

// A row about to be deleted under the keyboard focus hands it to the same
// button of the row that takes its place (or of the one above), or back to
// the save button when it is the last.
void ViewController::handFocusOnFrom(CustomButton* leaving) {
    if (!leaving->hasFocus()) return;
    const auto* row = qobject_cast<const PhraseRow*>(leaving->parentWidget());
    if (!row) return;
    const auto& own = row->arrangedSubviews();
    const auto column = std::find(own.begin(), own.end(), leaving) - own.begin();
    std::vector<const PhraseRow*> rows;
    for (CustomButton* phraseButton : buttons)
        if (const auto* r = qobject_cast<const PhraseRow*>(phraseButton->parentWidget())) rows.push_back(r);
    const auto at = std::find(rows.begin(), rows.end(), row);
    const PhraseRow* neighbour = nullptr;
    if (at != rows.end() && at + 1 != rows.end())
        neighbour = *(at + 1);
    else if (at != rows.end() && at != rows.begin())
        neighbour = *(at - 1);
    if (neighbour && column < static_cast<std::ptrdiff_t>(neighbour->arrangedSubviews().size()))
        neighbour->arrangedSubviews()[static_cast<std::size_t>(column)]->setFocus(Qt::TabFocusReason);
    else
        saveButton->setFocus(Qt::TabFocusReason);
}

}  // namespace partsong
