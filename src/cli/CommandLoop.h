#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>

class QCoreApplication;
class QEventLoop;

namespace partsong {

class StopSignals;

// The event loop a long-running command waits in, on this thread: the
// players and the recogniser post their news to it, and Ctrl+C or `kill`
// quit it so that the command can stop what it runs in order.
class CommandLoop {
public:
    // `command` names the command in the lines written to `err`: "play".
    CommandLoop(std::string command, std::ostream& err);
    ~CommandLoop();
    CommandLoop(const CommandLoop&) = delete;
    CommandLoop& operator=(const CommandLoop&) = delete;

    QEventLoop& loop() { return *loop_; }

    // When a signal ended the loop: says so on `err` and gives the exit
    // status 128 + its number.
    std::optional<int> stopStatus();

private:
    std::string command_;
    std::ostream& err_;
    // QCoreApplication keeps argc and argv for its whole life.
    int argc_ = 1;
    char name_[9] = "partsong";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QCoreApplication> application_;  // none when the caller has one
    std::unique_ptr<StopSignals> stopSignals_;
    std::unique_ptr<QEventLoop> loop_;
};

}  // namespace partsong
