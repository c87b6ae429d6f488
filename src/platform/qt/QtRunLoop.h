#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <vector>

#include "ports/RunLoop.h"

namespace partsong {

// The run loop of the thread that creates it, through Qt's event loop. The
// pending timers wait in a queue ordered by deadline, with one precise
// QTimer armed for the earliest: a melody of thousands of notes costs a
// small queue entry a note rather than a timer object each, and scheduling
// stays logarithmic. Timers due at the same moment fire in the order they
// were scheduled. Timers still pending when the loop is destroyed never
// fire. A busy machine wakes the loop late, by tens of milliseconds at
// times, so timers scheduled ahead take their whole lead.
class QtRunLoop final : public RunLoop {
public:
    QtRunLoop();
    ~QtRunLoop() override;
    QtRunLoop(const QtRunLoop&) = delete;
    QtRunLoop& operator=(const QtRunLoop&) = delete;

    std::shared_ptr<Timer> schedule(double seconds, std::function<void()> fire) override;
    std::shared_ptr<Timer> scheduleAhead(double seconds, double lead, std::function<void()> fire) override;
    void runAfter(double seconds, std::function<void()> work) override;
    // Seconds since the loop was made, on a monotonic clock.
    double now() const override;

    // What the loop holds, invalidated timers included until they are swept.
    std::size_t pendingCount() const { return pending.size(); }

    struct Pending;

private:
    class QueuedTimer;
    void fireDue();
    void arm();
    void noteInvalidated();
    void sweepInvalidated();

    QObject context;  // the context of runAfter's work
    QElapsedTimer clock;
    QTimer alarm;                                   // due at the earliest pending deadline
    std::vector<std::shared_ptr<Pending>> pending;  // a heap, earliest on top
    std::uint64_t scheduled = 0;                    // breaks ties in scheduling order
    std::size_t invalidated = 0;                    // entries in `pending` that will not fire
};

}  // namespace partsong
