#include "launch/Launch.h"

#include <algorithm>
#include <variant>

#include "base/LineText.h"
#include "phrases/PhraseList.h"

namespace partsong {
namespace {

std::int64_t storedCount(const Defaults& defaults) {
    const DefaultsValue value = defaults.valueForKey(kAppOpenCountKey);
    const auto* count = std::get_if<std::int64_t>(&value);
    return count ? *count : 0;
}

// A count edited up to the limit wraps instead of overflowing; the negative
// count that follows reads as huge to the review check, which stays silent.
std::int64_t nextCount(std::int64_t count) { return static_cast<std::int64_t>(static_cast<std::uint64_t>(count) + 1); }

bool isReviewCount(std::int64_t count) {
    // Taken as unsigned, a negative count from a tampered store is far past
    // 15 and never shifts by a negative amount.
    const auto n = static_cast<std::uint64_t>(count);
    return n <= 15 && ((kReviewCountMask >> n) & 1) != 0;
}

}  // namespace

LaunchFacts recordLaunch(Defaults& defaults, Console& console) {
    LaunchFacts facts;
    facts.hasUsedAppBefore = defaults.boolForKey(kHasUsedAppBeforeKey);
    console.print(lineText(facts.hasUsedAppBefore));
    if (facts.hasUsedAppBefore) {
        facts.appOpenCount = nextCount(storedCount(defaults));
        defaults.setInteger(facts.appOpenCount, kAppOpenCountKey);
        defaults.synchronize();
        console.print(diagnosticLine(facts.appOpenCount));
    } else {
        defaults.setBool(true, kHasUsedAppBeforeKey);
    }
    defaults.synchronize();
    facts.savedPhrases = defaults.stringArrayForKey(kSavedPhrasesKey).value_or(std::vector<std::string>{});
    return facts;
}

void printStatusBarHeight(double statusBarHeight, Console& console) {
    console.print(diagnosticLine(statusBarHeight, "h"));
}

void askForReview(std::int64_t appOpenCount, const std::vector<SceneInfo>& scenes, Console& console,
                  ReviewRequester& requester) {
    if (!isReviewCount(appOpenCount)) {
        console.print("App run count is : " + std::to_string(appOpenCount));
        return;
    }
    const auto active =
        std::find_if(scenes.begin(), scenes.end(), [](const SceneInfo& scene) { return scene.foregroundActive; });
    if (active == scenes.end() || !active->windowScene) return;
    console.print("here");
    requester.requestReviewInScene(*active);
}

}  // namespace partsong
