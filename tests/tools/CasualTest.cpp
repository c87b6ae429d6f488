/*
 * Tests the casual rewrites of parsed sentences against small hand-built sentences: lower-casing,
 * dropping final punctuation, cutting to a main clause, joining two clauses, and the filtered sets
 * of changes. word() and spaced() build words with byte offsets into the text. After each rewrite,
 * expectWordsInPlace checks that every word's byte range still spells its form.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Casual.h"

namespace partsong::test {
namespace {

// "Él dijo: «Hola.»" is not English, but its letters and marks take one to
// three bytes: what a changed sentence must keep straight.
ConlluWord word(std::string form, Upos upos, std::size_t begin, std::size_t head = 0, std::string deprel = "dep") {
    // Offsets are in bytes, so multi-byte letters and marks widen the range.
    const std::size_t end = begin + form.size();
    return {std::move(form), upos, begin, end, head, std::move(deprel)};
}

// Heads are 1-based word indices, with 0 for the root. Byte ranges: "Él" 0..3, "said" 4..8, "“"
// 9..12, "Go" 12..14, "." 14..15, "”" 15..18.
ConlluSentence quoted() {
    return {"Él said “Go.”",
            {word("Él", Upos::PRON, 0, 2, "nsubj"), word("said", Upos::VERB, 4, 0, "root"),
             word("“", Upos::PUNCT, 9, 4, "punct"), word("Go", Upos::VERB, 12, 2, "ccomp"),
             word(".", Upos::PUNCT, 14, 4, "punct"), word("”", Upos::PUNCT, 15, 4, "punct")}};
}

// Words with their heads and relations, one space apart.
struct Parsed {
    std::string form;
    Upos upos;
    std::size_t head;
    std::string deprel;
};
// Each word begins at the text's length before it is appended: {"Dogs", "bark"} gives 0..4 and
// 5..9.
ConlluSentence spaced(const std::vector<Parsed>& words) {
    ConlluSentence s;
    for (const Parsed& w : words) {
        if (!s.text.empty()) s.text += ' ';
        s.words.push_back(word(w.form, w.upos, s.text.size(), w.head, w.deprel));
        s.text += w.form;
    }
    return s;
}

// Each word's range must still spell its form in the changed text.
void expectWordsInPlace(const ConlluSentence& s) {
    for (const ConlluWord& w : s.words) {
        // Checked first, so a range past the end fails with the word's form instead of substr
        // clipping or throwing.
        ASSERT_LE(w.end, s.text.size()) << w.form;
        EXPECT_EQ(s.text.substr(w.begin, w.end - w.begin), w.form);
    }
}

TEST(Casual, lowerCase_lowersEveryLetter_andKeepsEachWordWhereItWas) {
    const ConlluSentence lower = casual::lowerCased(quoted());
    EXPECT_EQ(lower.text, "él said “go.”");
    expectWordsInPlace(lower);
    // A letter whose lower case is shorter in UTF-8 stays as written.
    const ConlluSentence dotted = casual::lowerCased({"İstanbul", {word("İstanbul", Upos::PROPN, 0)}});
    EXPECT_EQ(dotted.text, "İstanbul");
    expectWordsInPlace(dotted);
}

TEST(Casual, finalPunctuation_isDroppedWithTheTextAfterTheLastWord) {
    const ConlluSentence cut = casual::withoutFinalPunctuation(quoted());
    EXPECT_EQ(cut.text, "Él said “Go");
    ASSERT_EQ(cut.words.size(), 4u);
    EXPECT_EQ(cut.words.back().form, "Go");
    expectWordsInPlace(cut);
}

// The nine-word sentence is the long one, and "!!" is made only of punctuation.
TEST(Casual, changes_keepOnlyShortSentencesWhereAsked_andDropWhatIsLeftEmpty) {
    ConlluSentence nine{"", {}};
    for (int k = 0; k < 9; ++k) {
        if (k > 0) nine.text += ' ';
        nine.words.push_back(word("go", Upos::VERB, nine.text.size()));
        nine.text += "go";
    }
    const ConlluSentence onlyMarks{"!!", {word("!!", Upos::PUNCT, 0)}};
    const std::vector<ConlluSentence> all{quoted(), nine, onlyMarks};
    const struct {
        casual::Change change;
        std::vector<std::string> texts;
    } cases[] = {
        {casual::Change::AsWritten, {"Él said “Go.”", nine.text, "!!"}},
        {casual::Change::LowerCase, {"él said “go.”", nine.text, "!!"}},
        {casual::Change::NoFinalPunctuation, {"Él said “Go", nine.text}},
        {casual::Change::Short, {"Él said “Go.”", "!!"}},
        {casual::Change::All, {"él said “go"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(casual::nameOf(c.change)));
        std::vector<std::string> texts;
        for (const ConlluSentence& s : casual::changed(all, c.change)) texts.push_back(s.text);
        EXPECT_EQ(texts, c.texts);
    }
}

// Each case pairs a sentence with its expected clause, or nullopt when mainClause must refuse.
TEST(Casual, mainClause_keepsTheVerbWithItsSubjectObjectAndComplement_andNothingElse) {
    using enum Upos;
    const struct {
        ConlluSentence sentence;
        std::optional<std::string> clause;
    } cases[] = {
        {spaced({{"The", DET, 3, "det"},
                 {"two", NUM, 3, "nummod"},
                 {"dogs", NOUN, 6, "nsubj"},
                 {"next", ADJ, 5, "amod"},
                 {"door", NOUN, 3, "nmod"},
                 {"barked", VERB, 0, "root"},
                 {"at", ADP, 8, "case"},
                 {"me", PRON, 6, "obl"},
                 {"all", DET, 10, "det"},
                 {"night", NOUN, 6, "obl:tmod"},
                 {".", PUNCT, 6, "punct"}}),
         "The two dogs barked"},
        {spaced({{"I", PRON, 2, "nsubj"},
                 {"want", VERB, 0, "root"},
                 {"to", PART, 4, "mark"},
                 {"dance", VERB, 2, "xcomp"},
                 {"with", ADP, 6, "case"},
                 {"you", PRON, 4, "obl"}}),
         "I want to dance"},
        // Not shorter, no verb at its root, or a single word left.
        {spaced({{"Dogs", NOUN, 2, "nsubj"}, {"bark", VERB, 0, "root"}}), std::nullopt},
        {spaced({{"Great", ADJ, 2, "amod"}, {"food", NOUN, 0, "root"}, {"here", ADV, 2, "advmod"}}), std::nullopt},
        {spaced({{"Go", VERB, 0, "root"}, {"home", ADV, 1, "advmod"}, {"now", ADV, 1, "advmod"}}), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sentence.text);
        const std::optional<ConlluSentence> clause = casual::mainClause(c.sentence);
        ASSERT_EQ(clause.has_value(), c.clause.has_value());
        if (!clause) continue;
        EXPECT_EQ(clause->text, *c.clause);
        expectWordsInPlace(*clause);
    }
}

TEST(Casual, joined_putsTheConjunctionBetweenTheClauses_andEachWordWhereItIs) {
    const ConlluSentence dogs = spaced({{"dogs", Upos::NOUN, 2, "nsubj"}, {"bark", Upos::VERB, 0, "root"}});
    const ConlluSentence both = casual::joined(dogs, "and", quoted());
    EXPECT_EQ(both.text, "dogs bark and Él said “Go.”");
    // Two words, the conjunction, then the six of quoted(): index 2 is the inserted word and index
    // 3 starts the second clause.
    ASSERT_EQ(both.words.size(), 9u);
    EXPECT_EQ(both.words[2].upos, Upos::CCONJ);
    EXPECT_EQ(both.words[3].upos, Upos::PRON);
    expectWordsInPlace(both);
}

}  // namespace
}  // namespace partsong::test
