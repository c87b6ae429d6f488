/*
 * Checks Tagger by collecting, token by token, the text and the tag that enumerateTags reports, or
 * the tokens() list, and comparing them with expected splits and lexical classes. Each helper
 * calls setString before enumerating, because the callback cuts every token's text out of
 * tagger.string() by byte offsets. The tests cover punctuation omission, punctuation classes, line
 * breaks, stopping early, range limits, a tagger without a model, and whether the tokens cover
 * arbitrary byte strings from end to end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/Tagger.h"

namespace partsong {
namespace {

struct Seen {
    std::string text;
    std::string tag;  // "<none>" when absent
};

// The callback always returns true, so the enumeration runs to the end of range and the result
// lists every reported token in order.
std::vector<Seen> enumerate(const Tagger& tagger, unsigned options, TextRange range) {
    std::vector<Seen> seen;
    tagger.enumerateTags(range, TokenUnit::Word, options, [&](std::optional<std::string_view> tag, TextRange r) {
        // The token text is taken by offset and length; for "one two three" a range {4, 7} yields
        // "two".
        seen.push_back({tagger.string().substr(r.start, r.end - r.start), tag ? std::string(*tag) : "<none>"});
        return true;
    });
    return seen;
}

// The model defaults to the shared one; passing nullptr builds a Tagger with no model, which the
// OtherWord test relies on.
std::vector<Seen> enumerateAll(const std::string& text, unsigned options,
                               std::shared_ptr<const TaggerModel> model = sharedTaggerModel()) {
    Tagger tagger(std::move(model));
    tagger.setString(text);
    return enumerate(tagger, options, {0, tagger.string().size()});
}

std::vector<std::string> texts(const std::vector<Seen>& seen) {
    std::vector<std::string> out;
    for (const Seen& s : seen) out.push_back(s.text);
    return out;
}

TEST(Tagger, omitPunctuation_keepsWordsAndWhitespaceInOrder) {
    // Under OmitPunctuation, ",", "(", ")" and "!" disappear entirely while the whitespace around
    // them is still reported, so the double space remains one token.
    const auto seen = enumerateAll("Hi,  you (there)!", TaggerOptions::OmitPunctuation);
    EXPECT_EQ(texts(seen), (std::vector<std::string>{"Hi", "  ", "you", " ", "there"}));
    EXPECT_EQ(seen[1].tag, "Whitespace");
    EXPECT_EQ(seen[3].tag, "Whitespace");
}

TEST(Tagger, withoutOptions_punctuationHasItsOwnClasses) {
    const auto seen = enumerateAll("He said (\"no\") - then left...", 0);
    std::vector<std::pair<std::string, std::string>> punctuation;
    // Only tokens with no lowercase letter, no 'H' and no space pass this filter, so in this
    // sentence just the punctuation runs are kept; the 'H' is listed so that "He" is excluded.
    for (const Seen& s : seen)
        if (s.text.find_first_of("abcdefghijklmnopqrstuvwxyzH ") == std::string::npos)
            punctuation.emplace_back(s.text, s.tag);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"(", "OpenParenthesis"},  {"\"", "OpenQuote"}, {"\"", "CloseQuote"},
        {")", "CloseParenthesis"}, {"-", "Dash"},       {"...", "SentenceTerminator"},
    };
    EXPECT_EQ(punctuation, expected);
}

TEST(Tagger, lineBreaksAndTabs_areTokensOfTheirOwn) {
    const auto seen = enumerateAll("one\ttwo\nthree\r\nfour", TaggerOptions::OmitPunctuation);
    // The seven tokens are one, tab, two, "\n", three, "\r\n" and four; the tab counts as
    // whitespace, while both line endings are paragraph breaks and "\r\n" stays a single token.
    ASSERT_EQ(seen.size(), 7u);
    EXPECT_EQ(seen[1].tag, "Whitespace");
    EXPECT_EQ(seen[3].text, "\n");
    EXPECT_EQ(seen[3].tag, "ParagraphBreak");
    EXPECT_EQ(seen[5].text, "\r\n");
    EXPECT_EQ(seen[5].tag, "ParagraphBreak");
}

TEST(Tagger, blockReturningFalse_stopsTheEnumeration) {
    Tagger tagger;
    tagger.setString("one two three four");
    int calls = 0;
    // The callback returns true on calls 1 and 2 and false on call 3, so exactly three calls show
    // that enumeration stops right after the first false.
    tagger.enumerateTags({0, tagger.string().size()}, TokenUnit::Word, 0, [&](auto, TextRange) { return ++calls < 3; });
    EXPECT_EQ(calls, 3);
}

TEST(Tagger, range_limitsTheTokensReported) {
    Tagger tagger;
    tagger.setString("one two three");
    // Offsets 4 to 13 start at "two" in "one two three", so "one" and its space are not reported;
    // an empty range reports nothing.
    EXPECT_EQ(texts(enumerate(tagger, 0, {4, 13})), (std::vector<std::string>{"two", " ", "three"}));
    EXPECT_TRUE(enumerate(tagger, 0, {0, 0}).empty());
}

TEST(Tagger, withoutModel_everyWordIsOtherWord_andPunctuationIsStillOmitted) {
    const auto seen = enumerateAll("Dogs bark. Loudly!", TaggerOptions::OmitPunctuation, nullptr);
    EXPECT_EQ(texts(seen), (std::vector<std::string>{"Dogs", " ", "bark", " ", "Loudly"}));
    for (std::size_t i : {0u, 2u, 4u}) EXPECT_EQ(seen[i].tag, "OtherWord");
    EXPECT_EQ(seen[1].tag, "Whitespace");
}

TEST(Tagger, hostileInput_isTaggedWithoutCrashing) {
    const std::string cases[] = {
        std::string("bad \xff\xfe bytes"),
        std::string("nul\0inside", 10),
        "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB ok",
        "cafe\xCC\x81 au lait",
        "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D world",
        std::string(100000, ' '),
        "...!?",
        "",
    };
    for (const std::string& text : cases) {
        Tagger tagger;
        tagger.setString(text);
        std::size_t covered = 0;
        // covered holds the end of the previous token, so each token has to start exactly there
        // and the last has to end at the text's size; for the empty case the loop never runs and
        // covered stays 0.
        for (const TaggedToken& t : tagger.tokens()) {
            EXPECT_EQ(t.token.start, covered);
            EXPECT_FALSE(t.lexicalClass.empty());
            covered = t.token.end;
        }
        EXPECT_EQ(covered, text.size());
    }
}

}  // namespace
}  // namespace partsong
