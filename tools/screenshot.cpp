// Renders the window with a sentence typed in and saves it as a PNG, for the
// README. Runs without a display:
//   QT_QPA_PLATFORM=offscreen partsong-screenshot OUT.png ["SENTENCE"]

#include <QApplication>
#include <QImage>
#include <cstdio>
#include <memory>

#include "HeadlessWindow.h"
#include "melody/NoteRowView.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: partsong-screenshot OUT.png [SENTENCE]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    partsong::HeadlessWindow window;
    partsong::ViewController& controller = *window.controller;
    const char* sentence = argc > 2 ? argv[2] : "The quiet river sings softly to three old stones.";
    controller.textView->setText(QString::fromUtf8(sentence));
    controller.scanFrom("keyboard");
    QApplication::processEvents();
    if (!controller.grab().toImage().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "partsong-screenshot: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
