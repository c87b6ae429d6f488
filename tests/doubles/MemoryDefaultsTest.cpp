/*
 * Exercises MemoryDefaults, a key-value store whose DefaultsValue holds nothing, a bool, a 64-bit
 * integer, a double, a string or a string list. The tests check how boolForKey reads each of
 * these, that values keep their type, and how missing, empty and cleared keys read back. They also
 * check that synchronizedValues only reflects changes made before synchronize.
 */
#include "doubles/MemoryDefaults.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace partsong {
namespace {

using Strings = std::vector<std::string>;

TEST(MemoryDefaults, readsBooleansByTheStoresRules) {
    struct Case {
        DefaultsValue stored;
        bool reads;
    };
    // Numbers read true when they are nonzero; strings read true only in the forms listed, so
    // "truer" and "2" are false, and a list holding "true" is false too.
    const Case cases[] = {
        {std::monostate{}, false},
        {true, true},
        {false, false},
        {std::int64_t{0}, false},
        {std::int64_t{-3}, true},
        {0.0, false},
        {0.5, true},
        {std::string("true"), true},
        {std::string("YES"), true},
        {std::string("1"), true},
        {std::string("no"), false},
        {std::string("2"), false},
        {std::string("truer"), false},
        {std::string(), false},
        {Strings{"true"}, false},
    };
    for (const Case& c : cases) {
        // A fresh store for each case, so no earlier key affects the read.
        MemoryDefaults defaults;
        defaults.setValue(c.stored, "key");
        // The alternative's index says which kind of stored value failed.
        EXPECT_EQ(defaults.boolForKey("key"), c.reads) << "stored alternative " << c.stored.index();
    }
}

// A count written as a string stays a string: the reader decides that it
// is no count.
TEST(MemoryDefaults, keepsEveryValueWithItsType) {
    MemoryDefaults defaults;
    defaults.setInteger(4, "count");
    defaults.setValue(std::string("4"), "text");
    defaults.setString("distinct", "name");
    defaults.setBool(true, "flag");
    defaults.setObject({"one", "two"}, "list");

    EXPECT_EQ(defaults.valueForKey("count"), DefaultsValue{std::int64_t{4}});
    EXPECT_EQ(defaults.valueForKey("text"), DefaultsValue{std::string("4")});
    EXPECT_EQ(defaults.valueForKey("name"), DefaultsValue{std::string("distinct")});
    EXPECT_EQ(defaults.valueForKey("flag"), DefaultsValue{true});
    EXPECT_EQ(defaults.valueForKey("absent"), DefaultsValue{});

    EXPECT_EQ(defaults.stringArrayForKey("list"), (Strings{"one", "two"}));
    // A string or a missing key gives nullopt, while a stored empty list gives an empty vector, so
    // the two stay apart.
    EXPECT_EQ(defaults.stringArrayForKey("text"), std::nullopt);
    EXPECT_EQ(defaults.stringArrayForKey("absent"), std::nullopt);
    defaults.setObject({}, "empty");
    EXPECT_EQ(defaults.stringArrayForKey("empty"), Strings{});

    // Storing monostate makes a key read back as missing, just as removeObjectForKey does.
    defaults.setValue(std::monostate{}, "count");
    defaults.removeObjectForKey("flag");
    EXPECT_EQ(defaults.valueForKey("count"), DefaultsValue{});
    EXPECT_FALSE(defaults.boolForKey("flag"));
}

// Only what was synchronized would survive a restart.
TEST(MemoryDefaults, synchronizeTakesWhatWouldBeOnDisk) {
    // Values passed to the constructor count as already synchronized.
    MemoryDefaults defaults({{"hasUsedAppBefore", true}});
    EXPECT_EQ(defaults.synchronizedValues(), defaults.values());

    defaults.setInteger(1, "appOpenCount");
    // A set value stays out of the snapshot until synchronize succeeds.
    EXPECT_FALSE(defaults.synchronizedValues().contains("appOpenCount"));
    EXPECT_TRUE(defaults.synchronize());
    EXPECT_EQ(defaults.synchronizedValues().at("appOpenCount"), DefaultsValue{std::int64_t{1}});
}

}  // namespace
}  // namespace partsong
