// Renders the window with a sentence typed in and saves it as a PNG, for the
// README. Runs without a display:
//   QT_QPA_PLATFORM=offscreen partsong-screenshot OUT.png ["SENTENCE"]

#include <QApplication>
#include <QImage>
#include <cstdio>
#include <memory>

#include "language/TaggerModel.h"
#include "platform/Console.h"
#include "platform/Haptics.h"
#include "platform/MemoryDefaults.h"
#include "platform/ReviewRequester.h"
#include "platform/VirtualRunLoop.h"
#include "screen/ViewController.h"

namespace {

class NoReviews final : public partsong::ReviewRequester {
public:
    void requestReviewInScene(const partsong::SceneInfo&) override {}
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: partsong-screenshot OUT.png [SENTENCE]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    using namespace partsong;
    NullConsole console;
    VirtualRunLoop runLoop;
    NoHaptics haptics;
    NoReviews reviews;
    ControllerServices services;
    services.defaults = std::make_shared<MemoryDefaults>();
    services.console = &console;
    services.runLoop = &runLoop;
    services.haptics = &haptics;
    services.reviewRequester = &reviews;
    services.model = sharedTaggerModel();
    ViewController controller(services);
    controller.setFixedSize(390, 844);
    controller.viewDidLoad();
    controller.show();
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
