#include "platform/qt/StopSignals.h"

#include <sys/socket.h>
#include <unistd.h>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace partsong {
namespace {

// The write end of the installed object's socket pair, for the handler.
std::atomic<int> wakeFd{-1};

void onStopSignal(int signalNumber) {
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // A full socket already holds a wake-up; nothing is lost by failing.
    [[maybe_unused]] const ssize_t written = ::write(wakeFd.load(), &byte, 1);
    errno = saved;
}

// Handles `signalNumber` unless it is ignored; the previous handling in `previous`.
bool handle(int signalNumber, struct sigaction& previous) {
    if (::sigaction(signalNumber, nullptr, &previous) != 0) return false;
    if (previous.sa_handler == SIG_IGN) return true;
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction(signalNumber, &action, nullptr) == 0;
}

}  // namespace

std::unique_ptr<StopSignals> StopSignals::install(std::string& error) {
    if (wakeFd.load() >= 0) {
        error = "SIGINT and SIGTERM are handled already";
        return nullptr;
    }
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, ends) != 0) {
        error = std::string("cannot handle SIGINT and SIGTERM: ") + std::strerror(errno);
        return nullptr;
    }
    std::unique_ptr<StopSignals> installed(new StopSignals(ends[0], ends[1]));
    wakeFd.store(ends[1]);
    installed->handling_ = true;
    if (!handle(SIGINT, installed->previousInt_) || !handle(SIGTERM, installed->previousTerm_)) {
        error = std::string("cannot handle SIGINT and SIGTERM: ") + std::strerror(errno);
        return nullptr;  // the destructor puts back what was changed
    }
    return installed;
}

StopSignals::StopSignals(int readEnd, int writeEnd)
    : readEnd_(readEnd), writeEnd_(writeEnd), notifier_(new QSocketNotifier(readEnd, QSocketNotifier::Read, this)) {
    connect(notifier_, &QSocketNotifier::activated, this, &StopSignals::readSignals);
}

StopSignals::~StopSignals() {
    restoreHandlers();
    wakeFd.store(-1);
    ::close(readEnd_);
    ::close(writeEnd_);
}

void StopSignals::restoreHandlers() {
    if (!handling_) return;
    handling_ = false;
    // A handler that failed to go in left the previous one, which this puts back as it was.
    ::sigaction(SIGINT, &previousInt_, nullptr);
    ::sigaction(SIGTERM, &previousTerm_, nullptr);
}

void StopSignals::readSignals() {
    unsigned char bytes[16];
    ssize_t got;
    int first = 0;
    while ((got = ::read(readEnd_, bytes, sizeof bytes)) > 0)
        if (first == 0) first = bytes[0];
    if (first == 0 || received_ != 0) return;
    received_ = first;
    restoreHandlers();
    emit stopRequested(first);
}

std::string StopSignals::nameOf(int signalNumber) {
    switch (signalNumber) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    default: return "signal " + std::to_string(signalNumber);
    }
}

}  // namespace partsong
