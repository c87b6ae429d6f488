/*
 * Runs timed work on Qt's event loop. schedule makes a single-shot precise QTimer parented to a
 * private context object and returns a handle that can stop it. runAfter fires work without a
 * handle, and now reads a monotonic clock started at construction. Destroying the loop destroys
 * the context, and with it every pending timer.
 */
#include "platform/QtRunLoop.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cmath>

namespace partsong {
namespace {

int milliseconds(double seconds) {
    if (!(seconds > 0)) return 0;  // also NaN: at once
    // Rounded to whole milliseconds and capped at INT_MAX, so 1.5 s gives 1500 and 0.0004 s gives
    // 0.
    return static_cast<int>(std::min(std::llround(seconds * 1000.0), static_cast<long long>(INT_MAX)));
}

class QtTimer final : public Timer {
public:
    explicit QtTimer(QTimer* qtimer) : timer(qtimer) {}

    void invalidate() override {
        if (!timer) return;
        timer->stop();
        timer->deleteLater();
        timer.clear();
    }
    // A single-shot QTimer is inactive from the moment it fires.
    bool isValid() const override { return timer && timer->isActive(); }

private:
    QPointer<QTimer> timer;  // owned by the loop's context, so that a dropped handle still fires
};

}  // namespace

QtRunLoop::QtRunLoop() { clock.start(); }

std::shared_ptr<Timer> QtRunLoop::schedule(double seconds, std::function<void()> fire) {
    auto* timer = new QTimer(&context);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(milliseconds(seconds));
    QObject::connect(timer, &QTimer::timeout, timer, [timer, fire = std::move(fire)] {
        timer->deleteLater();
        fire();
    });
    timer->start();
    return std::make_shared<QtTimer>(timer);
}

std::shared_ptr<Timer> QtRunLoop::scheduleAhead(double seconds, double lead, std::function<void()> fire) {
    // The lead moves the timer earlier: 2 s with a lead of 0.05 fires at 1.95 s. A lead of zero or
    // less leaves the time unchanged.
    return schedule(lead > 0 ? seconds - lead : seconds, std::move(fire));
}

void QtRunLoop::runAfter(double seconds, std::function<void()> work) {
    QTimer::singleShot(milliseconds(seconds), Qt::PreciseTimer, &context, std::move(work));
}

double QtRunLoop::now() const { return static_cast<double>(clock.nsecsElapsed()) / 1e9; }

}  // namespace partsong
