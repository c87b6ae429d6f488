/*
 * Checks the settings file reader and writer. parseSettingsJson accepts one JSON object, or an
 * empty file, and types each member by how it is spelled. Integers become qint64, and fractions,
 * exponents or out-of-range integers become double. Strings become QString, string arrays become
 * QStringList, and anything else is kept as RawJson text. settingsJson writes a map that reads
 * back with the same keys, types and values.
 */
#include "platform/qt/JsonSettingsFormat.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <limits>

namespace partsong {
namespace {

// Wraps JSON text as RawJson, the form that unparsed members take in the map.
QVariant raw(const char* text) { return QVariant::fromValue(RawJson{text}); }

struct TypedCase {
    const char* json;  // the value as it is spelled in the file
    QVariant expected;
};

TEST(JsonSettingsFormat, typesEachMemberByItsSpelling) {
    // A value past qint64 still reads as a number, now a double, while a quoted number stays text.
    // Mixed arrays and null are kept as raw text.
    const TypedCase cases[] = {
        {"true", true},
        {"false", false},
        {"5", QVariant::fromValue<qint64>(5)},
        {"-12", QVariant::fromValue<qint64>(-12)},
        {"9007199254740993", QVariant::fromValue<qint64>(9007199254740993LL)},  // beyond a double's integers
        {"-9223372036854775808", QVariant::fromValue<qint64>(std::numeric_limits<qint64>::min())},
        {"9223372036854775808", 9223372036854775808.0},  // past qint64: still a number
        {"5.0", 5.0},                                    // Qt alone would read the integer 5
        {"5e0", 5.0},
        {"0.13", 0.13},
        {"-2.5E-3", -0.0025},
        {"\"5\"", QStringLiteral("5")},  // a count stored as text stays text
        {"\"caf\\u00e9 \\\"q\\\" \\n\"", QStringLiteral("caf\u00e9 \"q\" \n")},
        {"\"\"", QString()},
        {"[\"a\", \"b,}\"]", QStringList{"a", "b,}"}},
        {"[]", QStringList{}},
        {"[\"a\", 1]", raw("[\"a\", 1]")},
        {"null", raw("null")},
        {"{\"x\": [1, {\"y\": \"}\"}]}", raw("{\"x\": [1, {\"y\": \"}\"}]}")},
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.json);
        // The key sits between two other members, the later one holding "}" inside a string, so a
        // splitter that stops at a brace inside a string would fail.
        const QByteArray file = QByteArray("{ \"before\": 1,\n \"key\" : ") + c.json + " ,\"after\":\"}\" }";
        const auto map = parseSettingsJson(file);
        ASSERT_TRUE(map.has_value());
        const QVariant value = map->value(QStringLiteral("key"));
        // The type is checked apart from the value, so 5.0 cannot pass as the integer 5.
        EXPECT_EQ(value.metaType(), c.expected.metaType()) << value.typeName();
        EXPECT_EQ(value, c.expected);
        // The members around it are split off correctly.
        EXPECT_EQ(map->value(QStringLiteral("before")), QVariant::fromValue<qint64>(1));
        EXPECT_EQ(map->value(QStringLiteral("after")), QStringLiteral("}"));
        EXPECT_EQ(map->size(), 3);
    }
}

TEST(JsonSettingsFormat, writtenFileReadsBackWithEveryTypeAndRawTextKept) {
    SettingsMap map;
    map.insert(QStringLiteral("hasUsedAppBefore"), true);
    // 9007199254740993 has no exact double, so it only round-trips if it is kept as qint64.
    map.insert(QStringLiteral("appOpenCount"), QVariant::fromValue<qint64>(9007199254740993LL));
    map.insert(QStringLiteral("whole double"), 5.0);
    map.insert(QStringLiteral("tiny"), 1e-7);
    map.insert(QStringLiteral("huge"), 1e300);
    map.insert(QStringLiteral("count as text"), QStringLiteral("5"));
    map.insert(QStringLiteral("savedPhrases"),
               QStringList{"Hello There", "tab\there", "\u00e9\U0001F3B5", "\uFEFFmarked", "in\uFEFFside"});
    map.insert(QStringLiteral("\uFEFFmarked key"), QStringLiteral("\uFEFF"));
    map.insert(QStringLiteral("empty list"), QStringList{});
    map.insert(QStringLiteral("kept"), raw("{\"nested\": [1, null]}"));
    map.insert(QStringLiteral("k\"ey\\"), false);
    // U+FEFF opening a string, in a key, a text and a list.
    map.insert(QStringLiteral("\uFEFFkey"), QStringLiteral("\uFEFFtext"));
    map.insert(QStringLiteral("phrases"), QStringList{"\uFEFFHello", "There"});

    const QByteArray file = settingsJson(map);
    const auto back = parseSettingsJson(file);
    ASSERT_TRUE(back.has_value()) << file.constData();
    ASSERT_EQ(back->keys(), map.keys());
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        EXPECT_EQ(back->value(it.key()).metaType(), it.value().metaType());
        EXPECT_EQ(back->value(it.key()), it.value());
    }
    // A whole double is written with ".0" so it reads back as a double.
    EXPECT_TRUE(file.contains("\"whole double\": 5.0")) << file.constData();
}

// Truncated text, a missing value, trailing text, top levels other than an object, and binary
// bytes are all refused.
TEST(JsonSettingsFormat, anythingButOneObjectIsRefused) {
    const char* refused[] = {
        "{", "{\"a\": }", "{\"a\": 1} trailing", "[1, 2]", "\"text\"", "5", "null", "\x89PNG\r\n\x1a\n",
    };
    for (const char* bytes : refused) {
        SCOPED_TRACE(bytes);
        EXPECT_FALSE(parseSettingsJson(bytes).has_value());
    }
}

TEST(JsonSettingsFormat, emptyFileAndByteOrderMarkAreAccepted) {
    for (const char* bytes : {"", " \n\t"}) {
        const auto map = parseSettingsJson(bytes);
        ASSERT_TRUE(map.has_value());
        EXPECT_TRUE(map->isEmpty());
    }
    // A leading UTF-8 byte order mark is skipped before the object.
    const auto marked = parseSettingsJson("\xEF\xBB\xBF{\"a\": 2.0}");
    ASSERT_TRUE(marked.has_value());
    EXPECT_EQ(marked->value(QStringLiteral("a")), QVariant(2.0));
}

}  // namespace
}  // namespace partsong
