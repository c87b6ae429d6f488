/*
 * Starts the whole ViewController several times against one real defaults file, to check what each
 * start-up does with it. Each test may seed the file with store(), then runs launch() one or more
 * times. launch() builds the controller from recording doubles and a virtual run loop, then runs
 * it one virtual second so the delayed rating check also fires. The test then reads what was
 * printed, how many review prompts were made and which phrases were loaded. stored() reads the
 * file back through a separate probe process, so the test sees what a later start would find.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "doubles/VirtualRunLoop.h"
#include "language/TaggerModel.h"
#include "platform/qt/SettingsDefaults.h"
#include "ports/Haptics.h"
#include "support/ConfigHome.h"
#include "support/RecordingConsole.h"
#include "support/RecordingReviewRequester.h"
#include "window/ViewController.h"

namespace partsong::test {
namespace {

// Start-ups of the whole window against the real store file, in a
// configuration folder of the test's own.
class Launches : public ::testing::Test {
protected:
    struct Outcome {
        // Printed lines in order: the tests read the first two for the used-before flag and the
        // count, and the last for the rating check's verdict.
        std::vector<std::string> lines;  // including those of the rating check a second later
        std::size_t prompts = 0;
        std::vector<std::string> savedPhrases;
    };

    // Each test needs a usable configuration folder; without one the file tests would read or
    // write somewhere else.
    void SetUp() override { ASSERT_TRUE(config.isValid()); }

    Outcome launch(bool foregroundActive = true) {
        RecordingConsole console;
        VirtualRunLoop runLoop;
        NoHaptics haptics;
        RecordingReviewRequester reviews;
        ControllerServices services;
        services.defaults = openStandardDefaults(console);
        services.console = &console;
        services.runLoop = &runLoop;
        services.haptics = &haptics;
        services.reviewRequester = &reviews;
        services.model = sharedTaggerModel();
        // The scene list is built on demand, so the rating check sees whether the foreground scene
        // is active at the moment it runs.
        services.connectedScenes = [foregroundActive] { return std::vector<SceneInfo>{{foregroundActive, true, 7}}; };
        std::vector<std::string> phrases;
        {
            // The controller lives in an inner block so it is destroyed before the doubles it
            // points at.
            ViewController controller(services);
            controller.setFixedSize(390, 844);
            controller.viewDidLoad();
            // Just short of one virtual second no review may have been asked for yet; the next
            // 0.001 reaches the check's due time.
            runLoop.advance(0.999);
            EXPECT_TRUE(reviews.scenes.empty());
            runLoop.advance(0.001);
            phrases = controller.savedPhrases;
        }
        return {console.lines, reviews.scenes.size(), phrases};
    }

    void store(const QByteArray& json) {
        const QString path = standardDefaultsPath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(json);
    }

    // What a fresh process finds in the store.
    QString stored(const QString& key) {
        QProcess probe;
        // Arguments are the store path and a key; the probe prints "key type value" or "key
        // absent", as the tests below expect.
        probe.start(QStringLiteral(PARTSONG_DEFAULTS_PROBE), {standardDefaultsPath(), key});
        // Minus one waits with no time limit.
        probe.waitForFinished(-1);
        return QString::fromUtf8(probe.readAllStandardOutput()).trimmed();
    }

    test::ConfigHome config;
};

bool has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A fresh start only sets the used-before flag, so the count appears on the second start: absent,
// then 1. A seeded count N therefore shows N+1 on launch N+2.
TEST_F(Launches, freshThenSecond_countFromNothingToOne) {
    const Outcome first = launch();
    EXPECT_EQ(first.lines.front(), "false");
    EXPECT_TRUE(has(first.lines, "0.0 h"));
    EXPECT_EQ(first.lines.back(), "App run count is : 0");
    EXPECT_EQ(stored("hasUsedAppBefore"), "hasUsedAppBefore bool true");
    EXPECT_EQ(stored("appOpenCount"), "appOpenCount absent");

    const Outcome second = launch();
    EXPECT_EQ(second.lines[0], "true");
    EXPECT_EQ(second.lines[1], "1");
    EXPECT_EQ(second.lines.back(), "App run count is : 1");
    EXPECT_EQ(stored("appOpenCount"), "appOpenCount integer 1");
}

TEST_F(Launches, sixthLaunch_asksForARatingInTheActiveScene) {
    // The count of 4 shows 5 on this start, which makes it the sixth launch.
    store(R"({"hasUsedAppBefore": true, "appOpenCount": 4})");
    const Outcome sixth = launch();
    EXPECT_EQ(sixth.lines[1], "5");
    EXPECT_EQ(sixth.lines.back(), "here");
    EXPECT_EQ(sixth.prompts, 1u);
}

TEST_F(Launches, seventeenthLaunch_andLater_neverAsk) {
    store(R"({"hasUsedAppBefore": true, "appOpenCount": 15})");
    const Outcome outcome = launch();
    EXPECT_EQ(outcome.lines.back(), "App run count is : 16");
    EXPECT_EQ(outcome.prompts, 0u);
}

TEST_F(Launches, countStoredAsText_restartsAtOne) {
    // A count stored as text ends as 1 after this start, the same as a missing count does on a
    // second start.
    store(R"({"hasUsedAppBefore": true, "appOpenCount": "4"})");
    launch();
    EXPECT_EQ(stored("appOpenCount"), "appOpenCount integer 1");
}

TEST_F(Launches, promptDue_butNoActiveScene_saysNothing) {
    // This count would show 10 on this start, a launch that does prompt; with the scene inactive
    // neither the prompt nor its count line appears.
    store(R"({"hasUsedAppBefore": true, "appOpenCount": 9})");
    const Outcome outcome = launch(false);
    EXPECT_FALSE(has(outcome.lines, "here"));
    EXPECT_FALSE(has(outcome.lines, "App run count is : 10"));
    EXPECT_EQ(outcome.prompts, 0u);
}

TEST_F(Launches, savedPhrasesAreLoaded_andADamagedStoreIsKeptAside) {
    store(R"({"hasUsedAppBefore": true, "savedPhrases": ["Hi there", "Birds sing"]})");
    EXPECT_EQ(launch().savedPhrases, (std::vector<std::string>{"Hi there", "Birds sing"}));

    store("{ not json");
    const Outcome outcome = launch();
    ASSERT_GE(outcome.lines.size(), 2u);
    EXPECT_NE(outcome.lines[0].find("moved to"), std::string::npos);
    // The "moved to" line comes before everything else the start prints.
    EXPECT_EQ(outcome.lines[1], "false");  // a fresh start, and the old file kept
    // Exactly one renamed copy sits beside the store, matched by the corrupt-suffix pattern.
    const QStringList aside = QDir(QFileInfo(standardDefaultsPath()).absolutePath())
                                  .entryList({QStringLiteral("partsong.json.corrupt-*")}, QDir::Files);
    EXPECT_EQ(aside.size(), 1);
}

}  // namespace
}  // namespace partsong::test
