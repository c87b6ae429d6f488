#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ports/Console.h"
#include "ports/Defaults.h"
#include "ports/ReviewRequester.h"

namespace partsong {

// The launch's keys of the user-defaults store (the phrase list has its own).
inline constexpr char kHasUsedAppBeforeKey[] = "hasUsedAppBefore";
inline constexpr char kAppOpenCountKey[] = "appOpenCount";

// The rating prompt is asked for when the launch count is 5, 10 or 15: the
// 6th, 11th and 16th launch, never after.
inline constexpr std::uint64_t kReviewCountMask = 0x8420;

// Seconds after the screen is laid out at which askForReview runs.
inline constexpr double kReviewDelay = 1.0;

struct LaunchFacts {
    bool hasUsedAppBefore = false;
    std::int64_t appOpenCount = 0;  // launches after the first; 0 on the first
    std::vector<std::string> savedPhrases;
};

// The start-up bookkeeping: reads and prints whether the app ran before,
// counts this launch (or marks the first one), synchronizes the store on
// both paths and loads the saved phrases. A count stored as anything but an
// integer counts as 0.
LaunchFacts recordLaunch(Defaults& defaults, Console& console);

// The line with the status bar's height, the top inset of the layout:
// "0.0 h" on a desktop.
void printStatusBarHeight(double statusBarHeight, Console& console);

// Asks for the rating prompt in the first foreground-active scene, when it
// shows a window and the count is one of the mask's; at any other count
// prints it instead. Later scenes are not looked at.
void askForReview(std::int64_t appOpenCount, const std::vector<SceneInfo>& scenes, Console& console,
                  ReviewRequester& requester);

}  // namespace partsong
