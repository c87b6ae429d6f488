/*
 * Tests tokenize, which splits UTF-8 text into tokens that carry a kind and a half-open byte
 * range, and can also report where it cut chunks longer than kChunkUnits. The split tests compare
 * only visible tokens, meaning everything except whitespace and line breaks, against expected word
 * lists. The kind and offset tests check every token. tilingFault confirms that tokens cover the
 * text with no gap, overlap or empty token. The robustness tests feed in empty, huge, repetitive,
 * invalid and random byte strings. The PrintTo overloads make gtest failure messages show tokens
 * as kind plus byte range.
 */
#include "language/Tokenizer.h"

#include <unicode/utf8.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace partsong {

// Readable failures: "Word[6,8)".
void PrintTo(TokenKind kind, std::ostream* os) {
    // Indexed by the enumerator's integer value, so this list has to keep TokenKind's order and
    // one name per kind.
    static const char* const names[] = {"Word", "Symbol", "Whitespace", "LineBreak", "Other"};
    *os << names[static_cast<int>(kind)];
}

// gtest finds these overloads by argument-dependent lookup in partsong, which does not search the
// anonymous namespace, so they have to stay outside it.
void PrintTo(const Token& token, std::ostream* os) {
    PrintTo(token.kind, os);
    *os << '[' << token.start << ',' << token.end << ')';
}

namespace {

struct SplitCase {
    std::string_view text;
    std::vector<std::string> expected;  // tokens other than whitespace and line breaks
};

// Drops whitespace and line breaks but keeps Symbol and Other tokens, so the split cases below
// also list invalid bytes and control characters as tokens.
std::vector<std::string> visibleTokens(std::string_view text) {
    std::vector<std::string> out;
    for (const Token& token : tokenize(text))
        if (token.kind != TokenKind::Whitespace && token.kind != TokenKind::LineBreak)
            out.emplace_back(token.textIn(text));
    return out;
}

void expectSplits(const std::vector<SplitCase>& cases) {
    for (const SplitCase& c : cases) {
        // Labels any failure with the input text, because one EXPECT_EQ line serves every case.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(visibleTokens(c.text), c.expected);
    }
}

// Returns what is wrong with how `tokens` cover `text`, or "" if they tile it.
std::string tilingFault(std::string_view text, const std::vector<Token>& tokens) {
    // pos is the byte where the next token must begin. For "ab c", tokens [0,2) and [3,4) report a
    // gap at byte 2, and [0,2) alone reports that the text is not covered past byte 2. An empty
    // token list passes only for empty text.
    std::size_t pos = 0;
    for (const Token& token : tokens) {
        if (token.start != pos) return "gap or overlap at byte " + std::to_string(pos);
        if (token.end <= token.start) return "empty token at byte " + std::to_string(pos);
        pos = token.end;
    }
    return pos == text.size() ? "" : "text not covered past byte " + std::to_string(pos);
}

bool isValidUtf8(std::string_view s) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(s.data());
    for (std::size_t i = 0; i < s.size();) {
        UChar32 c = 0;
        // ICU's U8_NEXT advances i past one code point and sets c negative for an ill-formed or
        // truncated sequence, so any bad sequence returns false; an empty string passes.
        U8_NEXT(bytes, i, s.size(), c);
        if (c < 0) return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Word conventions of UD English

TEST(Tokenizer, tokenize_splitsNegativeContraction) {
    // The split falls before "n't", so the stem keeps its letters as written ("ca", "wo") and its
    // case ("DID", "N'T"); a typographic apostrophe is treated like the ASCII one.
    expectSplits({
        {"I don't know", {"I", "do", "n't", "know"}},
        {"can't", {"ca", "n't"}},
        {"won't", {"wo", "n't"}},
        {"ain't", {"ai", "n't"}},
        {"DIDN'T", {"DID", "N'T"}},
        {"don\u2019t", {"do", "n\u2019t"}},
        {"shouldn't've", {"should", "n't", "'ve"}},
    });
}

// A bare apostrophe after a plural s becomes a token of its own, and a clitic set apart by a space
// still comes out as "'s".
TEST(Tokenizer, tokenize_splitsCliticsAndPossessives) {
    expectSplits({
        {"I'm you're we've they'll I'd", {"I", "'m", "you", "'re", "we", "'ve", "they", "'ll", "I", "'d"}},
        {"it\u2019s", {"it", "\u2019s"}},
        {"IT'S", {"IT", "'S"}},
        {"John's dog", {"John", "'s", "dog"}},
        {"mama`s", {"mama", "`s"}},
        {"the students' essays", {"the", "students", "'", "essays"}},
        {"John 's", {"John", "'s"}},
        // An apostrophe inside a name, or after digits, is not a clitic.
        {"O'Neil Shi'ite", {"O'Neil", "Shi'ite"}},
        {"the 60's", {"the", "60's"}},
        {"'72", {"'72"}},
    });
}

TEST(Tokenizer, tokenize_splitsContractionsWrittenWithoutApostrophe) {
    expectSplits({
        {"cannot", {"can", "not"}},
        {"dont", {"do", "nt"}},
        {"Cant", {"Ca", "nt"}},
        {"im ok", {"i", "m", "ok"}},
        {"gonna wanna gotta", {"gon", "na", "wan", "na", "got", "ta"}},
        {"dunno", {"du", "n", "no"}},
        {"I'ma", {"I", "'m", "a"}},
        // Ambiguous with real words: left alone.
        {"its well were", {"its", "well", "were"}},
    });
}

// Words of plain ASCII letters take a shorter way through the tokenizer;
// whatever ends them, they must split as other words do.
TEST(Tokenizer, tokenize_splitsPlainWordsAlikeWhateverEndsThem) {
    using namespace std::literals;
    // Each separator that is not whitespace or a line break comes out as a visible token of its
    // own: NUL, \x01, \x7f and the lone bytes \xff and \xc3. The sv and s literals keep the
    // embedded NUL, which a plain char literal would cut off. "IM" splits like "im", keeping its
    // case.
    expectSplits({
        {"dont\tgonna\vim\fwanna\rcannot\r\ngotta",
         {"do", "nt", "gon", "na", "i", "m", "wan", "na", "can", "not", "got", "ta"}},
        {"dunno\0Cant\x01IM\x7fsorta"sv, {"du", "n", "no", "\0"s, "Ca", "nt", "\x01", "I", "M", "\x7f", "sort", "a"}},
        {"dont\xff"
         "cannot\xc3",
         {"do", "nt", "\xff", "can", "not", "\xc3"}},
        {"dont\u00A0WANNA\u2028gonna\u200Bim\u3000outta",
         {"do", "nt", "WAN", "NA", "gon", "na", "i", "m", "out", "ta"}},
        // A mark or format character after the letters makes the word more than letters.
        {"dont\u0301 gonna\u200D im\u00AD cannot\uFE0F", {"dont\u0301", "gonna\u200D", "im\u00AD", "cannot\uFE0F"}},
    });
}

// The hyphen stays inside a word only after certain short prefixes, and in "pro-same-gender" only
// the first hyphen is kept. Digit groups shaped like phone numbers stay whole, while numeric
// ranges, including times, are split around the dash.
TEST(Tokenizer, tokenize_splitsHyphensExceptAfterPrefixes) {
    expectSplits({
        {"Al-Zaman", {"Al", "-", "Zaman"}},
        {"a well-known fact", {"a", "well", "-", "known", "fact"}},
        {"e-mail non-stop re-enter", {"e-mail", "non-stop", "re-enter"}},
        {"pro-same-gender", {"pro-same", "-", "gender"}},
        {"Hizb-e-Islami", {"Hizb", "-", "e", "-", "Islami"}},
        {"career-wise", {"career-wise"}},
        {"5-10 1998-2000", {"5", "-", "10", "1998", "-", "2000"}},
        {"call 713-646-3393 or 646-8420", {"call", "713-646-3393", "or", "646-8420"}},
        {"1-800-991-9019", {"1-800-991-9019"}},
        {"5-10pm", {"5", "-", "10", "pm"}},
        {"5:00-6:30", {"5:00", "-", "6:30"}},
    });
}

// Currency and percent signs and unit letters after a number are split off, while ordinals,
// decades and "mp3" stay whole; "1/2" is split but dates are not, and "12345,678" is not read as a
// grouped number.
TEST(Tokenizer, tokenize_keepsNumbersDatesAndTimesWhole) {
    expectSplits({
        {"3.14 1,000,000 10:30", {"3.14", "1,000,000", "10:30"}},
        {"on 12/25/2007 or 5/18", {"on", "12/25/2007", "or", "5/18"}},
        {"$5 5% $1,200.50", {"$", "5", "5", "%", "$", "1,200.50"}},
        {"1/2 19/20", {"1", "/", "2", "19", "/", "20"}},
        {"2pm 7:30PM 80k", {"2", "pm", "7:30", "PM", "80", "k"}},
        {"2nd 1990s mp3", {"2nd", "1990s", "mp3"}},
        {".5 +44 12345,678", {".5", "+44", "12345", ",", "678"}},
        {"(713/853-5984)", {"(", "713/853-5984", ")"}},
        {"US$4.5", {"US$", "4.5"}},
    });
}

// Sentence punctuation after a URL or address is left outside it, and a bracket pair inside a URL
// stays in it, while the enclosing bracket is split off.
TEST(Tokenizer, tokenize_keepsUrlsAndEmailAddressesWhole) {
    expectSplits({
        {"see http://example.com/a-b_c?d=1&e=f.", {"see", "http://example.com/a-b_c?d=1&e=f", "."}},
        {"(www.juancole.com)", {"(", "www.juancole.com", ")"}},
        {"(http://en.wikipedia.org/wiki/Foo_(bar))", {"(", "http://en.wikipedia.org/wiki/Foo_(bar)", ")"}},
        {"below:<http://x.org/y.pdf>", {"below", ":", "<", "http://x.org/y.pdf", ">"}},
        {"<Ted.Bockius@ivita.com>", {"<", "Ted.Bockius@ivita.com", ">"}},
        {"mail kenneth.lay@enron.com.", {"mail", "kenneth.lay@enron.com", "."}},
        {"<mailto:amy@compaq.com>", {"<", "mailto:amy@compaq.com", ">"}},
        {"Compaq.com", {"Compaq.com"}},
        {"see WWW.ENRON.COM/A-B today", {"see", "WWW.ENRON.COM/A-B", "today"}},
        // No domain, no address.
        {"@2.975", {"@", "2.975"}},
    });
}

// The period stays on an abbreviation unless the abbreviation ends the text or is followed only by
// a quote; then the sentence gets the period. A following "?", "." or "..." lets it keep the
// period, except "etc...", where the dots remain one run.
TEST(Tokenizer, tokenize_keepsAbbreviationPeriods) {
    expectSplits({
        {"Mr. Smith met Dr. Jones.", {"Mr.", "Smith", "met", "Dr.", "Jones", "."}},
        {"U.S. troops, e.g. these", {"U.S.", "troops", ",", "e.g.", "these"}},
        {"at 5 p.m. today", {"at", "5", "p.m.", "today"}},
        {"J. R. Smith", {"J.", "R.", "Smith"}},
        {"apples, pears etc. are", {"apples", ",", "pears", "etc.", "are"}},
        {"No. 5 but say no.", {"No.", "5", "but", "say", "no", "."}},
        {"Sat. or we sat.", {"Sat.", "or", "we", "sat", "."}},
        {"Dr.Michael", {"Dr.", "Michael"}},
        // At the end of the text the sentence gets its own period.
        {"apples, pears etc.", {"apples", ",", "pears", "etc", "."}},
        {"back in the U.S.", {"back", "in", "the", "U.S", "."}},
        {"to the U.S.\"", {"to", "the", "U.S", ".", "\""}},
        // Unless other sentence punctuation follows.
        {"on T.V.?", {"on", "T.V.", "?"}},
        {"Enron Inc..", {"Enron", "Inc.", "."}},
        {"etc...", {"etc", "..."}},
    });
}

TEST(Tokenizer, tokenize_keepsFileNamesAndDottedNamesWhole) {
    expectSplits({
        {"enrongss.xls alt.animals.cat", {"enrongss.xls", "alt.animals.cat"}},
        {"(draft).doc", {"(", "draft", ")", ".doc"}},
        {"02-05-02.doc", {"02-05-02.doc"}},
    });
}

// Runs of the same or mixed terminal punctuation stay together ("?!", "!!!"), and doubled quotes
// or angle brackets are one token; "AT&T" keeps its ampersand only when there are no spaces around
// it.
TEST(Tokenizer, tokenize_groupsPunctuationRuns) {
    expectSplits({
        {"wait... what?!", {"wait", "...", "what", "?!"}},
        {"no!!! really...?", {"no", "!!!", "really", "...", "?"}},
        {"so -- yes --- no", {"so", "--", "yes", "---", "no"}},
        {"(\"quoted\")", {"(", "\"", "quoted", "\"", ")"}},
        {"''quoted''", {"''", "quoted", "''"}},
        {"and/or", {"and", "/", "or"}},
        {"b/c f/b/o", {"b/c", "f", "/", "b", "/", "o"}},
        {"AT&T and B & W", {"AT&T", "and", "B", "&", "W"}},
        {"<<ld2d>>", {"<<", "ld2d", ">>"}},
    });
}

// An emoticon stays one token even when glued to a word or followed by a period, but a colon
// followed by a bracket and then letters is punctuation.
TEST(Tokenizer, tokenize_keepsEmoticonsWhole) {
    expectSplits({
        {":) :( :-) ;) :D :P", {":)", ":(", ":-)", ";)", ":D", ":P"}},
        {"thanks:)", {"thanks", ":)"}},
        {":).", {":)", "."}},
        {"(: <3 ^_^ >:(", {"(:", "<3", "^_^", ">:("}},
        // A colon before a word is punctuation, not eyes.
        {"note:(see", {"note", ":", "(", "see"}},
        {"Example:Dog", {"Example", ":", "Dog"}},
    });
}

// ---------------------------------------------------------------------------
// Token kinds

struct KindCase {
    std::string_view text;
    std::vector<TokenKind> kinds;
};

TEST(Tokenizer, tokenize_assignsKindsToEveryPartOfTheText) {
    using K = TokenKind;
    // A run of invalid bytes becomes one Other token, and "\r\r\n" yields "\r" then "\r\n". A zero
    // width space counts as whitespace, but a lone U+FEFF is Other.
    const std::vector<KindCase> cases = {
        {"a 1 .", {K::Word, K::Whitespace, K::Word, K::Whitespace, K::Symbol}},
        {"x  \t\u00A0\u3000y", {K::Word, K::Whitespace, K::Word}},
        {"a\r\nb", {K::Word, K::LineBreak, K::Word}},
        {"\n\n", {K::LineBreak, K::LineBreak}},
        {"\r\r\n", {K::LineBreak, K::LineBreak}},
        {"\v\f\u0085\u2028\u2029", {K::LineBreak, K::LineBreak, K::LineBreak, K::LineBreak, K::LineBreak}},
        {"$ % \U0001F600", {K::Symbol, K::Whitespace, K::Symbol, K::Whitespace, K::Symbol}},
        {std::string_view("a\0b", 3), {K::Word, K::Other, K::Word}},
        {"\x01\x02 x", {K::Other, K::Whitespace, K::Word}},
        {"a\xff\xfe\xfd"
         "b",
         {K::Word, K::Other, K::Word}},
        {"\xc3", {K::Other}},          // truncated sequence
        {"\xc0\xaf", {K::Other}},      // overlong encoding
        {"\xed\xa0\x80", {K::Other}},  // encoded surrogate
        {"\xe2\x82"
         " x",
         {K::Other, K::Whitespace, K::Word}},
        {"\u200B", {K::Whitespace}},  // a zero width space marks a word boundary
        {"\uFEFF", {K::Other}},       // an invisible format character alone
    };
    for (const KindCase& c : cases) {
        // PrintToString escapes the bytes, so traces for NUL and invalid input stay readable.
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        const std::vector<Token> tokens = tokenize(c.text);
        std::vector<TokenKind> kinds;
        for (const Token& t : tokens) kinds.push_back(t.kind);
        EXPECT_EQ(kinds, c.kinds);
        EXPECT_EQ(tilingFault(c.text, tokens), "");
    }
}

// Offsets count bytes: the accented e in "café" takes two, so "café" is [0,5) and "don't" starts
// at 6, splitting into do [6,8) and n't [8,11). The two invalid bytes form one Other token, and
// U+2028 spans [2,5).
TEST(Tokenizer, tokenize_reportsByteOffsets) {
    using K = TokenKind;
    const struct {
        std::string_view text;
        std::vector<Token> tokens;
    } cases[] = {
        {"caf\u00E9 don't", {{K::Word, 0, 5}, {K::Whitespace, 5, 6}, {K::Word, 6, 8}, {K::Word, 8, 11}}},
        {"a\r\r\n\nb",
         {{K::Word, 0, 1}, {K::LineBreak, 1, 2}, {K::LineBreak, 2, 4}, {K::LineBreak, 4, 5}, {K::Word, 5, 6}}},
        {"\xff\xfe\u2028 ", {{K::Other, 0, 2}, {K::LineBreak, 2, 5}, {K::Whitespace, 5, 6}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        EXPECT_EQ(tokenize(c.text), c.tokens);
    }
}

// ---------------------------------------------------------------------------
// Characters beyond ASCII

TEST(Tokenizer, tokenize_keepsCharacterSequencesWhole) {
    const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";
    const std::string thumbsUpMedium = "\U0001F44D\U0001F3FD";
    const std::string usFlag = "\U0001F1FA\U0001F1F8";
    const std::string ukFlag = "\U0001F1EC\U0001F1E7";
    const std::string englandFlag = "\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F";
    const std::string shalom = "\u05E9\u05DC\u05D5\u05DD";
    const std::string olam = "\u05E2\u05D5\u05DC\u05DD";
    const std::string marhaban = "\u0645\u0631\u062D\u0628\u0627";
    const std::string alam = "\u0639\u0627\u0644\u0645";
    const std::string arabicComma = "\u060C";
    const std::string joy = "\U0001F602";
    const std::string thumbsUp = "\U0001F44D";
    const std::string thumbsDown = "\U0001F44E";
    // Each text's expected tokens sit at the same index in expected, so the two arrays have to be
    // kept in step.
    const std::string texts[] = {
        "cafe\u0301 nai\u0308ve",  // decomposed accents
        "co\u00ADoperate",         // soft hyphen
        family + " " + thumbsUpMedium + "!",
        "\u2764\uFE0F 1\uFE0F\u20E3",  // variation selector, keycap
        usFlag + ukFlag + " " + englandFlag,
        "great\U0001F600",
        shalom + " " + olam,
        marhaban + arabicComma + " " + alam,
        "\u200F" + shalom,  // a leading right-to-left mark joins the word
        // A run of the same emoji is one token, like "!!!"; different emoji are not.
        joy + joy + joy + " " + thumbsUp + thumbsDown,
    };
    const std::vector<std::string> expected[] = {
        {"cafe\u0301", "nai\u0308ve"},
        {"co\u00ADoperate"},
        {family, thumbsUpMedium, "!"},
        {"\u2764\uFE0F", "1\uFE0F\u20E3"},
        {usFlag, ukFlag, englandFlag},
        {"great", "\U0001F600"},
        {shalom, olam},
        {marhaban, arabicComma, alam},
        {"\u200F" + shalom},
        {joy + joy + joy, thumbsUp, thumbsDown},
    };
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        SCOPED_TRACE(texts[i]);
        EXPECT_EQ(visibleTokens(texts[i]), expected[i]);
    }
}

TEST(Tokenizer, tokenize_givesMarksWithoutBaseTheirOwnToken) {
    // The two marks follow a space and have no base letter, so they form one Symbol token, and the
    // "b" after them is a separate word.
    const std::string_view text = "a \u0301\u0302b";
    const std::vector<Token> tokens = tokenize(text);
    ASSERT_EQ(tokens.size(), 4u);
    EXPECT_EQ(tokens[2].kind, TokenKind::Symbol);
    EXPECT_EQ(tokens[2].textIn(text), "\u0301\u0302");
    EXPECT_EQ(tokens[3].textIn(text), "b");
}

TEST(Tokenizer, tokenize_joinsTheCharacterAfterAZeroWidthJoiner) {
    // The character after a zero width joiner is kept in the same token even when it is
    // punctuation, and a joiner at either end of a word stays in it.
    expectSplits({
        {"a\u200D. b", {"a\u200D.", "b"}},
        {"\u2764\u200D\U0001F525", {"\u2764\u200D\U0001F525"}},
        {"x\u200D", {"x\u200D"}},
        {"\u200Dx", {"\u200Dx"}},
    });
}

// ---------------------------------------------------------------------------
// Robustness

TEST(Tokenizer, tokenize_handlesEmptyAndBlankText) {
    // Empty input gives no tokens, and a very long space run is still a single Whitespace token,
    // so no chunk cut applies to whitespace.
    EXPECT_TRUE(tokenize("").empty());
    const std::string spaces(100000, ' ');
    const std::vector<Token> tokens = tokenize(spaces);
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0], (Token{TokenKind::Whitespace, 0, spaces.size()}));
}

// A chunk without spaces longer than kChunkUnits characters is split as if it
// ended every kChunkUnits characters, and says where; so is one long word.
TEST(Tokenizer, tokenize_cutsChunksLongerThanItTakesAtOnce) {
    // The word has 2 * kChunkUnits + 5 one-byte characters, so it is cut after kChunkUnits and
    // after 2 * kChunkUnits bytes, leaving a final 5-byte word; cuts lists those two offsets.
    const std::string word(2 * kChunkUnits + 5, 'x');
    std::vector<std::size_t> cuts;
    std::vector<Token> tokens = tokenize(word, &cuts);
    EXPECT_EQ(tokens, (std::vector<Token>{{TokenKind::Word, 0, kChunkUnits},
                                          {TokenKind::Word, kChunkUnits, 2 * kChunkUnits},
                                          {TokenKind::Word, 2 * kChunkUnits, word.size()}}));
    EXPECT_EQ(cuts, (std::vector<std::size_t>{kChunkUnits, 2 * kChunkUnits}));

    // "a-a-...-a@b.com" would be one e-mail address; after the cut it is not,
    // and a combining mark at the cut stays with the letter before it.
    std::string dashes;
    while (dashes.size() < kChunkUnits - 2) dashes += "a-";  // as many characters
    const std::string text = dashes + "e\xCC\x81-" + "a@b.com";
    cuts.clear();
    tokens = tokenize(text, &cuts);
    EXPECT_EQ(cuts, (std::vector<std::size_t>{dashes.size() + 4}));
    EXPECT_EQ(tokens[tokens.size() - 3].textIn(text), "e\xCC\x81");
    EXPECT_EQ(tokens.back().textIn(text), "a@b.com");
    EXPECT_EQ(tilingFault(text, tokens), "");
    // Whitespace is one token however long.
    cuts.clear();
    // 3 * kChunkUnits spaces stay one token, and no cut is reported.
    EXPECT_EQ(tokenize(std::string(3 * kChunkUnits, ' '), &cuts).size(), 1u);
    EXPECT_TRUE(cuts.empty());
}

// Long inputs built to make a careless splitter re-scan what it has seen;
// they must come back quickly and still tile the text.
TEST(Tokenizer, tokenize_staysLinearOnRepetitiveText) {
    // Each pattern repeats to at least 300000 bytes. The test has no timer; a splitter that
    // re-scans earlier text would show up as a slow run, while the tiling check catches wrong
    // output.
    const std::vector<std::string> patterns = {
        "a",      "1/",    "1-",   "a-",      "e-",   "a@", "a@b.", "a.",     ".",      "'",    "!?",         "U.S.",
        "1,000,", "9/11/", "713/", "http://", "www.", ":)", "n't",  "\u200D", "\u0301", "\xff", "\U0001F1FA", "a/b/",
    };
    for (const std::string& pattern : patterns) {
        std::string text;
        while (text.size() < 300000) text += pattern;
        SCOPED_TRACE(pattern);
        EXPECT_EQ(tilingFault(text, tokenize(text)), "");
    }
}

// Random byte strings drawn from pieces that exercise every rule: the tokens
// must tile the text, whitespace runs must be maximal, and no token may cut
// a UTF-8 sequence in two.
TEST(Tokenizer, tokenize_tilesRandomText) {
    const std::vector<std::string> pieces = {
        "a",
        "Z",
        "7",
        " ",
        "  ",
        "\t",
        "\n",
        "\r",
        "\r\n",
        ".",
        ",",
        "-",
        "'",
        "\u2019",
        "/",
        ":",
        "@",
        "$",
        "%",
        "(",
        ")",
        "\"",
        "!",
        "?",
        "&",
        "_",
        "#",
        "+",
        "n't",
        "'s",
        "Mr",
        "www.",
        "http://",
        "e",
        "\u00E9",
        "\u0301",
        "\u200D",
        "\uFE0F",
        "\U0001F600",
        "\U0001F3FD",
        "\U0001F1FA",
        "\u05D0",
        "\u00A0",
        "\u2028",
        "\u200B",
        "\uFEFF",
        std::string(1, '\0'),
        "\x01",
        "\xff",
        "\xc3",
        "\xe2\x82",
        "\xf0\x9f",
        "\x80",
        "\xed\xa0\x80",
    };
    // The fixed seed makes the 4000 texts the same on every run, so a failure reproduces. Lengths
    // of 0 to 40 pieces include the empty text.
    std::mt19937 random(20240607);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::uniform_int_distribution<int> length(0, 40);
    for (int round = 0; round < 4000; ++round) {
        std::string text;
        for (int n = length(random); n > 0; --n) text += pieces[pick(random)];
        const std::vector<Token> tokens = tokenize(text);
        SCOPED_TRACE(testing::PrintToString(text));
        ASSERT_EQ(tilingFault(text, tokens), "");
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            const std::string_view piece = tokens[i].textIn(text);
            // Other tokens may hold invalid bytes, so only tokens of the other kinds must be valid
            // UTF-8; this catches a boundary that splits a multi-byte sequence.
            if (tokens[i].kind != TokenKind::Other) {
                ASSERT_TRUE(isValidUtf8(piece)) << "token " << i;
            }
            // A whitespace token never follows another whitespace token, which shows that
            // whitespace runs are maximal; a line break between them still separates two runs.
            if (i > 0 && tokens[i].kind == TokenKind::Whitespace) {
                ASSERT_NE(tokens[i - 1].kind, TokenKind::Whitespace) << "token " << i;
            }
        }
    }
}

}  // namespace
}  // namespace partsong
