/*
 * Sets up the event loop a command waits in. It makes a QCoreApplication only when none exists,
 * installs stop-signal handling and ties a stop request to quitting the loop. stopStatus later
 * turns a received signal into an exit status.
 */
#include "cli/CommandLoop.h"

#include <QCoreApplication>
#include <QEventLoop>

#include "cli/CommandLine.h"
#include "platform/qt/StopSignals.h"

namespace partsong {

CommandLoop::CommandLoop(std::string command, std::ostream& err) : command_(std::move(command)), err_(err) {
    if (!QCoreApplication::instance()) application_ = std::make_unique<QCoreApplication>(argc_, argv_);
    std::string error;
    stopSignals_ = StopSignals::install(error);
    if (!stopSignals_) err_ << "partsong: " << command_ << ": " << error << '\n';
    loop_ = std::make_unique<QEventLoop>();
    if (stopSignals_) QObject::connect(stopSignals_.get(), &StopSignals::stopRequested, loop_.get(), &QEventLoop::quit);
}

CommandLoop::~CommandLoop() = default;

std::optional<int> CommandLoop::stopStatus() {
    const int signal = stopSignals_ ? stopSignals_->received() : 0;
    if (signal == 0) return std::nullopt;
    err_ << "partsong: " << command_ << ": stopped by " << StopSignals::nameOf(signal) << '\n';
    // SIGINT, number 2, gives 130.
    return kExitSignalBase + signal;
}

}  // namespace partsong
