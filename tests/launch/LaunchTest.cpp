/*
 * Checks recordLaunch and askForReview together, using in-memory defaults, a recording console and
 * a recording review requester. Each launch case seeds MemoryDefaults and runs recordLaunch. It
 * then hands the resulting appOpenCount to askForReview and builds a fresh MemoryDefaults from the
 * synchronized values, to see what the next launch would read. One test chains thirty launches
 * this way from an empty store. The rest cover saved phrases, the status-bar line, and how
 * askForReview chooses a scene and decides on a prompt.
 */
#include "launch/Launch.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "doubles/MemoryDefaults.h"
#include "layout/ScreenGeometry.h"
#include "phrases/PhraseList.h"
#include "support/RecordingConsole.h"
#include "support/RecordingReviewRequester.h"

namespace partsong {
namespace {

using Strings = std::vector<std::string>;

// A single foreground-active window scene with id 1, so in the launch tests only the count decides
// whether a prompt is made.
const std::vector<SceneInfo> kOneActiveWindow{{.foregroundActive = true, .windowScene = true, .id = 1}};

struct LaunchCase {
    const char* name;
    MemoryDefaults::Values stored;
    Strings lines;  // the start-up's lines, then askForReview's a second later
    // The count the next launch finds; std::monostate means no count key was written at all, as on
    // a fresh launch.
    DefaultsValue storedCount;
    // Whether askForReview handed exactly one scene to the requester.
    bool prompted;
};

// Stored at kMaxCount, the count is expected to come back as kMinCount after the launch's
// increment.
constexpr std::int64_t kMaxCount = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMinCount = std::numeric_limits<std::int64_t>::min();

// A count of the wrong type (a string or a double) reads as none and restarts at 1. A stored -1
// becomes 0, and a first launch writes no count and prints no count line.
TEST(Launch, countsTheLaunchAndAsksForAReviewOnTheRightOnes) {
    // The "4 stored" case: 4 is read, 5 is printed and stored, and askForReview prints "here"
    // instead of the run-count line because 5 is a prompting count.
    const LaunchCase cases[] = {
        {"fresh", {}, {"false", "App run count is : 0"}, std::monostate{}, false},
        {"second launch",
         {{kHasUsedAppBeforeKey, true}},
         {"true", "1", "App run count is : 1"},
         std::int64_t{1},
         false},
        {"4 stored",
         {{kHasUsedAppBeforeKey, true}, {kAppOpenCountKey, std::int64_t{4}}},
         {"true", "5", "here"},
         std::int64_t{5},
         true},
        {"15 stored",
         {{kHasUsedAppBeforeKey, true}, {kAppOpenCountKey, std::int64_t{15}}},
         {"true", "16", "App run count is : 16"},
         std::int64_t{16},
         false},
        {"count stored as a string",
         {{kHasUsedAppBeforeKey, true}, {kAppOpenCountKey, std::string("4")}},
         {"true", "1", "App run count is : 1"},
         std::int64_t{1},
         false},
        {"count stored as a double",
         {{kHasUsedAppBeforeKey, true}, {kAppOpenCountKey, 4.0}},
         {"true", "1", "App run count is : 1"},
         std::int64_t{1},
         false},
        {"-1 stored",
         {{kHasUsedAppBeforeKey, true}, {kAppOpenCountKey, std::int64_t{-1}}},
         {"true", "0", "App run count is : 0"},
         std::int64_t{0},
         false},
        {"largest count stored",
         {{kHasUsedAppBeforeKey, true}, {kAppOpenCountKey, kMaxCount}},
         {"true", std::to_string(kMinCount), "App run count is : " + std::to_string(kMinCount)},
         kMinCount,
         false},
        {"used flag stored as \"YES\"",
         {{kHasUsedAppBeforeKey, std::string("YES")}},
         {"true", "1", "App run count is : 1"},
         std::int64_t{1},
         false},
    };
    for (const LaunchCase& c : cases) {
        // Labels any failure inside the loop with the case's name.
        SCOPED_TRACE(c.name);
        MemoryDefaults defaults(c.stored);
        test::RecordingConsole console;
        test::RecordingReviewRequester requester;

        // recordLaunch has to run first, because askForReview works only from the count it
        // returns.
        const LaunchFacts facts = recordLaunch(defaults, console);
        askForReview(facts.appOpenCount, kOneActiveWindow, console, requester);

        EXPECT_EQ(console.lines, c.lines);
        EXPECT_EQ(requester.scenes.size(), c.prompted ? 1u : 0u);
        // What the next launch will find: every write was synchronized.
        EXPECT_TRUE(defaults.synchronizedValues() == defaults.values());
        // Only the synchronized values survive, so this is what the following launch would start
        // from.
        const MemoryDefaults nextLaunch(defaults.synchronizedValues());
        // Every case, the fresh one included, leaves the used flag set for the next launch.
        EXPECT_TRUE(nextLaunch.boolForKey(kHasUsedAppBeforeKey));
        EXPECT_EQ(nextLaunch.valueForKey(kAppOpenCountKey), c.storedCount);
        // The count this launch saw is the one it stored, or 0 when nothing was stored.
        const bool countWasStored = !std::holds_alternative<std::monostate>(c.storedCount);
        EXPECT_EQ(facts.appOpenCount, countWasStored ? std::get<std::int64_t>(c.storedCount) : 0);
    }
}

// Launch after launch from a fresh installation, each one reading what the
// one before left on disk.
TEST(Launch, promptsOnTheSixthEleventhAndSixteenthLaunchOnly) {
    // Starts empty, as on a fresh installation, and carries each launch's synchronized values into
    // the next one.
    MemoryDefaults::Values disk;
    std::vector<int> promptedLaunches;
    for (int launch = 1; launch <= 30; ++launch) {
        MemoryDefaults defaults(disk);
        test::RecordingConsole console;
        test::RecordingReviewRequester requester;
        const LaunchFacts facts = recordLaunch(defaults, console);
        askForReview(facts.appOpenCount, kOneActiveWindow, console, requester);
        // The first launch sees 0, so launch 6 sees 5, launch 11 sees 10 and launch 16 sees 15;
        // the counts 20 and 25 of launches 21 and 26 bring no prompt.
        EXPECT_EQ(facts.appOpenCount, launch - 1);
        if (!requester.scenes.empty()) promptedLaunches.push_back(launch);
        // An unsynchronized write would be lost here, just as it would be across a real restart.
        disk = defaults.synchronizedValues();
    }
    EXPECT_EQ(promptedLaunches, (std::vector<int>{6, 11, 16}));
}

TEST(Launch, loadsTheSavedPhrasesOnlyFromAListOfStrings) {
    {
        // A stored vector of strings comes back unchanged and in its order.
        MemoryDefaults defaults({{kSavedPhrasesKey, Strings{"Hello There", "A cat sat."}}});
        test::RecordingConsole console;
        EXPECT_EQ(recordLaunch(defaults, console).savedPhrases, (Strings{"Hello There", "A cat sat."}));
    }
    {
        // A malformed list reads as none and is left as it was.
        MemoryDefaults defaults({{kSavedPhrasesKey, std::string("Hello There")}});
        test::RecordingConsole console;
        EXPECT_EQ(recordLaunch(defaults, console).savedPhrases, Strings{});
        // The malformed entry is still in the synchronized values, so it was neither deleted nor
        // overwritten.
        EXPECT_EQ(defaults.synchronizedValues().at(kSavedPhrasesKey), DefaultsValue{std::string("Hello There")});
    }
}

// Every height is printed with at least one decimal place followed by " h";
// kDesktopStatusBarHeight prints as 0.0.
TEST(Launch, printsTheStatusBarHeightWithAnH) {
    test::RecordingConsole console;
    for (const double height : {kDesktopStatusBarHeight, 44.0, 47.5}) printStatusBarHeight(height, console);
    EXPECT_EQ(console.lines, (Strings{"0.0 h", "44.0 h", "47.5 h"}));
}

struct SceneCase {
    const char* name;
    std::int64_t count;
    std::vector<SceneInfo> scenes;
    Strings lines;
    // Otherwise the id of the one scene expected at the requester.
    int requestedScene;  // 0: no prompt
};

// windowScene defaults to true, so only the "shows no window" case has to spell it out.
SceneInfo scene(int id, bool foregroundActive, bool windowScene = true) {
    return {.foregroundActive = foregroundActive, .windowScene = windowScene, .id = id};
}

// Only the first foreground-active scene counts: if it is not a window scene, a later active
// window is not tried. Without such a scene nothing is printed, even for a count that would
// prompt. Counts 5 and 15 prompt and print "here"; 0, 3, 11 and 16 print the run-count line
// instead.
TEST(Launch, askForReviewUsesTheFirstForegroundActiveSceneOnly) {
    const SceneCase cases[] = {
        {"no scene", 10, {}, {}, 0},
        {"none active", 10, {scene(1, false), scene(2, false)}, {}, 0},
        {"first active shows no window", 10, {scene(1, false), scene(2, true, false), scene(3, true)}, {}, 0},
        {"first active of two", 10, {scene(1, false), scene(2, true), scene(3, true)}, {"here"}, 2},
        {"count 5", 5, {scene(4, true)}, {"here"}, 4},
        {"count 15", 15, {scene(4, true)}, {"here"}, 4},
        {"count 0", 0, {scene(4, true)}, {"App run count is : 0"}, 0},
        {"count 3", 3, {scene(4, true)}, {"App run count is : 3"}, 0},
        {"count 11", 11, {scene(4, true)}, {"App run count is : 11"}, 0},
        {"count 16", 16, {scene(4, true)}, {"App run count is : 16"}, 0},
        // Huge when taken as unsigned, so never a prompt, however the mask's
        // bits would line up for a signed shift.
        {"count -1", -1, {scene(4, true)}, {"App run count is : -1"}, 0},
        {"count -11", -11, {scene(4, true)}, {"App run count is : -11"}, 0},
        {"smallest count", kMinCount, {scene(4, true)}, {"App run count is : " + std::to_string(kMinCount)}, 0},
    };
    for (const SceneCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::RecordingConsole console;
        test::RecordingReviewRequester requester;
        askForReview(c.count, c.scenes, console, requester);
        EXPECT_EQ(console.lines, c.lines);
        if (c.requestedScene == 0) {
            EXPECT_TRUE(requester.scenes.empty());
        } else {
            // ASSERT stops this case before scenes[0] is read when the size is wrong.
            ASSERT_EQ(requester.scenes.size(), 1u);
            EXPECT_EQ(requester.scenes[0].id, c.requestedScene);
        }
    }
}

}  // namespace
}  // namespace partsong
