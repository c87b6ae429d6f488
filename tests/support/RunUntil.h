#pragma once

#include <QEventLoop>
#include <QTimer>

#include <functional>

namespace partsong::test {

// Processes events until `done` holds. False after a generous bound, so that
// a report that never comes fails the test instead of hanging it.
inline bool runUntil(const std::function<bool()>& done, int timeoutMilliseconds = 10000) {
    if (done()) return true;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    bool timedOut = false;
    QTimer::singleShot(timeoutMilliseconds, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    poll.start(2);
    loop.exec();
    return !timedOut;
}

}  // namespace partsong::test
