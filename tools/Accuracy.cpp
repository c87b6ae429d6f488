/*
 * Scores a tagger on the treebank's own words. Each sentence's gold forms go through tagSentence,
 * and the tags that come back are compared with the gold ones both by exact tag and by lexical
 * class.
 */
#include "Accuracy.h"

namespace partsong {

bool sameClass(Upos a, Upos b) {
    const bool pa = a == Upos::PUNCT, pb = b == Upos::PUNCT;
    // Punctuation matches only punctuation, so a PUNCT tag never reaches lexicalClassOf.
    if (pa || pb) return pa == pb;
    return lexicalClassOf(a) == lexicalClassOf(b);
}

Accuracy scoreGoldTokens(const TaggerModel& model, const std::vector<ConlluSentence>& sentences) {
    Accuracy acc;
    std::vector<std::string_view> forms;
    std::vector<Upos> tags;
    for (const ConlluSentence& s : sentences) {
        forms.clear();
        for (const ConlluWord& w : s.words) forms.push_back(w.form);
        // Every slot starts as X, so any slot that tagSentence leaves unfilled counts against the
        // model.
        tags.assign(forms.size(), Upos::X);
        model.tagSentence(forms, tags);
        for (std::size_t i = 0; i < forms.size(); ++i) {
            const Upos gold = s.words[i].upos;
            const bool same = sameClass(gold, tags[i]);
            ++acc.tokens;
            acc.uposRight += gold == tags[i];
            acc.classRight += same;
            if (gold != Upos::PUNCT) {
                ++acc.words;
                acc.wordClassRight += same;
            }
        }
    }
    return acc;
}

}  // namespace partsong
