#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Casual.h"

namespace partsong::test {
namespace {

// "Él dijo: «Hola.»" is not English, but its letters and marks take one to
// three bytes: what a changed sentence must keep straight.
ConlluSentence quoted() {
    return {"Él said “Go.”",
            {{"Él", Upos::PRON, 0, 3},
             {"said", Upos::VERB, 4, 8},
             {"“", Upos::PUNCT, 9, 12},
             {"Go", Upos::VERB, 12, 14},
             {".", Upos::PUNCT, 14, 15},
             {"”", Upos::PUNCT, 15, 18}}};
}

// Each word's range must still spell its form in the changed text.
void expectWordsInPlace(const ConlluSentence& s) {
    for (const ConlluWord& w : s.words) {
        ASSERT_LE(w.end, s.text.size()) << w.form;
        EXPECT_EQ(s.text.substr(w.begin, w.end - w.begin), w.form);
    }
}

TEST(Casual, lowerCase_lowersEveryLetter_andKeepsEachWordWhereItWas) {
    const ConlluSentence lower = casual::lowerCased(quoted());
    EXPECT_EQ(lower.text, "él said “go.”");
    expectWordsInPlace(lower);
    // A letter whose lower case is shorter in UTF-8 stays as written.
    const ConlluSentence dotted = casual::lowerCased({"İstanbul", {{"İstanbul", Upos::PROPN, 0, 9}}});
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

TEST(Casual, changes_keepOnlyShortSentencesWhereAsked_andDropWhatIsLeftEmpty) {
    ConlluSentence nine{"", {}};
    for (int k = 0; k < 9; ++k) {
        if (k > 0) nine.text += ' ';
        nine.words.push_back({"go", Upos::VERB, nine.text.size(), nine.text.size() + 2});
        nine.text += "go";
    }
    const ConlluSentence onlyMarks{"!!", {{"!!", Upos::PUNCT, 0, 2}}};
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

}  // namespace
}  // namespace partsong::test
