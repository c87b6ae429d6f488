#include "app/Application.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "app/SceneDelegate.h"
#include "app/StdoutConsole.h"
#include "audio/GSAudio.h"
#include "doubles/NullConsole.h"
#include "doubles/SilentPlayerFactory.h"
#include "language/TaggerModel.h"
#include "platform/qt/AppIcon.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/QtAlertPresenter.h"
#include "platform/qt/QtNotices.h"
#include "platform/qt/QtRunLoop.h"
#include "platform/qt/QtShareSheet.h"
#include "platform/qt/ReviewDialog.h"
#include "platform/qt/SettingsDefaults.h"
#include "platform/qt/StopSignals.h"
#include "platform/sdl/SdlAudioEngine.h"
#include "platform/sdl/SdlPlayerFactory.h"
#include "platform/sphinx/PocketSphinxRecognizer.h"
#include "ports/Haptics.h"
#include "ports/ReviewRequester.h"
#include "window/ViewController.h"

namespace partsong {
namespace {

constexpr int kPhoneWidth = 390;
constexpr int kPhoneHeight = 844;
// Room the window manager's title bar and frame take from the available height.
constexpr int kWindowFrameAllowance = 40;

bool haveDisplay() {
    const auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

// The sound output; without one the window runs silently, said once here
// and once in the window when play is first pressed (`error` says why).
std::unique_ptr<PlayerFactory> openPlayers(Console& console, std::string& error) {
    if (std::unique_ptr<PlayerFactory> sdl = SdlPlayerFactory::open(error)) {
        error.clear();
        return sdl;
    }
    console.print("No sound output (" + error + "); partsong plays silently.");
    return std::make_unique<SilentPlayerFactory>();
}

}  // namespace

void fixWindowSize(QWidget& window, QSize size) {
    window.setFixedSize(size);
    // Hints named one by one, so that the maximise button is left out.
    window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
}

QSize windowSizeFor(int availableHeight) {
    const double scale = std::min(1.0, std::max(0.25, double(availableHeight) / kPhoneHeight));
    return {static_cast<int>(std::lround(kPhoneWidth * scale)), static_cast<int>(std::lround(kPhoneHeight * scale))};
}

int applicationMain(int argc, char** argv, const WindowOptions& options) {
    if (!haveDisplay()) {
        std::fprintf(stderr,
                     "partsong: there is no display to open the window on (DISPLAY is not set).\n"
                     "The command line works without one: partsong --help\n");
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("partsong"));
    QApplication::setApplicationDisplayName(QStringLiteral("partsong"));
    // The name of the installed desktop entry, which the desktop matches the
    // window to for its menu entry and icon (the Wayland app id).
    QApplication::setDesktopFileName(QStringLiteral("io.github.partsong.Partsong"));
    registerAppFonts();
    const QIcon icon = appIcon();
    QApplication::setWindowIcon(icon);
    // Ctrl+C and `kill` close the window as its close button does: the loop
    // returns, and the destructors below synchronise the settings and remove
    // the temporary files.
    std::string signalsError;
    const std::unique_ptr<StopSignals> stopSignals = StopSignals::install(signalsError);
    if (stopSignals)
        QObject::connect(stopSignals.get(), &StopSignals::stopRequested, &app, [] { QCoreApplication::exit(0); });
    else
        std::fprintf(stderr, "partsong: %s\n", signalsError.c_str());

    AppDelegate appDelegate;
    appDelegate.didFinishLaunchingWithOptions();
    appDelegate.configurationForConnectingSceneSession(kApplicationSessionRole);

    // Quiet, the diagnostic lines go nowhere; messages for the user still
    // reach standard error.
    StdoutConsole stdoutConsole;
    NullConsole nullConsole;
    Console& console = options.quiet ? static_cast<Console&>(nullConsole) : stdoutConsole;
    QtRunLoop runLoop;
    NoHaptics haptics;
    std::string noSoundOutput;
    const std::unique_ptr<PlayerFactory> players = openPlayers(console, noSoundOutput);
    GSAudio::installShared(*players, runLoop, console);
    ControllerServices services;
    services.defaults = openStandardDefaults(console);
    services.console = &console;
    services.runLoop = &runLoop;
    services.haptics = &haptics;
    services.audio = &GSAudio::shared();
    services.noSoundOutput = noSoundOutput;
    services.model = sharedTaggerModel();  // loaded now, so the first keystroke does not wait for it
    services.statusBarHeight = 0.0;        // a desktop window has no status bar
    services.audioEngine = std::make_shared<SdlAudioEngine>();
    PocketSphinxRecognizerFactory recognizers;  // the model loads when the first dictation starts
    services.speechRecognizers = &recognizers;

    SceneDelegate sceneDelegate;
    auto controller = std::make_unique<ViewController>(services);
    ReviewDialogRequester reviews(controller.get());
    controller->setReviewRequester(&reviews);
    QtShareSheet shares(controller.get());
    controller->setShareSheet(&shares);
    QtAlertPresenter alerts(controller.get());
    controller->setAlertPresenter(&alerts);
    QtNotices notices(controller.get());
    controller->setNotices(&notices);
    controller->setConnectedScenes([window = controller.get()] {
        return std::vector<SceneInfo>{{window->isActiveWindow(), true, 0}};
    });
    controller->setWindowTitle(QStringLiteral("partsong"));
    controller->setWindowIcon(icon);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int available = screen ? screen->availableGeometry().height() - kWindowFrameAllowance : kPhoneHeight;
    fixWindowSize(*controller, windowSizeFor(available));
    sceneDelegate.window = controller.get();
    sceneDelegate.willConnectToSession();

    controller->viewDidLoad();
    controller->show();
    // The entry area waits for typing; the window asks for the keyboard
    // itself rather than leave it to a window manager, which may be absent.
    controller->activateWindow();
    return app.exec();
}

}  // namespace partsong
