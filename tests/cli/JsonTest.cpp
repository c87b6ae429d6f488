#include "cli/Json.h"

#include <gtest/gtest.h>

#include <string>

#include "cli/Utf8.h"

namespace partsong {
namespace {

std::string json(std::string_view bytes) {
    std::string out;
    appendJsonString(out, bytes);
    return out;
}

constexpr std::string_view kFffd = "\xEF\xBF\xBD";

TEST(JsonString, escapesQuotesBackslashesAndEveryControlCharacter) {
    const std::pair<std::string, std::string> cases[] = {
        {"Hello There", R"("Hello There")"},
        {"", R"("")"},
        {R"(say "hi")", R"("say \"hi\"")"},
        {R"(C:\path)", R"("C:\\path")"},
        {"a\nb\rc\td\be\ff", R"("a\nb\rc\td\be\ff")"},
        {std::string("nul\0end", 7), R"("nul\u0000end")"},
        {"\x01\x1f\x7f", "\"\\u0001\\u001f\x7f\""},  // DEL is legal in JSON strings
        {"/", R"("/")"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(json(input), expected);
}

TEST(JsonString, keepsWellFormedUtf8AsItIs) {
    for (std::string_view text : {"caf\u00e9", "\u05E9\u05DC\u05D5\u05DD", "e\u0301",
                                  "\U0001F469\u200D\U0001F469\u200D\U0001F467", "\u2028\u2029", "\U0010FFFF"})
        EXPECT_EQ(json(text), "\"" + std::string(text) + "\"");
}

// One U+FFFD per maximal ill-formed run, as Unicode recommends, so a broken
// character does not swallow the valid text after it.
TEST(JsonString, replacesEachIllFormedRunWithOneReplacementCharacter) {
    const std::string r(kFffd);
    const std::pair<std::string, std::string> cases[] = {
        {"\xff", r},
        {"a\x80z", "a" + r + "z"},
        {"\xe2\x82", r},                      // truncated at the end
        {"\xe2\x82z", r + "z"},               // truncated before a letter
        {"\xf0\x9f\x98", r},                  // truncated four-byte form
        {"\xc0\xaf", r + r},                  // overlong '/'
        {"\xe0\x80\xaf", r + r + r},          // overlong three-byte form
        {"\xed\xa0\x80", r + r + r},          // UTF-16 surrogate
        {"\xf4\x90\x80\x80", r + r + r + r},  // past U+10FFFF
        {"\xc2", r},
        {"\xc2\xc2\xa9", r + "\u00a9"},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(json(input), "\"" + expected + "\"");
        EXPECT_EQ(repairUtf8(input), expected);
    }
}

}  // namespace
}  // namespace partsong
