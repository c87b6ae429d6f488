// Renders the window with a sentence typed in and saves it as a PNG, for the
// README. With --phrases, the phrase list is open over a few saved sentences;
// with --playing K, note K of the melody is marked as sounding; with
// --legend, the legend is open over the note row. Runs without a display:
//   QT_QPA_PLATFORM=offscreen partsong-screenshot OUT.png ["SENTENCE"] [--phrases] [--playing K] [--legend]

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "HeadlessWindow.h"
#include "window/widgets/Button.h"
#include "window/widgets/LegendPopup.h"
#include "window/widgets/NoteRowView.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: partsong-screenshot OUT.png [SENTENCE] [--phrases] [--playing K] [--legend]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    partsong::HeadlessWindow window;
    partsong::ViewController& controller = *window.controller;
    const char* sentence = "The quiet river sings softly to three old stones.";
    bool phrases = false, legend = false;
    long playing = -1;
    for (int k = 2; k < argc; ++k) {
        if (std::strcmp(argv[k], "--phrases") == 0)
            phrases = true;
        else if (std::strcmp(argv[k], "--legend") == 0)
            legend = true;
        else if (std::strcmp(argv[k], "--playing") == 0 && k + 1 < argc)
            playing = std::strtol(argv[++k], nullptr, 10);
        else
            sentence = argv[k];
    }
    controller.textView->setText(QString::fromUtf8(sentence));
    controller.scanFrom("keyboard");
    if (phrases) {
        controller.savedPhrases = {"Birds sing at dawn.", "We will play music tonight.",
                                   "A very long sentence about the slow brown river that winds through the green "
                                   "valley, past the mill and the old stone bridge, and on to the far grey sea."};
        controller.saveButtonAction(controller.saveButton);
    }
    if (playing >= 0) controller.followPlaying()(static_cast<std::size_t>(playing));
    if (legend) controller.showLegend();
    QApplication::processEvents();
    QImage image = controller.grab().toImage();
    // The legend is a window of its own over the note row: drawn where it lies.
    if (partsong::LegendPopup* shown = controller.legend()) {
        QPainter painter(&image);
        painter.drawPixmap(controller.mapFromGlobal(shown->mapToGlobal(QPoint(0, 0))), shown->grab());
    }
    if (!image.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "partsong-screenshot: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
