#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace partsong {

// A one-shot timer: work scheduled on a run loop, or a play waiting on a
// sound output for its time.
class Timer {
public:
    virtual ~Timer() = default;
    // Stops the timer from firing; harmless after it fired or was invalidated.
    virtual void invalidate() = 0;
    // True until the timer fired or was invalidated.
    virtual bool isValid() const = 0;
};

// The main thread's run loop: one-shot timers and delayed work, all run on
// the thread that owns the loop.
class RunLoop {
public:
    virtual ~RunLoop() = default;

    // Runs `fire` once, `seconds` from now (at once for 0 or less), unless the
    // returned timer is invalidated first.
    virtual std::shared_ptr<Timer> schedule(double seconds, std::function<void()> fire) = 0;
    // As schedule(), for work that can be handed on ahead of its time: the
    // loop may run `fire` up to `lead` seconds before it is due, to make up
    // for waking up late. A loop that keeps time exactly runs it when due.
    virtual std::shared_ptr<Timer> scheduleAhead(double seconds, double /*lead*/, std::function<void()> fire) {
        return schedule(seconds, std::move(fire));
    }
    // Runs `work` once, `seconds` from now; it cannot be cancelled.
    virtual void runAfter(double seconds, std::function<void()> work) = 0;
    // Seconds on the loop's clock; only differences mean anything.
    virtual double now() const = 0;
};

}  // namespace partsong
