#include "doubles/VirtualRunLoop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace partsong {
namespace {

using Log = std::vector<std::string>;

TEST(VirtualRunLoop, runsDueWorkInTimeOrderAndTiesInSchedulingOrder) {
    VirtualRunLoop loop;
    Log log;
    loop.schedule(0.3, [&] { log.push_back("timer 0.3"); });
    loop.runAfter(0.1, [&] { log.push_back("work 0.1"); });
    loop.schedule(0.2, [&] { log.push_back("timer 0.2 first"); });
    loop.runAfter(0.2, [&] { log.push_back("work 0.2 second"); });
    loop.schedule(0.2, [&] { log.push_back("timer 0.2 third"); });
    loop.schedule(0, [&] { log.push_back("timer now"); });
    EXPECT_TRUE(log.empty()) << "nothing runs inside the call that schedules it";

    loop.advance(1);
    EXPECT_EQ(log,
              (Log{"timer now", "work 0.1", "timer 0.2 first", "work 0.2 second", "timer 0.2 third", "timer 0.3"}));
}

TEST(VirtualRunLoop, advancesOnlyAsFarAsAskedAndKeepsTheRest) {
    VirtualRunLoop loop;
    Log log;
    const auto early = loop.schedule(0.1, [&] { log.push_back("0.1 at " + std::to_string(loop.now())); });
    const auto late = loop.schedule(0.3, [&] { log.push_back("0.3"); });
    loop.runAfter(0.5, [&] { log.push_back("0.5"); });
    EXPECT_EQ(loop.pending(), 3u);

    loop.advance(0.2);
    EXPECT_EQ(log, (Log{"0.1 at 0.100000"}));
    EXPECT_EQ(loop.now(), 0.2);
    EXPECT_FALSE(early->isValid());
    EXPECT_TRUE(late->isValid());
    EXPECT_EQ(loop.pending(), 2u);

    // 0.2 and 0.1 make 0.3 on this clock, though not in binary doubles.
    loop.advance(0.1);
    EXPECT_EQ(log.back(), "0.3");
    EXPECT_EQ(loop.now(), 0.3);
    loop.advance(0);
    EXPECT_EQ(loop.pending(), 1u);
}

// A callback sees its own due time and may schedule more: what falls due
// before the end of the stretch runs in it, in order among the rest.
TEST(VirtualRunLoop, runsWorkScheduledByCallbacksWithinTheSameStretch) {
    VirtualRunLoop loop;
    Log log;
    loop.schedule(0.1, [&] {
        log.push_back("0.1 at " + std::to_string(loop.now()));
        loop.schedule(0.05, [&] { log.push_back("0.15 at " + std::to_string(loop.now())); });
        loop.runAfter(0, [&] { log.push_back("0.1 again"); });
        loop.schedule(0.5, [&] { log.push_back("0.6"); });
    });
    loop.schedule(0.1, [&] { log.push_back("0.1 second"); });
    loop.schedule(0.2, [&] { log.push_back("0.2"); });

    loop.advance(0.25);
    EXPECT_EQ(log, (Log{"0.1 at 0.100000", "0.1 second", "0.1 again", "0.15 at 0.150000", "0.2"}));
    EXPECT_EQ(loop.pending(), 1u);
    loop.advance(0.35);
    EXPECT_EQ(log.back(), "0.6");
}

TEST(VirtualRunLoop, invalidatedTimersNeverFire) {
    VirtualRunLoop loop;
    Log log;
    const auto cancelled = loop.schedule(0.1, [&] { log.push_back("cancelled"); });
    std::shared_ptr<Timer> sameTime;
    // Cancelling from a callback reaches a timer due at that very moment,
    // as a new playback cancels the notes of the last one.
    loop.schedule(0.2, [&] {
        log.push_back("canceller");
        sameTime->invalidate();
    });
    sameTime = loop.schedule(0.2, [&] { log.push_back("same time"); });
    loop.schedule(0.3, [&] { log.push_back("kept"); });

    cancelled->invalidate();
    EXPECT_FALSE(cancelled->isValid());
    EXPECT_EQ(loop.pending(), 3u);
    loop.advance(1);
    EXPECT_EQ(log, (Log{"canceller", "kept"}));
    EXPECT_EQ(loop.pending(), 0u);

    cancelled->invalidate();  // harmless again, and after firing
    sameTime->invalidate();
}

TEST(VirtualRunLoop, timerHandlesMayOutliveTheLoop) {
    std::shared_ptr<Timer> timer;
    {
        VirtualRunLoop loop;
        timer = loop.schedule(1, [] {});
    }
    EXPECT_TRUE(timer->isValid());
    timer->invalidate();
    EXPECT_FALSE(timer->isValid());
}

}  // namespace
}  // namespace partsong
