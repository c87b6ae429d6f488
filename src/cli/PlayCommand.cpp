#include "cli/PlayCommand.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <memory>
#include <ostream>
#include <string>

#include "audio/GSAudio.h"
#include "cli/CommandText.h"
#include "doubles/NullConsole.h"
#include "language/TaggerModel.h"
#include "melody/Scan.h"
#include "platform/qt/QtRunLoop.h"
#include "platform/qt/StopSignals.h"
#include "platform/sdl/SdlPlayerFactory.h"

namespace partsong {
namespace {

// The pool's diagnostic lines, such as a sound file that cannot be decoded,
// are the command's warnings.
class WarningConsole final : public Console {
public:
    explicit WarningConsole(std::ostream& err) : err_(err) {}
    void print(std::string_view line) override { err_ << "partsong: play: " << line << '\n'; }

private:
    std::ostream& err_;
};

int usageError(CommandLineIo& io, std::string_view message) {
    io.err << "partsong: " << message << "\n\n";
    printCommandUsage(io.err, "play", kPlayArguments, kPlaySummary);
    return kExitUsage;
}

// Whether anything of the melody is still to come or still sounding.
bool busy(const GSAudio& pool) {
    for (const auto& timer : pool.timer)
        if (timer->isValid()) return true;
    for (const auto& [path, player] : pool.players)
        if (player->isPlaying()) return true;
    for (const auto& player : pool.duplicatePlayers)
        if (player->isPlaying()) return true;
    return false;
}

}  // namespace

int runPlay(std::span<const std::string> args, CommandLineIo& io) {
    MelodyArguments parsed;
    if (const std::optional<std::string> problem = parseMelodyArguments("play", args, false, parsed))
        return usageError(io, *problem);
    if (parsed.help) {
        printCommandUsage(io.out, "play", kPlayArguments, kPlaySummary);
        return kExitSuccess;
    }
    std::string text, problem;
    if (const int status = readCommandText(parsed.text, "play", io, text, problem); status != kExitSuccess)
        return status == kExitUsage ? usageError(io, problem) : status;

    NullConsole quiet;
    const std::vector<std::string> melody = scan(std::string_view(text), sharedTaggerModel(), quiet);

    // The players report their ends through an event loop of this thread.
    int argc = 1;
    char name[] = "partsong";
    char* argv[] = {name, nullptr};
    std::unique_ptr<QCoreApplication> app;
    if (!QCoreApplication::instance()) app = std::make_unique<QCoreApplication>(argc, argv);
    // Ctrl+C and `kill` end the melody through the loop below, which closes
    // the sound output in order.
    std::string signalsError;
    const std::unique_ptr<StopSignals> stopSignals = StopSignals::install(signalsError);
    if (!stopSignals) io.err << "partsong: play: " << signalsError << '\n';

    std::string error;
    const std::unique_ptr<SdlPlayerFactory> factory = SdlPlayerFactory::open(error);
    if (!factory) {
        io.err << "partsong: play: no sound output: " << error << '\n';
        return kExitFailure;
    }
    QtRunLoop runLoop;
    WarningConsole warnings(io.err);
    GSAudio pool(*factory, runLoop, warnings);
    pool.playSounds(melody, static_cast<double>(parsed.time));

    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!busy(pool)) loop.quit();
    });
    if (stopSignals) QObject::connect(stopSignals.get(), &StopSignals::stopRequested, &loop, &QEventLoop::quit);
    poll.start(10);
    loop.exec();
    if (const int signal = stopSignals ? stopSignals->received() : 0) {
        io.err << "partsong: play: stopped by " << StopSignals::nameOf(signal) << '\n';
        return kExitSignalBase + signal;
    }
    return kExitSuccess;
}

}  // namespace partsong
