/*
 * Checks that scan turns text into a melody, a list of class names with one entry per word and one
 * per U+0020 space, while punctuation gives no entry. It also writes a start line to the console,
 * then one "token: class" line per tagged token, and last the melody as a quoted list. Untrained
 * runs pin down the exact output. Shape runs accept whatever the shared model tags, using
 * placeholders. The last test needs the trained model and skips without it.
 */
#include "melody/Scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/LineText.h"
#include "doubles/NullConsole.h"
#include "language/LexicalClass.h"
#include "melody/WordClassTable.h"
#include "support/RecordingConsole.h"

namespace partsong {
namespace {

using test::RecordingConsole;

// Without a model every word tags "OtherWord": the lines are then known exactly.
std::vector<std::string> scanUntrained(std::optional<std::string_view> text, RecordingConsole& console) {
    return scan(text, nullptr, console);
}

TEST(Scan, writesStartLineOneLinePerTaggedTokenThenTheMelody) {
    RecordingConsole console;
    const auto melody = scanUntrained("Hello There", console);
    // The melody holds class names only; the token text reaches only the console.
    EXPECT_EQ(melody, (std::vector<std::string>{"OtherWord", "Whitespace", "OtherWord"}));
    EXPECT_EQ(console.lines, (std::vector<std::string>{
                                 "start making melody",
                                 "Hello: OtherWord",
                                 " : Whitespace",
                                 "There: OtherWord",
                                 R"(["OtherWord", "Whitespace", "OtherWord"])",
                             }));
}

TEST(Scan, writesTokenTextRawAndPunctuationNotAtAll) {
    RecordingConsole console;
    // The comma and full stop leave no line and no entry. The two-space token is logged once as "
    // : Whitespace" but gives two Whitespace entries, so the melody has six entries against five
    // token lines.
    scanUntrained("Hi,\tyou  there.", console);
    EXPECT_EQ(console.lines, (std::vector<std::string>{
                                 "start making melody",
                                 "Hi: OtherWord",
                                 "\t: Whitespace",
                                 "you: OtherWord",
                                 "  : Whitespace",
                                 "there: OtherWord",
                                 R"(["OtherWord", "Whitespace", "OtherWord", "Whitespace", "Whitespace", "OtherWord"])",
                             }));
}

// An absent text must behave exactly like "Hello There", in both the melody and every console
// line.
TEST(Scan, absentTextScansAsHelloThere) {
    RecordingConsole absent, spelledOut;
    EXPECT_EQ(scanUntrained(std::nullopt, absent), scanUntrained("Hello There", spelledOut));
    EXPECT_EQ(absent.lines, spelledOut.lines);
    // Index 0 is the start line and index 2 the space, so the two words sit at 1 and 3.
    EXPECT_EQ(absent.lines.at(1), "Hello: OtherWord");
    EXPECT_EQ(absent.lines.at(3), "There: OtherWord");
}

// With no tokens the console still gets the start line, then "[]" for the empty melody.
TEST(Scan, emptyTextGivesAnEmptyMelodyAndAnEmptyList) {
    RecordingConsole console;
    EXPECT_TRUE(scanUntrained("", console).empty());
    EXPECT_EQ(console.lines, (std::vector<std::string>{"start making melody", "[]"}));
}

// Expected melodies, with placeholders for what depends on the model:
// kWord is any class of a word, kAnyTag any tag at all.
constexpr const char* kWord = "<word>";
constexpr const char* kAnyTag = "<any>";
constexpr const char* kSpace = "Whitespace";

struct ShapeCase {
    const char* name;
    std::string text;
    std::vector<std::string> shape;
};

// kAnyTag takes any non-empty entry. kWord takes a class the colour table knows that is neither
// whitespace nor punctuation. Anything else must match exactly.
bool fits(const std::string& entry, const std::string& expected) {
    if (expected == kAnyTag) return !entry.empty();
    if (expected == kWord)
        return WordClassTable{}.lookup(entry) && entry != lexical::kWhitespace && !isPunctuationClass(entry);
    return entry == expected;
}

// Runs with whatever model the process has, trained or not.
TEST(Scan, givesOneEntryPerWordAndOnePerSpace) {
    // The space cases follow notesIn: " \t " yields two Whitespace entries, one per U+0020, and
    // the tab adds none. " \n " yields space, any tag, space, with the line break keeping its own
    // entry. Text made only of punctuation gives an empty melody.
    const ShapeCase cases[] = {
        {"one space", "Hello There", {kWord, kSpace, kWord}},
        {"three spaces", "Hello   There", {kWord, kSpace, kSpace, kSpace, kWord}},
        {"full stop", "Hello.", {kWord}},
        {"only spaces", "   ", {kSpace, kSpace, kSpace}},
        {"only punctuation", "...!?", {}},
        {"comma then space", "Hello, world!", {kWord, kSpace, kWord}},
        {"quotes and brackets", "\"Hi\" (there)", {kWord, kSpace, kWord}},
        {"tab", "Hello\tThere", {kWord, kAnyTag, kWord}},
        {"line break", "Hello\nThere", {kWord, kAnyTag, kWord}},
        {"CRLF is one line break", "Hello\r\nThere", {kWord, kAnyTag, kWord}},
        {"space tab space", "Hello \t There", {kWord, kSpace, kSpace, kWord}},
        {"space, line break, space", "Hello \n There", {kWord, kSpace, kAnyTag, kSpace, kWord}},
        {"right-to-left words", "\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD", {kWord, kSpace, kWord}},
    };
    for (const ShapeCase& c : cases) {
        NullConsole quiet;
        const auto melody = scan(c.text, sharedTaggerModel(), quiet);
        // The size is asserted first so the entry loop never reads past the expected shape.
        ASSERT_EQ(melody.size(), c.shape.size()) << c.name << ": " << lineText(melody);
        for (std::size_t i = 0; i < melody.size(); ++i)
            EXPECT_TRUE(fits(melody[i], c.shape[i])) << c.name << " entry " << i << ": " << melody[i];
    }
}

TEST(Scan, countsOnlyU0020Spaces) {
    const std::pair<std::string, std::size_t> cases[] = {
        {"word", 1}, {" ", 1},      {"   ", 3},           {"\t", 1},     {"\n", 1},   {" \t ", 2},
        {"\t\t", 1}, {"\u00A0", 1}, {"\u00A0 \u00A0", 1}, {"\u3000", 1}, {"\r\n", 1},
    };
    for (const auto& [token, notes] : cases) EXPECT_EQ(notesIn(token), notes) << quotedLineText(token);
}

TEST(Scan, handlesHundredThousandSpacesOneEntryEach) {
    NullConsole quiet;
    const auto melody = scan("a" + std::string(100000, ' ') + "b", sharedTaggerModel(), quiet);
    // One entry per space plus one for each of the two letters: 100000 + 2.
    ASSERT_EQ(melody.size(), 100002u);
    EXPECT_EQ(std::count(melody.begin(), melody.end(), "Whitespace"), 100000);
}

// Bytes that are not text must still scan to a melody of names, whatever the
// segmentation makes of them.
TEST(Scan, survivesTextThatIsNotCleanUtf8) {
    // NUL bytes, truncated or invalid sequences, an encoded surrogate, combining marks and a
    // joined emoji sequence.
    const std::string cases[] = {
        std::string("a\0b", 3),
        "\xff\xfe",
        "caf\xe2\x82",
        "e\u0301t\u00e9",
        "\U0001F469\u200D\U0001F469\u200D\U0001F467 family",
        "\xed\xa0\x80 surrogate",
        std::string(1, '\0'),
    };
    for (const std::string& text : cases) {
        RecordingConsole console;
        const auto melody = scan(text, sharedTaggerModel(), console);
        for (const std::string& entry : melody) {
            EXPECT_FALSE(entry.empty());
            EXPECT_FALSE(isPunctuationClass(entry)) << entry;
        }
        // Even for these inputs the console opens with the start line and closes with the melody
        // as lineText prints it.
        EXPECT_EQ(console.lines.front(), "start making melody");
        EXPECT_EQ(console.lines.back(), lineText(melody));
    }
}

// Needs the trained model: skipped until it ships. The classes are what a good
// English tagger gives these sentences.
TEST(Scan, withTrainedModel_tagsCommonSentencesAsEnglish) {
    // When sharedTaggerModel gives no model, the test skips rather than fails.
    if (!sharedTaggerModel()) GTEST_SKIP() << "no trained tagger model";
    struct Case {
        std::string text;
        std::vector<std::string> melody;
    };
    // Sentence punctuation drops out of each melody, so "mat." ends on Noun, and the digit 3 tags
    // as Number.
    const Case cases[] = {
        {"The cat sat on the mat.",
         {"Determiner", kSpace, "Noun", kSpace, "Verb", kSpace, "Preposition", kSpace, "Determiner", kSpace, "Noun"}},
        {"I have 3 red apples and she has none",
         {"Pronoun", kSpace, "Verb", kSpace, "Number", kSpace, "Adjective", kSpace, "Noun", kSpace, "Conjunction",
          kSpace, "Pronoun", kSpace, "Verb", kSpace, "Pronoun"}},
        {"Oh, you sing very well!",
         {"Interjection", kSpace, "Pronoun", kSpace, "Verb", kSpace, "Adverb", kSpace, "Adverb"}},
    };
    for (const Case& c : cases) {
        NullConsole quiet;
        EXPECT_EQ(scan(c.text, sharedTaggerModel(), quiet), c.melody) << c.text;
    }
    RecordingConsole console;
    const auto hello = scan(std::nullopt, sharedTaggerModel(), console);
    ASSERT_EQ(hello.size(), 3u);
    EXPECT_EQ(hello[0], "Interjection");
    // Both readings of "There" are accepted.
    EXPECT_TRUE(hello[2] == "Pronoun" || hello[2] == "Adverb") << hello[2];
    EXPECT_EQ(console.lines.at(1), "Hello: Interjection");
}

}  // namespace
}  // namespace partsong
