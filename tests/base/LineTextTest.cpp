/*
 * Pins down lineText, the text form of values in diagnostic lines. Bools become words. Floats and
 * doubles get the shortest digits that read back exactly, with an exponent only at very small or
 * very large magnitudes. String arrays become bracketed, comma-separated lists of quoted,
 * backslash-escaped strings, and diagnosticLine joins items with single blanks. Tables fix the
 * exact outputs at the boundaries, and a randomised sweep checks that every finite value's text
 * parses back to the same value and still reads as floating point.
 */
#include "base/LineText.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace partsong {
namespace {

TEST(LineText, boolIsTrueOrFalse) {
    EXPECT_EQ(lineText(true), "true");
    EXPECT_EQ(lineText(false), "false");
}

struct FloatCase {
    float value;
    const char* text;
};

TEST(LineText, floatUsesShortestDigits_exponentOnlyAtTheExtremes) {
    // Whole numbers keep ".0" and negative zero keeps its sign. 16777218 is exact in a float yet
    // takes the exponent form, so the switch follows magnitude past 2^24, not whether the value is
    // exact.
    const FloatCase cases[] = {
        {0.13f, "0.13"},
        {1.0f, "1.0"},
        {0.0f, "0.0"},
        {-0.0f, "-0.0"},
        {-2.5f, "-2.5"},
        {100.0f, "100.0"},
        {1234.5f, "1234.5"},
        {0.1f, "0.1"},
        {0.0001f, "0.0001"},             // the smallest power of ten written out
        {1e-5f, "1e-05"},                // below it the exponent form
        {16777216.0f, "16777216.0"},     // 2^24: integers stay whole up to here
        {16777218.0f, "1.6777218e+07"},  // and beyond it take the exponent
        {3.4028235e38f, "3.4028235e+38"},
        {1.0e-45f, "1e-45"},  // the smallest subnormal
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
        {std::numeric_limits<float>::quiet_NaN(), "nan"},
    };
    for (const FloatCase& c : cases) EXPECT_EQ(lineText(c.value), c.text) << c.text;
}

struct DoubleCase {
    double value;
    const char* text;
};

TEST(LineText, doubleUsesShortestDigits_exponentOnlyAtTheExtremes) {
    // The widened 0.13f shows that a double is written with all the digits it needs, not the
    // digits of the float it came from.
    const DoubleCase cases[] = {
        {static_cast<double>(0.13f), "0.12999999523162842"},  // the tempo as the sound pool sees it
        {0.13, "0.13"},
        {1.0, "1.0"},
        {0.1 + 0.2, "0.30000000000000004"},
        {123456789.125, "123456789.125"},
        {1e15, "1000000000000000.0"},
        {9007199254740992.0, "9007199254740992.0"},  // 2^53, the last whole one
        {1e16, "1e+16"},
        {1e100, "1e+100"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {1e-5, "1e-05"},
        {-1.5e-7, "-1.5e-07"},
        {5e-324, "5e-324"},
        {-0.0, "-0.0"},
    };
    for (const DoubleCase& c : cases) EXPECT_EQ(lineText(c.value), c.text) << c.text;
}

// Whatever the value, the text must read back as exactly that value and be
// recognisably floating point: a digit after the point, or an exponent.
TEST(LineText, everyFiniteValueReadsBackExactly) {
    // A fixed seed keeps the 20000 cases the same on every run.
    std::mt19937_64 random(20240613);
    for (int i = 0; i < 20000; ++i) {
        // The same random bits serve as a double and, through their low 32 bits, as a float, so
        // both sweep every kind of bit pattern, subnormals included. NaN and infinity are left out
        // by the isfinite checks.
        const auto bits = random();
        const double d = std::bit_cast<double>(bits);
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        if (std::isfinite(d)) {
            const std::string text = lineText(d);
            EXPECT_EQ(std::strtod(text.c_str(), nullptr), d) << text;
            // The text needs an exponent or a point with something after it. With no point, find
            // returns npos, which is never less than size minus one.
            EXPECT_TRUE(text.find('e') != std::string::npos || text.find('.') < text.size() - 1) << text;
        }
        if (std::isfinite(f)) {
            const std::string text = lineText(f);
            EXPECT_EQ(std::strtof(text.c_str(), nullptr), f) << text;
            EXPECT_TRUE(text.find('e') != std::string::npos || text.find('.') < text.size() - 1) << text;
        }
    }
}

TEST(LineText, stringArrayIsQuotedAndCommaSeparated) {
    // An empty array gives just the brackets, and an empty string still shows its quotes.
    EXPECT_EQ(lineText(std::vector<std::string>{}), "[]");
    EXPECT_EQ(lineText(std::vector<std::string>{"Noun"}), "[\"Noun\"]");
    EXPECT_EQ(lineText(std::vector<std::string>{"Noun", "Whitespace", "Noun"}), "[\"Noun\", \"Whitespace\", \"Noun\"]");
    EXPECT_EQ(lineText(std::vector<std::string>{""}), "[\"\"]");
}

TEST(LineText, stringInAnArrayTakesBackslashEscapes) {
    const std::pair<std::string, std::string> cases[] = {
        {"say \"hi\"", R"("say \"hi\"")"}, {"back\\slash", R"("back\\slash")"},          {"don't", R"("don\'t")"},
        {"a\nb\tc\rd", R"("a\nb\tc\rd")"}, {std::string("nul\0", 4), R"("nul\0")"},      {"\x1b[0m", R"("\u{1B}[0m")"},
        {"\x7f", R"("\u{7F}")"},           {"caf\u00e9 \u266a", "\"caf\u00e9 \u266a\""},  // printable beyond ASCII
                                                                                          // stays as it is
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(quotedLineText(text), expected);
    // The same escapes apply to each string inside an array.
    EXPECT_EQ(lineText(std::vector<std::string>{"a\"b", "c"}), R"(["a\"b", "c"])");
}

TEST(DiagnosticLine, joinsItemsWithOneBlankInTheirLineForms) {
    // A lone string is written as it is, unquoted, while strings inside a vector are quoted. The
    // float 0.13f keeps its short float form, not its widened double digits.
    EXPECT_EQ(diagnosticLine("start making melody"), "start making melody");
    EXPECT_EQ(diagnosticLine("App run count is :", std::int64_t{6}), "App run count is : 6");
    EXPECT_EQ(diagnosticLine("Slider value changed", 0.13f), "Slider value changed 0.13");
    EXPECT_EQ(diagnosticLine("recording", false, -3), "recording false -3");
    EXPECT_EQ(diagnosticLine(std::string("melody"), std::vector<std::string>{"Verb"}), "melody [\"Verb\"]");
}

}  // namespace
}  // namespace partsong
