// The controller's phrase list: the save button opens and closes it, saving
// the entry area's sentence on opening; every opening rebuilds the rows from
// nothing; a row's delete button removes its phrase from the list, the store
// and the screen.

#include <QScrollArea>

#include <QScrollBar>
#include "window/widgets/BorderedScrollArea.h"

#include "base/LineText.h"
#include "layout/ScreenGeometry.h"
#include "melody/Color.h"
#include "phrases/PhraseList.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/Symbols.h"
#include "ports/Console.h"
#include "ports/Notices.h"
#include "window/ViewController.h"
#include "window/widgets/Button.h"
#include "window/widgets/PhraseRow.h"
#include "window/widgets/StackView.h"
#include "window/widgets/View.h"

namespace partsong {
void ViewController::saveButtonAction(Button* sender) {
    releaseSpring(sender);
    if (alphaOf(scrollView) == 1.0) {
        setAlpha(scrollView, 0);
        putBackSaveButtonIdleTitle();
        return;
    }
    setAlpha(scrollView, 1);
    putSaveButtonOpenTitle();
    // Saved against the stored list, so the rows also show what other
    // windows saved or deleted since.
    takeStoredPhrases(saveStoredPhrase(*defaults, textView->text().toStdString(), *services_.console),
                      "Could Not Save the Sentence", "The sentence was not saved.");
    rebuildPhraseRows();
}

void ViewController::takeStoredPhrases(const StoredPhrases& stored, const std::string& failureTitle,
                                       const std::string& failureLead) {
    savedPhrases = stored.phrases;
    if (phraseWriteNotice_.shouldShow(stored.failure) && services_.notices)
        services_.notices->show(failureTitle, failureLead + " " + *stored.failure + ".");
}

void ViewController::putSaveButtonOpenTitle() {
    saveButton->setTitleColor(Qt::black);
    saveButton->setTitleImage(
        symbolImage(QStringLiteral("multiply.square.fill"), rootHeight() * 0.045, Qt::black, devicePixelRatioF()));
}

void ViewController::removeAllArrangedSubviews(StackView* stack) {
    // A copy: each removal changes the stack's own list.
    const std::vector<QWidget*> views = stack->arrangedSubviews();
    for (QWidget* view : views) stack->removeArrangedSubview(view);
}

void ViewController::rebuildPhraseRows() {
    removeAllArrangedSubviews(stackView2);
    buttons.clear();
    if (savedPhrases.empty()) return;

    const double W = rootWidth(), H = rootHeight();
    const QFont font = appFont(QStringLiteral("MADETommySoft"), H * 0.03125);
    // One image serves every row.
    const QImage deleteSymbol =
        symbolImage(QStringLiteral("delete.left.fill"), H * 0.045, toQColor(colors::systemPink), devicePixelRatioF());
    // The rows are as wide as the list shows; its content is wider only so
    // far as the horizontal lock keeps out of view.
    const int rowWidth = scrollView->viewport()->width();
    // Hidden while it fills, the stack lays its rows out once at the end
    // instead of once per row.
    stackView2->hide();

    for (const std::string& phrase : savedPhrases) {
        auto* row = new PhraseRow(stackView2);
        row->setAutoFillBackground(true);
        row->setPalette(QPalette(Qt::white));
        row->setSpacing(kStackSpacing);
        setAlpha(row, 1);
        row->setFixedWidth(rowWidth);
        stackView2->addArrangedSubview(row);

        auto* phraseButton = new CustomButton(row);
        phraseButton->setFrame(QRectF(0, 0, W * 0.65, 400));
        phraseButton->setContentEdgeInsets(10);
        phraseButton->setTitleText(QString::fromStdString(phrase));
        phraseButton->setCentre(QPointF(W * 0.5, phraseButton->centre().y()));
        phraseButton->setTitleLineLimit(4);
        phraseButton->setContentHorizontalAlignment(Qt::AlignLeft);
        phraseButton->setTitleColor(Qt::black);
        phraseButton->setBackgroundColor(Qt::transparent);
        phraseButton->setFont(font);
        row->addArrangedSubview(phraseButton);
        setAlpha(phraseButton, 1);
        connect(phraseButton, &Button::touchDown, this, &ViewController::buttonDown);
        connect(phraseButton, &Button::touchUpInside, this, [this, phraseButton] { changeButton(phraseButton); });
        connect(phraseButton, &Button::touchDragExit, this, &ViewController::buttonExit);
        phraseButton->customTag = phrase;
        buttons.push_back(phraseButton);
        phraseButton->setAccessibilityLabel(QStringLiteral("Tap to select"));
        row->constrain(phraseButton, W * 0.65, H * 3 * 0.0625);

        auto* removal = new CustomButton(row);
        removal->setFrame(QRectF(0, 0, W * 0.3, 200));
        removal->setCentre(QPointF(W * 0.5, removal->centre().y()));
        removal->setContentHorizontalAlignment(Qt::AlignLeft);
        removal->setTitleColor(Qt::black);
        removal->setBackgroundColor(toQColor(colors::systemPink, 0));
        removal->setFont(font);
        removal->setTitleImage(deleteSymbol);
        connect(removal, &Button::touchDown, this, &ViewController::buttonDown);
        connect(removal, &Button::touchUpInside, this, [this, removal] { deleteButton(removal); });
        connect(removal, &Button::touchDragExit, this, &ViewController::buttonExit);
        removal->customTag = phrase;
        row->addArrangedSubview(removal);
        setAlpha(removal, 1);
        removal->setAccessibilityLabel(QStringLiteral("Delete"));
        // Without a height of its own it is as tall as its symbol.
        row->constrain(removal, W * 0.3, deleteSymbol.height() / deleteSymbol.devicePixelRatio());
    }

    stackView2->show();
    stackView2->layout()->activate();
    const int stackHeight = stackView2->layout()->sizeHint().height();
    services_.console->print(lineText(static_cast<double>(stackHeight)));
    // The list scrolls over the stack: its content size is the stack's size.
    stackView2->resize(static_cast<int>(W), stackHeight);
    orderTabChain();
}

void ViewController::deleteButton(CustomButton* sender) {
    releaseSpring(sender);
    // A copy: the sender goes with its row.
    const std::string phrase = sender->customTag;
    handFocusOnFrom(sender);
    Console& console = *services_.console;
    const StoredPhrases stored = removeStoredPhrase(*defaults, phrase, console);
    takeStoredPhrases(stored, "Could Not Delete the Sentence", "The sentence was not deleted.");
    if (stored.changed) console.print(lineText(savedPhrases));
    console.print("hello here");
    // A phrase a failed write left in the store keeps its row.
    const bool gone = stored.changed || !findPhrase(savedPhrases, phrase);
    for (auto button = buttons.begin(); gone && button != buttons.end(); ++button) {
        console.print((*button)->titleText().toStdString());
        if (samePhrase((*button)->customTag, phrase)) {
            stackView2->removeArrangedSubview((*button)->parentWidget());
            buttons.erase(button);
            break;
        }
    }
    console.print(lineText(savedPhrases));
    // The remaining rows close up; the content keeps its size until the next opening.
    stackView2->layout()->activate();
}

void ViewController::scrollViewDidScroll(QAbstractScrollArea* sender) {
    QScrollBar* sideways = sender->horizontalScrollBar();
    if (sideways->value() != 0) sideways->setValue(0);
}

}  // namespace partsong
