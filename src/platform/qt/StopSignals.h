#pragma once

#include <QObject>

#include <csignal>
#include <memory>
#include <string>

class QSocketNotifier;

namespace partsong {

// Turns SIGINT (Ctrl+C in the terminal) and SIGTERM (`kill`, a logout) into
// a Qt signal on the main thread's event loop, so that the process can end
// the way it does when its window closes: the event loop returns and every
// destructor runs (settings synchronised, temporary files removed, devices
// closed). The signal handler only writes the signal's number to a socket
// pair, the one thing it may safely do; a socket notifier reads it.
//
// One at a time per process, made on the main thread once a
// QCoreApplication exists. A signal ignored when it is installed (SIGINT in
// a script's background job) stays ignored. After the first signal the
// previous handling comes back, so that a second Ctrl+C ends a process
// whose orderly way out hangs.
class StopSignals final : public QObject {
    Q_OBJECT
public:
    // Handles SIGINT and SIGTERM until the object goes; null with `error`
    // saying why when it cannot.
    static std::unique_ptr<StopSignals> install(std::string& error);
    ~StopSignals() override;
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The signal that asked the process to stop; 0 while none has.
    int received() const { return received_; }

    // "SIGINT", "SIGTERM", or "signal N".
    static std::string nameOf(int signalNumber);

signals:
    // Once, for the first signal.
    void stopRequested(int signalNumber);

private:
    StopSignals(int readEnd, int writeEnd);
    void readSignals();
    void restoreHandlers();

    int readEnd_;
    int writeEnd_;
    QSocketNotifier* notifier_;
    struct sigaction previousInt_ {};
    struct sigaction previousTerm_ {};
    bool handling_ = false;
    int received_ = 0;
};

}  // namespace partsong
