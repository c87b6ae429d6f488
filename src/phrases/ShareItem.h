#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ports/ShareSheet.h"

namespace partsong {

// What is shared when the entry area reports no text at all.
inline constexpr char kSharedTextFallback[] = "Hello there";

// The shared text: the entry area's text unchanged (an empty text shares the
// empty string), or the fallback when there is none.
std::string sharedText(const std::optional<std::string>& entryText);

// The activities the sentence's share sheet never offers, in the order they
// are set on it.
inline constexpr std::array<ActivityType, 11> kExcludedActivityTypes{
    ActivityType::print,
    ActivityType::addToReadingList,
    ActivityType::assignToContact,
    ActivityType::postToWeibo,
    ActivityType::postToFlickr,
    ActivityType::postToVimeo,
    ActivityType::postToTencentWeibo,
    ActivityType::postToFacebook,
    ActivityType::mail,
    ActivityType::markupAsPDF,
    ActivityType::openInIBooks,
};

// The sentence's share item: its shared text, with the eleven exclusions.
ShareItem sentenceShareItem(const std::optional<std::string>& entryText);

// The registry without the excluded activities, in registry order.
std::vector<ActivityType> offeredActivities(std::span<const ActivityType> excluded);

}  // namespace partsong
