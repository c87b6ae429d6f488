#include "platform/qt/StopSignals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "support/RunUntil.h"

namespace partsong {
namespace {

sighandler_t dispositionOf(int signalNumber) {
    struct sigaction current {};
    sigaction(signalNumber, nullptr, &current);
    return current.sa_handler;
}

// Puts a signal's handling back as it was, whatever the test did.
class KeptDisposition {
public:
    explicit KeptDisposition(int signalNumber) : signal_(signalNumber) { sigaction(signal_, nullptr, &kept_); }
    ~KeptDisposition() { sigaction(signal_, &kept_, nullptr); }
    KeptDisposition(const KeptDisposition&) = delete;
    KeptDisposition& operator=(const KeptDisposition&) = delete;

private:
    int signal_;
    struct sigaction kept_ {};
};

// The first signal reaches the event loop; after it the previous handling is
// back, so that a second one ends a process whose way out hangs.
TEST(StopSignals, theFirstSignalArrivesThroughTheEventLoop_thenThePreviousHandlingIsBack) {
    for (const int signal : {SIGINT, SIGTERM}) {
        const KeptDisposition kept(signal);
        std::signal(signal, SIG_DFL);
        std::string error;
        const std::unique_ptr<StopSignals> stops = StopSignals::install(error);
        ASSERT_TRUE(stops) << error;
        int reported = 0;
        QObject::connect(stops.get(), &StopSignals::stopRequested, [&](int number) { reported = number; });
        EXPECT_NE(dispositionOf(signal), SIG_DFL);

        ASSERT_EQ(std::raise(signal), 0);
        ASSERT_TRUE(test::runUntil([&] { return reported != 0; })) << StopSignals::nameOf(signal);
        EXPECT_EQ(reported, signal);
        EXPECT_EQ(stops->received(), signal);
        EXPECT_EQ(dispositionOf(signal), SIG_DFL) << StopSignals::nameOf(signal);
    }
}

// As in a script's background job, where the shell ignores SIGINT.
TEST(StopSignals, anIgnoredSignalStaysIgnored_andOneObjectAtATime) {
    const KeptDisposition kept(SIGINT);
    std::signal(SIGINT, SIG_IGN);
    std::string error;
    const std::unique_ptr<StopSignals> stops = StopSignals::install(error);
    ASSERT_TRUE(stops) << error;
    EXPECT_EQ(dispositionOf(SIGINT), SIG_IGN);
    EXPECT_NE(dispositionOf(SIGTERM), SIG_DFL);

    EXPECT_FALSE(StopSignals::install(error));
    EXPECT_NE(error.find("already"), std::string::npos) << error;
}

}  // namespace
}  // namespace partsong
