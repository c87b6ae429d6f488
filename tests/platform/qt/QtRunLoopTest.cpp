#include "platform/qt/QtRunLoop.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace partsong {
namespace {

// Runs the event loop until `done` is called, or gives up after a generous
// bound so that a timer that never fires fails the test instead of hanging it.
class EventLoopRun {
public:
    void done() { loop.quit(); }
    bool run() {
        bool timedOut = false;
        QTimer::singleShot(10000, &loop, [&] {
            timedOut = true;
            loop.quit();
        });
        loop.exec();
        return !timedOut;
    }

private:
    QEventLoop loop;
};

TEST(QtRunLoop, timersFireInDeadlineOrderAndTiesInSchedulingOrder) {
    QtRunLoop runLoop;
    EventLoopRun run;
    std::vector<std::string> fired;
    // Dropped handles: the loop keeps its timers, as a run loop does.
    runLoop.schedule(0.06, [&] { fired.push_back("60 ms"); });
    runLoop.schedule(0.02, [&] { fired.push_back("20 ms, first"); });
    runLoop.schedule(0.0, [&] { fired.push_back("at once"); });
    runLoop.schedule(-1.0, [&] { fired.push_back("in the past"); });
    runLoop.schedule(0.02, [&] { fired.push_back("20 ms, second"); });
    runLoop.schedule(0.08, [&] {
        fired.push_back("80 ms");
        run.done();
    });
    ASSERT_TRUE(run.run());
    EXPECT_EQ(fired,
              (std::vector<std::string>{"at once", "in the past", "20 ms, first", "20 ms, second", "60 ms", "80 ms"}));
}

TEST(QtRunLoop, invalidatedTimerNeverFiresAndValidityEndsWithTheFire) {
    QtRunLoop runLoop;
    EventLoopRun run;
    std::vector<std::string> fired;
    const auto cancelled = runLoop.schedule(0.01, [&] { fired.push_back("cancelled"); });
    std::shared_ptr<Timer> self;
    bool validWhileFiring = true;
    self = runLoop.schedule(0.02, [&] {
        validWhileFiring = self->isValid();
        self->invalidate();  // harmless from inside its own fire
        fired.push_back("self");
    });
    const auto cancelledLater = runLoop.schedule(0.05, [&] { fired.push_back("cancelled by an earlier timer"); });
    runLoop.schedule(0.03, [&] { cancelledLater->invalidate(); });
    runLoop.schedule(0.07, [&] { run.done(); });

    EXPECT_TRUE(cancelled->isValid());
    cancelled->invalidate();
    EXPECT_FALSE(cancelled->isValid());
    cancelled->invalidate();
    ASSERT_TRUE(run.run());

    EXPECT_EQ(fired, std::vector<std::string>{"self"});
    EXPECT_FALSE(validWhileFiring);
    EXPECT_FALSE(self->isValid());
    EXPECT_FALSE(cancelledLater->isValid());
}

// Its lead makes up for late wake-ups, so a timer scheduled ahead takes all
// of it: it runs before a timer due earlier than it, but no sooner.
TEST(QtRunLoop, timersScheduledAheadRunTheirWholeLeadEarly) {
    QtRunLoop runLoop;
    EventLoopRun run;
    std::vector<std::string> fired;
    const double start = runLoop.now();
    double ranAfter = 0;
    runLoop.scheduleAhead(0.06, 0.04, [&] {
        ranAfter = runLoop.now() - start;
        fired.push_back("due at 60 ms, 40 ms ahead");
    });
    runLoop.schedule(0.04, [&] {
        fired.push_back("40 ms");
        run.done();
    });
    ASSERT_TRUE(run.run());
    EXPECT_EQ(fired, (std::vector<std::string>{"due at 60 ms, 40 ms ahead", "40 ms"}));
    EXPECT_GE(ranAfter, 0.019);  // Qt counts whole milliseconds
}

TEST(QtRunLoop, runAfterRunsWorkInOrderAndTheClockMovesForward) {
    QtRunLoop runLoop;
    EventLoopRun run;
    std::vector<int> order;
    std::vector<double> times;
    const double start = runLoop.now();
    runLoop.runAfter(0.03, [&] {
        order.push_back(3);
        times.push_back(runLoop.now());
        run.done();
    });
    runLoop.runAfter(0.0, [&] {
        order.push_back(1);
        times.push_back(runLoop.now());
    });
    runLoop.runAfter(0.01, [&] {
        order.push_back(2);
        times.push_back(runLoop.now());
    });
    ASSERT_TRUE(run.run());
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(times.size(), 3u);
    EXPECT_LE(start, times[0]);
    EXPECT_LE(times[0], times[1]);
    EXPECT_LE(times[1], times[2]);
}

TEST(QtRunLoop, destroyingTheLoopCancelsWhatIsPending) {
    auto runLoop = std::make_unique<QtRunLoop>();
    EventLoopRun run;
    bool fired = false;
    const auto timer = runLoop->schedule(0.01, [&] { fired = true; });
    runLoop->runAfter(0.01, [&] { fired = true; });
    runLoop.reset();
    EXPECT_FALSE(timer->isValid());
    timer->invalidate();

    QTimer::singleShot(30, [&] { run.done(); });
    ASSERT_TRUE(run.run());
    EXPECT_FALSE(fired);
}

// A long melody played again and again: what was invalidated does not pile
// up, and what is still valid fires.
TEST(QtRunLoop, invalidatedTimersAreSweptAndTheRestStillFire) {
    QtRunLoop runLoop;
    EventLoopRun run;
    std::vector<std::shared_ptr<Timer>> melody;
    for (int k = 0; k < 1000; ++k) melody.push_back(runLoop.schedule(60.0 + k, [] {}));
    int fired = 0;
    const auto kept = runLoop.schedule(0.02, [&] { ++fired; });
    const auto last = runLoop.schedule(0.03, [&] {
        ++fired;
        run.done();
    });
    for (const auto& note : melody) note->invalidate();
    EXPECT_LT(runLoop.pendingCount(), 600u);
    ASSERT_TRUE(run.run());
    EXPECT_EQ(fired, 2);
}

}  // namespace
}  // namespace partsong
