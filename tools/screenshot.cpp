// Renders the window with a sentence typed in and saves it as a PNG, for the
// README. With --phrases, the phrase list is open over a few saved sentences.
// Runs without a display:
//   QT_QPA_PLATFORM=offscreen partsong-screenshot OUT.png ["SENTENCE"] [--phrases]

#include <QApplication>
#include <QImage>
#include <cstdio>
#include <cstring>
#include <memory>

#include "HeadlessWindow.h"
#include "window/widgets/Button.h"
#include "window/widgets/NoteRowView.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: partsong-screenshot OUT.png [SENTENCE] [--phrases]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    partsong::HeadlessWindow window;
    partsong::ViewController& controller = *window.controller;
    const bool phrases = std::strcmp(argv[argc - 1], "--phrases") == 0;
    const int sentences = argc - (phrases ? 1 : 0);
    const char* sentence = sentences > 2 ? argv[2] : "The quiet river sings softly to three old stones.";
    controller.textView->setText(QString::fromUtf8(sentence));
    controller.scanFrom("keyboard");
    if (phrases) {
        controller.savedPhrases = {"Birds sing at dawn.", "We will play music tonight.",
                                   "A very long sentence about the slow brown river that winds through the green "
                                   "valley, past the mill and the old stone bridge, and on to the far grey sea."};
        controller.saveButtonAction(controller.saveButton);
    }
    QApplication::processEvents();
    if (!controller.grab().toImage().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "partsong-screenshot: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
