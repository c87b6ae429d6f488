// The controller's control actions: button feedback, the tempo slider, and
// the play, type and tempo buttons.

#include <QLabel>

#include "controls/Button.h"
#include "controls/CustomSlider.h"
#include "controls/Spring.h"
#include "controls/Tempo.h"
#include "platform/Console.h"
#include "platform/Haptics.h"
#include "platform/Symbols.h"
#include "screen/View.h"
#include "screen/ViewController.h"

namespace partsong {

// Returns the button to its natural scale. Exit, play, time and type all end the press spring
// here.
void ViewController::releaseSpring(Button* sender) { sender->springTo(1.0); }

// The tick comes on touch-down; every release path later undoes kPressScale through releaseSpring.
void ViewController::buttonDown(Button* sender) {
    services_.haptics->selectionChanged();
    sender->springTo(kPressScale);
}

void ViewController::buttonExit(Button* sender) { releaseSpring(sender); }

void ViewController::playFromButton(Button* sender) {
    releaseSpring(sender);
    scanFrom("button");
}

void ViewController::timeFromButton(Button* sender) { releaseSpring(sender); }

// Restores the save button's idle look and hides the scroll view by alpha before the text view
// takes focus.
void ViewController::typeFromButton(Button* sender) {
    releaseSpring(sender);
    putBackSaveButtonIdleTitle();
    setAlpha(scrollView, 0);
    textView->becomeFirstResponder();
}

void ViewController::putBackSaveButtonIdleTitle() {
    saveButton->setTitleColor(Qt::black);
    saveButton->setTitleImage(symbolImage(QStringLiteral("square.and.arrow.down.fill"), rootHeight() * 0.045,
                                          Qt::black, devicePixelRatioF()));
}

// Follows the same order as sliderStep: value line, tick, thumb line, label move, time, text.
void ViewController::sliderValueDidChange(CustomSlider* sender) {
    const float v = sender->value();
    services_.console->print("Slider value changed " + swiftDescription(v));
    const float rounded = roundedTempo(v);
    // Compared before time is updated. With time 0.13, a value of 0.131 rounds to 0.13 and gives
    // no tick, while 0.136 rounds to 0.14 and ticks.
    if (time != rounded) services_.haptics->selectionChanged();

    const QRectF bounds = sender->boundsRect();
    const QRectF thumb = sender->thumbRectForBounds(bounds, sender->trackRectForBounds(bounds), v);
    // mapTo takes integer points, so the thumb's fractional offset is added back and the centre
    // keeps its sub-pixel position.
    const QRectF inRoot(sender->mapTo(this, thumb.topLeft().toPoint()) + (thumb.topLeft() - thumb.topLeft().toPoint()),
                        thumb.size());
    services_.console->print("thumbRect " + describeRect({inRoot.x(), inRoot.y(), inRoot.width(), inRoot.height()}));

    // Only the label's horizontal centre follows the thumb; its y stays.
    QRect label = timeLabel->geometry();
    label.moveCenter(QPoint(qRound(inRoot.center().x()), label.center().y()));
    timeLabel->setGeometry(label);

    time = roundedTempo(sender->value());
    timeLabel->setText(QString::fromStdString(tempoText(time)));
}

}  // namespace partsong
