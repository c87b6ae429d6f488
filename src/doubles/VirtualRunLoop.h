#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "ports/RunLoop.h"

namespace partsong {

// A run loop on a virtual clock, for tests of anything timed: nothing runs
// until the test advances the clock, and then everything that fell due runs
// in time order, as the main thread would have run it.
class VirtualRunLoop final : public RunLoop {
public:
    // A delay of 0 or less is due now, and runs at the next advance (of 0
    // seconds, if need be): like a real loop, never inside the call. Delays
    // and advances are taken in whole nanoseconds, so that stretches add up
    // exactly: advancing by 0.1 and then 0.2 reaches a timer set for 0.3.
    std::shared_ptr<Timer> schedule(double seconds, std::function<void()> fire) override;
    void runAfter(double seconds, std::function<void()> work) override;
    double now() const override;

    // Moves the clock on by `seconds`, running each timer and work item that
    // falls due on the way at its own time: by due time, and in the order
    // they were scheduled when due together. Work scheduled by one of them
    // runs too if it falls due within the same stretch. Not re-entrant: a
    // callback must not advance the loop it runs on.
    void advance(double seconds);

    // Timers and work items that have neither run nor been invalidated.
    std::size_t pending() const;

private:
    struct Entry {
        std::function<void()> run;
        std::shared_ptr<bool> valid;  // shared with the timer handle; null for runAfter work
    };
    using Ticks = std::int64_t;                   // nanoseconds
    using Key = std::pair<Ticks, std::uint64_t>;  // due time, then scheduling order

    void add(double seconds, std::function<void()> run, std::shared_ptr<bool> valid);

    Ticks now_ = 0;
    std::uint64_t nextSequence_ = 0;
    std::map<Key, Entry> queue_;
};

}  // namespace partsong
