#pragma once

#include <QElapsedTimer>
#include <QObject>

#include "platform/RunLoop.h"

namespace partsong {

// The run loop of the thread that creates it, through Qt's event loop:
// precise single-shot QTimers (Qt rounds to whole milliseconds). Timers
// still pending when the loop is destroyed never fire. A busy machine wakes
// the loop late, by tens of milliseconds at times, so timers scheduled ahead
// take their whole lead.
class QtRunLoop final : public RunLoop {
public:
    QtRunLoop();

    std::shared_ptr<Timer> schedule(double seconds, std::function<void()> fire) override;
    std::shared_ptr<Timer> scheduleAhead(double seconds, double lead, std::function<void()> fire) override;
    void runAfter(double seconds, std::function<void()> work) override;
    // Seconds since the loop was made, on a monotonic clock.
    double now() const override;

private:
    QObject context;  // parent of the pending timers, and the context of runAfter's work
    QElapsedTimer clock;
};

}  // namespace partsong
