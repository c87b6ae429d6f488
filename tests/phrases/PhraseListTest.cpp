/*
 * Checks the phrase list rules and their storage. samePhrase treats texts as equal only under
 * canonical equivalence, savePhrase appends a non-empty text that has no equal entry, and
 * removePhrase drops the first equal entry. The stored variants re-read the defaults before each
 * change, write the whole list and synchronize. Before writing, a stored value that is not a
 * string list is set aside under a free damaged key. WriteFailureNotice decides when a write
 * failure is shown.
 */
#include "phrases/PhraseList.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "doubles/MemoryDefaults.h"
#include "launch/Launch.h"
#include "support/RecordingConsole.h"

namespace partsong {
namespace {

using Strings = std::vector<std::string>;

const std::string kPrecomposed = "caf\u00e9";  // é as one code point
const std::string kCombining = "cafe\u0301";   // e + combining acute accent

TEST(PhraseList, phrasesAreEqualUnderCanonicalEquivalenceOnly) {
    struct Case {
        std::string a, b;
        bool same;
    } const cases[] = {
        {"Hello there", "Hello there", true},
        {kPrecomposed, kCombining, true},
        {"\u212b", "\u00c5", true},  // the angstrom sign is canonically an A with ring
        {"Hello", "hello", false},
        {"Hello ", "Hello", false},
        {"\ufb01", "fi", false},  // a ligature is only compatibly equal
        {"\xff", "\xfe", false},  // malformed bytes are compared as they are
        {"", "", true},
    };
    // Case, trailing spaces and compatibility forms still count as different.
    for (const Case& c : cases) EXPECT_EQ(samePhrase(c.a, c.b), c.same) << c.a << " / " << c.b;
}

// A single space is non-empty and is saved. The return is true exactly when the list grew, which
// the check below derives from the sizes.
TEST(PhraseList, aSentenceIsSavedOnlyWhenNonEmptyAndNew) {
    struct Case {
        const char* name;
        Strings before;
        std::string text;
        Strings after;
    } const cases[] = {
        {"first", {}, "Birds sing", {"Birds sing"}},
        {"appended last", {"One"}, "Two", {"One", "Two"}},
        {"empty", {"One"}, "", {"One"}},
        {"a single space", {}, " ", {" "}},
        {"already saved", {"One", "Two"}, "Two", {"One", "Two"}},
        {"same but composed differently", {kPrecomposed}, kCombining, {kPrecomposed}},
        {"differs in case", {"one"}, "One", {"one", "One"}},
    };
    for (const Case& c : cases) {
        Strings phrases = c.before;
        EXPECT_EQ(savePhrase(phrases, c.text), c.after.size() > c.before.size()) << c.name;
        EXPECT_EQ(phrases, c.after) << c.name;
    }
}

TEST(PhraseList, aDeleteRemovesTheFirstEqualEntryOnly) {
    Strings phrases{"a", kCombining, "b", kCombining};  // a hand-edited store may repeat itself
    // The precomposed text matches the combining entry at index 1; only that entry goes and the
    // later duplicate stays.
    EXPECT_TRUE(removePhrase(phrases, kPrecomposed));
    EXPECT_EQ(phrases, (Strings{"a", "b", kCombining}));
    EXPECT_FALSE(removePhrase(phrases, "missing"));
    EXPECT_EQ(phrases, (Strings{"a", "b", kCombining}));
}

TEST(PhraseList, storingWritesTheWholeListAndSynchronizes) {
    MemoryDefaults defaults;
    test::RecordingConsole console;
    storeSavedPhrases(defaults, {"One", "Two"}, console);
    EXPECT_EQ(defaults.synchronizedValues().at(kSavedPhrasesKey), DefaultsValue(Strings{"One", "Two"}));
    storeSavedPhrases(defaults, {}, console);
    // An empty list is written as an empty array, not dropped, and a successful store logs
    // nothing.
    EXPECT_EQ(defaults.synchronizedValues().at(kSavedPhrasesKey), DefaultsValue(Strings{}));
    EXPECT_TRUE(console.lines.empty());
}

TEST(PhraseList, aDamagedStoredValueIsKeptAsideBeforeTheListIsWritten) {
    MemoryDefaults defaults({{kSavedPhrasesKey, std::string("not a list")}, {"savedPhrases.damaged", std::int64_t{7}}});
    test::RecordingConsole console;
    storeSavedPhrases(defaults, {"One"}, console);

    const auto& stored = defaults.synchronizedValues();
    EXPECT_EQ(stored.at(kSavedPhrasesKey), DefaultsValue(Strings{"One"}));
    // savedPhrases.damaged is already taken, so the bad value goes to the next free name,
    // damaged-2.
    EXPECT_EQ(stored.at("savedPhrases.damaged"), DefaultsValue(std::int64_t{7}));  // an earlier one stays
    EXPECT_EQ(stored.at("savedPhrases.damaged-2"), DefaultsValue(std::string("not a list")));
    EXPECT_EQ(console.lines,
              Strings{"The stored savedPhrases was not a list of strings; it is kept under savedPhrases.damaged-2"});
}

TEST(PhraseList, savesAndDeletesChangeTheStoredListNotTheOneReadEarlier) {
    MemoryDefaults defaults({{kSavedPhrasesKey, Strings{"One"}}});
    test::RecordingConsole console;
    // Snapshot taken before another window writes One, Two. It must stay One and must not be what
    // the saves act on.
    const Strings readAtStart = *defaults.stringArrayForKey(kSavedPhrasesKey);
    defaults.setObject({"One", "Two"}, kSavedPhrasesKey);  // saved by another window since

    // Each step runs one change and gives the stored list and changed flag expected afterwards.
    // Three is appended to One, Two, a repeat or an empty text changes nothing, and the second
    // delete of One finds nothing.
    struct Step {
        std::function<StoredPhrases()> change;
        Strings stored;
        bool changed;
    } const steps[] = {
        {[&] { return saveStoredPhrase(defaults, "Three", console); }, {"One", "Two", "Three"}, true},
        {[&] { return saveStoredPhrase(defaults, "Two", console); }, {"One", "Two", "Three"}, false},
        {[&] { return saveStoredPhrase(defaults, "", console); }, {"One", "Two", "Three"}, false},
        {[&] { return removeStoredPhrase(defaults, "One", console); }, {"Two", "Three"}, true},
        {[&] { return removeStoredPhrase(defaults, "One", console); }, {"Two", "Three"}, false},
    };
    for (const Step& step : steps) {
        const StoredPhrases outcome = step.change();
        EXPECT_EQ(outcome.phrases, step.stored);
        EXPECT_EQ(outcome.changed, step.changed);
        EXPECT_FALSE(outcome.failure);
        // The synchronized value must equal the list the outcome reports.
        EXPECT_EQ(defaults.synchronizedValues().at(kSavedPhrasesKey), DefaultsValue(step.stored));
    }
    EXPECT_EQ(readAtStart, Strings{"One"});
    EXPECT_TRUE(console.lines.empty());
}

// A failure is shown only when it differs from the last outcome. Read-only then locked both show,
// a repeat does not, and an ok in between makes the next locked show again.
TEST(PhraseList, aFailingStoreIsToldOncePerFailure) {
    using Outcome = std::optional<std::string>;
    const Outcome ok, readOnly("read-only"), locked("locked");
    struct Step {
        Outcome outcome;
        bool shown;
    } const steps[] = {
        {ok, false}, {readOnly, true}, {readOnly, false}, {locked, true}, {ok, false}, {locked, true}, {locked, false},
    };
    WriteFailureNotice notice;
    for (std::size_t i = 0; i < std::size(steps); ++i)
        EXPECT_EQ(notice.shouldShow(steps[i].outcome), steps[i].shown) << "step " << i;
}

}  // namespace
}  // namespace partsong
