#include "cli/PlayCommand.h"

#include <QEventLoop>
#include <QTimer>
#include <memory>
#include <ostream>
#include <string>

#include "audio/GSAudio.h"
#include "cli/CommandLoop.h"
#include "cli/CommandText.h"
#include "doubles/NullConsole.h"
#include "language/TaggerModel.h"
#include "melody/Scan.h"
#include "platform/qt/QtRunLoop.h"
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

    // The players report their ends through the loop; a stop signal ends
    // the melody there, and the sound output closes in order.
    CommandLoop commandLoop("play", io.err);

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

    QEventLoop& loop = commandLoop.loop();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!busy(pool)) loop.quit();
    });
    poll.start(10);
    loop.exec();
    return commandLoop.stopStatus().value_or(kExitSuccess);
}

}  // namespace partsong
