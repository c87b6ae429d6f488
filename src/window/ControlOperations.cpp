// The controller's control actions: button feedback, the tempo slider, and
// the play, type and tempo buttons.

#include <QLabel>
#include <QScrollArea>

#include "window/widgets/BorderedScrollArea.h"

#include "controls/Spring.h"
#include "controls/Tempo.h"
#include "window/widgets/Button.h"
#include "window/widgets/CustomSlider.h"

#include "platform/qt/Symbols.h"
#include "ports/Console.h"
#include "ports/Haptics.h"
#include "ports/Notices.h"
#include "window/ViewController.h"
#include "window/widgets/View.h"

namespace partsong {

// Every button action begins here, so a press always ends with the button back at full size.
void ViewController::releaseSpring(Button* sender) { sender->springTo(1.0); }

void ViewController::buttonDown(Button* sender) {
    services_.haptics->selectionChanged();
    sender->springTo(kPressScale);
}

// Dragging off a pressed button undoes the press scale as a release does.
void ViewController::buttonExit(Button* sender) { releaseSpring(sender); }

void ViewController::playFromButton(Button* sender) {
    releaseSpring(sender);
    // Without a sound output the melody plays silently; said once, when it is first asked for.
    if (!services_.noSoundOutput.empty() && !noSoundOutputShown_ && services_.notices) {
        noSoundOutputShown_ = true;
        services_.notices->show("No Sound Output", "No sound output: " + services_.noSoundOutput);
    }
    scanFrom("button");
}

void ViewController::typeFromButton(Button* sender) {
    releaseSpring(sender);
    putBackSaveButtonIdleTitle();
    // Alpha 0 hides the saved-phrase list and stops it taking input before the entry area takes
    // the focus.
    setAlpha(scrollView, 0);
    textView->becomeFirstResponder();
}

void ViewController::putBackSaveButtonIdleTitle() {
    saveButton->setTitleColor(Qt::black);
    // The icon is 4.5% of the root height, drawn at the screen's pixel ratio.
    saveButton->setTitleImage(symbolImage(QStringLiteral("square.and.arrow.down.fill"), rootHeight() * 0.045, Qt::black,
                                          devicePixelRatioF()));
}

void ViewController::sliderValueDidChange(CustomSlider* sender) {
    const QRectF bounds = sender->boundsRect();
    const QRectF thumb = sender->thumbRectForBounds(bounds, sender->trackRectForBounds(bounds), sender->value());
    // The thumb is in slider coordinates, and the slider's origin mapped into the controller moves
    // it into the controller's coordinates.
    const QPointF offset = sender->mapTo(this, QPoint(0, 0));
    const QRectF inRoot = thumb.translated(offset);
    // The step is worked out from the old time, which is replaced only after the lines are printed
    // and the label is moved.
    const SliderStep step =
        sliderStep(sender->value(), time, {inRoot.x(), inRoot.y(), inRoot.width(), inRoot.height()});

    services_.console->print(step.valueLine);
    if (step.haptic) services_.haptics->selectionChanged();
    services_.console->print(step.thumbLine);
    QRectF label = timeLabel->geometry();
    // The label keeps its height and follows the thumb horizontally.
    label.moveCenter(QPointF(step.labelCentreX, label.center().y()));
    setFrame(timeLabel, label);
    time = step.time;
    timeLabel->setText(QString::fromStdString(step.labelText));
}

}  // namespace partsong
