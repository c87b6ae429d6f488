/*
 * Checks what a sentence shares and which activities its sheet offers. The shared text is the
 * entry unchanged, with a fallback only when the entry is absent. The share item excludes a fixed
 * list of eleven types, and offeredActivities filters the registry by an exclusion list, keeping
 * registry order.
 */
#include "phrases/ShareItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace partsong {
namespace {

using Types = std::vector<ActivityType>;

// An empty entry is shared as empty; only an absent one gets "Hello there".
TEST(SharedText, isTheEntryTextUnchanged_orTheFallbackWhenThereIsNone) {
    const struct {
        std::optional<std::string> entry;
        std::string shared;
    } cases[] = {
        {"The cat sat.", "The cat sat."},     {"  spaced  out \n", "  spaced  out \n"},
        {"Grüße – 日本 ✓", "Grüße – 日本 ✓"}, {"", ""},
        {std::nullopt, "Hello there"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sharedText(c.entry), c.shared) << c.entry.value_or("(absent)");
        EXPECT_EQ(sentenceShareItem(c.entry).text, c.shared);
    }
}

// The types are compared as a vector, so the order of the exclusions is checked too.
TEST(SentenceShareItem, excludesTheElevenTypesInTheirOrder) {
    const Types expected{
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
    EXPECT_EQ(sentenceShareItem("Hi").excludedActivityTypes, expected);
}

TEST(ActivityRegistry, namesEveryTypeOnce) {
    // Every value from 0 through dragToApplication must appear exactly once in the registry, and
    // activityInfo must return that value's entry.
    for (int t = 0; t <= static_cast<int>(ActivityType::dragToApplication); ++t) {
        const auto type = static_cast<ActivityType>(t);
        EXPECT_EQ(std::count_if(kActivityRegistry.begin(), kActivityRegistry.end(),
                                [type](const ActivityInfo& info) { return info.type == type; }),
                  1)
            << t;
        EXPECT_EQ(activityInfo(type).type, type);
    }
}

// The last case shows that the order of exclusions and repeats in them do not matter: the offer
// keeps registry order and drops each excluded type once.
TEST(OfferedActivities, areTheRegistryInItsOrderLessTheExcluded) {
    const struct {
        const char* name;
        Types excluded;
        Types offered;
    } cases[] = {
        {"nothing excluded",
         {},
         [] {
             // When nothing is excluded, the offer is the whole registry in its own order.
             Types all;
             for (const ActivityInfo& info : kActivityRegistry) all.push_back(info.type);
             return all;
         }()},
        {"the sentence's exclusions",
         sentenceShareItem("Hi").excludedActivityTypes,
         {ActivityType::copyToPasteboard, ActivityType::saveToFile, ActivityType::openInTextEditor,
          ActivityType::dragToApplication}},
        {"exclusions out of registry order, one twice",
         {ActivityType::dragToApplication, ActivityType::copyToPasteboard, ActivityType::dragToApplication},
         {ActivityType::saveToFile, ActivityType::openInTextEditor, ActivityType::mail, ActivityType::print,
          ActivityType::postToWeibo, ActivityType::postToFacebook, ActivityType::postToTencentWeibo,
          ActivityType::postToFlickr, ActivityType::postToVimeo, ActivityType::addToReadingList,
          ActivityType::assignToContact, ActivityType::markupAsPDF, ActivityType::openInIBooks}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(offeredActivities(c.excluded), c.offered) << c.name;
    }
}

// What the sentence's sheet offers is what the desktop can actually do.
TEST(OfferedActivities, sentenceSheetOffersOnlyAvailableKindsAndNoExcludedOne) {
    // The offer built from the shared exclusion constant must not be empty. Each offered type must
    // be available on the desktop and absent from the exclusions.
    const Types offered = offeredActivities(kExcludedActivityTypes);
    ASSERT_FALSE(offered.empty());
    for (const ActivityType type : offered) {
        EXPECT_TRUE(activityInfo(type).availableOnDesktop) << activityInfo(type).name;
        EXPECT_EQ(std::find(kExcludedActivityTypes.begin(), kExcludedActivityTypes.end(), type),
                  kExcludedActivityTypes.end())
            << activityInfo(type).name;
    }
}

}  // namespace
}  // namespace partsong
