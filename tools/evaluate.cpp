// Measures the tagger against a CoNLL-U file: universal-tag and class
// accuracy on the gold words, and class accuracy on the raw sentences as the
// app sees them (our tokenizer, aligned with the gold words by characters);
// then the class accuracy on the same sentences typed casually: in lower
// case, without their final punctuation, only the short ones, and all three.
//
//   partsong-eval FILE.conllu [--model MODEL] [--confusions N] [--casual CHANGE]
//
// --confusions N lists the N most frequent tagging errors, and the gold
// words our tokenizer cuts differently; --casual makes them those of one
// change: lower, unpunctuated, short or all.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Accuracy.h"
#include "Casual.h"
#include "Conllu.h"
#include "language/Tagger.h"
#include "language/TaggerModel.h"

namespace partsong {
namespace {

struct RawScore {
    std::size_t gold = 0, goldWords = 0, ours = 0, sameSpan = 0, classRight = 0, wordClassRight = 0;
    // Gold words our tokenizer did not cut out as they are, by their text in
    // the sentence with the tokens we made of it ("its -> it|s" when the
    // treebank has "it" + "s").
    std::map<std::string, int> splitDifferently;
};

// Our tokens over bytes [begin, end) of text, joined by '|'.
std::string tokensOver(const std::map<std::pair<std::size_t, std::size_t>, std::string_view>& ours,
                       const std::string& text, std::size_t begin, std::size_t end) {
    std::string joined;
    for (const auto& [span, c] : ours) {
        if (span.second <= begin || span.first >= end) continue;
        if (!joined.empty()) joined += '|';
        joined += text.substr(span.first, span.second - span.first);
    }
    return joined;
}

bool isPunctuation(std::string_view c) { return isPunctuationClass(c); }

RawScore scoreRawText(const std::shared_ptr<const TaggerModel>& model, const std::vector<ConlluSentence>& sentences) {
    RawScore score;
    for (const ConlluSentence& s : sentences) {
        Tagger tagger(model);
        tagger.setString(s.text);
        std::map<std::pair<std::size_t, std::size_t>, std::string_view> ours;
        for (const TaggedToken& t : tagger.tokens()) {
            if (t.token.kind == TokenKind::Whitespace || t.token.kind == TokenKind::LineBreak) continue;
            ours[{t.token.start, t.token.end}] = t.lexicalClass;
        }
        score.ours += ours.size();
        for (const ConlluWord& w : s.words) {
            const bool goldPunct = w.upos == Upos::PUNCT;
            ++score.gold;
            score.goldWords += !goldPunct;
            if (w.begin == w.end) continue;  // not located in the text: counts as wrong
            const auto it = ours.find({w.begin, w.end});
            if (it == ours.end()) {
                ++score.splitDifferently[w.form + " -> " + tokensOver(ours, s.text, w.begin, w.end)];
                continue;
            }
            ++score.sameSpan;
            const bool right = goldPunct ? isPunctuation(it->second) : it->second == lexicalClassOf(w.upos);
            score.classRight += right;
            score.wordClassRight += right && !goldPunct;
        }
    }
    return score;
}

// Prints the `top` largest counts, largest first, each with its key's label.
template <class Counts, class Label>
void printTop(const Counts& counts, int top, const Label& label) {
    std::vector<std::pair<int, std::string>> sorted;
    for (const auto& [key, n] : counts) sorted.emplace_back(n, label(key));
    std::sort(sorted.rbegin(), sorted.rend());
    for (int i = 0; i < top && i < static_cast<int>(sorted.size()); ++i)
        std::printf("  %5d  %s\n", sorted[static_cast<std::size_t>(i)].first,
                    sorted[static_cast<std::size_t>(i)].second.c_str());
}

void printConfusions(const TaggerModel& model, const std::vector<ConlluSentence>& sentences, int top) {
    std::map<std::pair<Upos, Upos>, int> confusions;
    std::map<std::string, int> words;
    for (const ConlluSentence& s : sentences) {
        std::vector<std::string_view> forms;
        for (const ConlluWord& w : s.words) forms.push_back(w.form);
        std::vector<Upos> tags(forms.size());
        model.tagSentence(forms, tags);
        for (std::size_t i = 0; i < forms.size(); ++i) {
            if (sameClass(s.words[i].upos, tags[i])) continue;
            ++confusions[{s.words[i].upos, tags[i]}];
            ++words[std::string(uposName(s.words[i].upos)) + "->" + std::string(uposName(tags[i])) + " " +
                    s.words[i].form];
        }
    }
    std::printf("class errors by gold -> guessed tag:\n");
    printTop(confusions, top, [](const std::pair<Upos, Upos>& k) {
        return std::string(uposName(k.first)) + " -> " + std::string(uposName(k.second));
    });
    std::printf("most frequent wrong words:\n");
    printTop(words, top, [](const std::string& k) { return k; });
}

}  // namespace
}  // namespace partsong

int main(int argc, char** argv) {
    using namespace partsong;
    using casual::Change;
    std::string file, modelPath = defaultModelPath();
    int confusions = 0;
    Change confusionsOf = Change::AsWritten;
    bool usage = false;
    for (int i = 1; i < argc && !usage; ++i) {
        const std::string arg = argv[i];
        if (arg == "--model" && i + 1 < argc)
            modelPath = argv[++i];
        else if (arg == "--confusions" && i + 1 < argc)
            confusions = std::stoi(argv[++i]);
        else if (arg == "--casual" && i + 1 < argc) {
            const std::string change = argv[++i];
            const std::map<std::string, Change> changes{{"lower", Change::LowerCase},
                                                        {"unpunctuated", Change::NoFinalPunctuation},
                                                        {"short", Change::Short},
                                                        {"all", Change::All}};
            const auto found = changes.find(change);
            usage = found == changes.end();
            if (!usage) confusionsOf = found->second;
        } else if (file.empty() && !arg.starts_with("--"))
            file = arg;
        else
            usage = true;
    }
    if (file.empty() || usage) {
        std::fprintf(stderr,
                     "usage: partsong-eval FILE.conllu [--model MODEL] [--confusions N]\n"
                     "                     [--casual lower|unpunctuated|short|all]\n");
        return 2;
    }
    try {
        const ModelLoad loaded = TaggerModel::load(modelPath);
        if (!loaded.model) {
            std::fprintf(stderr, "partsong-eval: %s\n", loaded.error.c_str());
            return 1;
        }
        const std::vector<ConlluSentence> sentences = readConllu(file);
        const Accuracy gold = scoreGoldTokens(*loaded.model, sentences);
        std::printf("gold tokens: %zu words, universal tag %.2f%%, class %.2f%% (without punctuation %.2f%%)\n",
                    gold.tokens, gold.upos(), gold.classes(), gold.wordClasses());
        const RawScore raw = scoreRawText(loaded.model, sentences);
        std::printf("raw text:    tokens precision %.2f%% recall %.2f%%, class %.2f%% (without punctuation %.2f%%)\n",
                    Accuracy::percent(raw.sameSpan, raw.ours), Accuracy::percent(raw.sameSpan, raw.gold),
                    Accuracy::percent(raw.classRight, raw.gold), Accuracy::percent(raw.wordClassRight, raw.goldWords));

        // The same sentences as people type them, side by side.
        const Change changes[] = {Change::AsWritten, Change::LowerCase, Change::NoFinalPunctuation, Change::Short,
                                  Change::All};
        std::string header = "class accuracy, typed casually:", sentencesRow = "  sentences", goldRow = "  gold tokens",
                    rawRow = "  raw text";
        const auto cell = [](std::string& row, std::size_t width, const std::string& value) {
            row.append(width > row.size() ? width - row.size() : 1, ' ');
            row += value;
        };
        for (std::size_t k = 0; k < std::size(changes); ++k) {
            const std::vector<ConlluSentence> typed = casual::changed(sentences, changes[k]);
            const Accuracy g = scoreGoldTokens(*loaded.model, typed);
            const RawScore r = scoreRawText(loaded.model, typed);
            char figure[32];
            const std::size_t right = 34 + 15 * (k + 1);  // each column ends here
            const std::string name(casual::nameOf(changes[k]));
            cell(header, right - name.size(), name);
            cell(sentencesRow, right - std::to_string(typed.size()).size(), std::to_string(typed.size()));
            std::snprintf(figure, sizeof figure, "%.2f%%", g.classes());
            cell(goldRow, right - std::strlen(figure), figure);
            std::snprintf(figure, sizeof figure, "%.2f%%", Accuracy::percent(r.classRight, r.gold));
            cell(rawRow, right - std::strlen(figure), figure);
        }
        std::printf("%s\n%s\n%s\n%s\n", header.c_str(), sentencesRow.c_str(), goldRow.c_str(), rawRow.c_str());
        if (confusions > 0) {
            const std::vector<ConlluSentence> typed = casual::changed(sentences, confusionsOf);
            printConfusions(*loaded.model, typed, confusions);
            std::printf("raw text, gold words our tokens cut differently:\n");
            printTop(scoreRawText(loaded.model, typed).splitDifferently, confusions,
                     [](const std::string& k) { return k; });
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "partsong-eval: %s\n", e.what());
        return 1;
    }
    return 0;
}
