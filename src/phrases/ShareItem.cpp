/*
 * Builds the sentence's share item from the entry text and the fixed exclusions, and filters the
 * activity registry against a list of exclusions.
 */
#include "phrases/ShareItem.h"

#include <algorithm>

namespace partsong {

std::string sharedText(const std::optional<std::string>& entryText) { return entryText.value_or(kSharedTextFallback); }

ShareItem sentenceShareItem(const std::optional<std::string>& entryText) {
    return {sharedText(entryText), {kExcludedActivityTypes.begin(), kExcludedActivityTypes.end()}};
}

std::vector<ActivityType> offeredActivities(std::span<const ActivityType> excluded) {
    std::vector<ActivityType> offered;
    for (const ActivityInfo& info : kActivityRegistry) {
        // Keeps registry order, dropping each entry found anywhere in `excluded`.
        if (std::find(excluded.begin(), excluded.end(), info.type) == excluded.end()) offered.push_back(info.type);
    }
    return offered;
}

}  // namespace partsong
