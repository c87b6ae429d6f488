// Trains the two-pass averaged-perceptron tagger on CoNLL-U files and writes
// the model file the app loads.
//
//   partsong-train --train TRAIN.conllu [--dev DEV.conllu] --out MODEL
//                  [--epochs N] [--folds K] [--prune W] [--seed S]
//                  [--casual-share F]      (casual copies: F of a copy per sentence, F may pass 1)
//                  [--clause-share F]      (each sentence's main clause, for that share of them)
//                  [--clause-pair-share F] (that share of the clauses joined to another by "and" or "but")
//                  [--held-out-lexicon 1]  (words described as an unseen sentence would see them)
//                  [--runs R]              (each pass trained R times on other orders, averaged)

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <future>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "Accuracy.h"
#include "Casual.h"
#include "Conllu.h"
#include "WordNet.h"
#include "language/Features.h"
#include "language/Lexicon.h"
#include "language/ModelFormat.h"
#include "language/TaggerModel.h"

namespace partsong {
namespace {

struct Example {
    std::vector<features::WordInfo> words;
    std::vector<Upos> gold;
    std::size_t source = 0;  // the treebank sentence it was made from
};

// An averaged perceptron with lazy averaging: each weight remembers when it
// last changed, so an update touches only the weights of its features.
class Perceptron {
public:
    void score(const std::uint64_t* feats, int n, float* scores) const {
        std::fill(scores, scores + kUposCount, 0.0f);
        for (int f = 0; f < n; ++f) {
            const auto it = index_.find(feats[f]);
            if (it == index_.end()) continue;
            const float* w = &weights_[it->second];
            for (int t = 0; t < kUposCount; ++t) scores[t] += w[t];
        }
    }

    void tick() { ++clock_; }

    void update(const std::uint64_t* feats, int n, int truth, int guess) {
        for (int f = 0; f < n; ++f) {
            const std::size_t row = rowOf(feats[f]);
            change(row + static_cast<std::size_t>(truth), 1.0f);
            change(row + static_cast<std::size_t>(guess), -1.0f);
        }
    }

    // Replaces every weight by its average over all ticks, for decoding and
    // packing; the model takes no updates after this.
    void finish() {
        const double ticks = double(std::max<std::int64_t>(clock_, 1));
        for (std::size_t j = 0; j < weights_.size(); ++j)
            weights_[j] = static_cast<float>((totals_[j] + double(clock_ - stamps_[j]) * weights_[j]) / ticks);
        totals_.clear();
        stamps_.clear();
    }

    template <class Visit>
    void forEachRow(Visit visit) const {
        for (const auto& [feature, row] : index_) visit(feature, &weights_[row]);
    }

private:
    std::size_t rowOf(std::uint64_t feature) {
        const auto [it, added] = index_.try_emplace(feature, weights_.size());
        if (added) {
            weights_.resize(weights_.size() + kUposCount, 0.0f);
            totals_.resize(weights_.size(), 0.0);
            stamps_.resize(weights_.size(), clock_);
        }
        return it->second;
    }

    void change(std::size_t j, float delta) {
        totals_[j] += double(clock_ - stamps_[j]) * weights_[j];
        stamps_[j] = clock_;
        weights_[j] += delta;
    }

    std::unordered_map<std::uint64_t, std::size_t> index_;
    std::vector<float> weights_;
    std::vector<double> totals_;
    std::vector<std::int64_t> stamps_;
    std::int64_t clock_ = 0;
};

int bestTag(const float* scores, bool alphanumeric) {
    int best = -1;
    for (int t = 0; t < kUposCount; ++t) {
        if (alphanumeric && t == static_cast<int>(Upos::PUNCT)) continue;
        if (best < 0 || scores[t] > scores[best]) best = t;
    }
    return best;
}

// Greedy left-to-right decoding of one example; learns from each mistake
// when `learn` is set. Returns the tags chosen.
std::vector<Upos> decode(Perceptron& model, const Example& ex, const Upos* guesses, bool learn) {
    std::vector<Upos> tags(ex.words.size(), Upos::X);
    std::uint64_t feats[features::kMaxFeatures];
    float scores[kUposCount];
    for (std::size_t i = 0; i < ex.words.size(); ++i) {
        if (ex.words[i].sureTag >= 0) {
            tags[i] = static_cast<Upos>(ex.words[i].sureTag);
            continue;
        }
        const int n = features::extract(ex.words, i, tags, guesses, feats);
        model.score(feats, n, scores);
        const int guess = bestTag(scores, ex.words[i].alphanumeric);
        if (learn) {
            model.tick();
            const int truth = static_cast<int>(ex.gold[i]);
            if (guess != truth) model.update(feats, n, truth, guess);
        }
        tags[i] = static_cast<Upos>(guess);
    }
    return tags;
}

Perceptron trainPass(const std::vector<const Example*>& examples, const std::vector<const std::vector<Upos>*>& guesses,
                     int epochs, unsigned seed) {
    Perceptron model;
    std::vector<std::size_t> order(examples.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::mt19937 rng(seed);
    for (int e = 0; e < epochs; ++e) {
        std::shuffle(order.begin(), order.end(), rng);
        for (std::size_t i : order) decode(model, *examples[i], guesses.empty() ? nullptr : guesses[i]->data(), true);
    }
    model.finish();
    return model;
}

// The tags each frequent word was seen with, ignoring rare annotations.
struct SureWords {
    int minCount;
    double share;
};

void addTagsSeen(const std::vector<ConlluSentence>& sentences, int minCount, SureWords sure, modelformat::Contents& c) {
    std::unordered_map<std::uint64_t, std::array<int, kUposCount>> counts;
    for (const ConlluSentence& s : sentences)
        for (const ConlluWord& w : s.words) ++counts[features::hashBytes(features::normalForm(w.form))][int(w.upos)];
    std::map<std::uint32_t, std::uint32_t> words;
    for (const auto& [word, perTag] : counts) {
        int total = 0;
        for (int n : perTag) total += n;
        if (total < minCount) continue;
        std::uint32_t mask = 0;
        for (int t = 0; t < kUposCount; ++t) {
            const int n = perTag[std::size_t(t)];
            if (n * 20 >= total) mask |= 1u << t;
            // A frequent word that (nearly) always has one tag skips the model.
            if (total >= sure.minCount && double(n) >= sure.share * total)
                mask |= std::uint32_t(t + 1) << modelformat::kSureTagShift;
        }
        words[modelformat::keyOf(word, modelformat::kLexiconPass)] |= mask;
    }
    for (const auto& [key, tags] : words) {
        c.lexiconKeys.push_back(key);
        c.lexiconTags.push_back(tags);
    }
}

void addDictionary(const std::string& wordnet, modelformat::Contents& c) {
    if (wordnet.empty()) return;
    std::map<std::uint32_t, std::uint8_t> words;
    for (const auto& [word, bits] : readWordNet(wordnet)) words[Dictionary::keyOf(word)] |= bits;
    for (const auto& [key, bits] : words) {
        c.dictionaryKeys.push_back(key);
        c.dictionaryBits.push_back(bits);
    }
}

// A training sentence and the treebank sentence it was made from.
struct Source {
    ConlluSentence sentence;
    std::size_t from = 0;
};

// The sentences, each followed, for a share of them, by a copy typed the way
// people type into the app: in lower case and without a final stop (the
// most), in lower case only, without the stop only, with the first letter's
// case swapped, or in capitals (the fewest).
std::vector<Source> withCasualCopies(const std::vector<ConlluSentence>& sentences, double share, unsigned seed) {
    std::vector<Source> out;
    out.reserve(sentences.size() * 2);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    std::discrete_distribution<int> kind({40, 20, 20, 15, 5});
    for (std::size_t i = 0; i < sentences.size(); ++i) {
        const ConlluSentence& s = sentences[i];
        out.push_back({s, i});
        // A share above 1 makes that many copies of each, on average.
        for (double left = share; left > 0.0 && chance(rng) < left; left -= 1.0) {
            ConlluSentence copy;
            switch (kind(rng)) {
            case 0: copy = casual::lowerCased(casual::withoutFinalPunctuation(s)); break;
            case 1: copy = casual::lowerCased(s); break;
            case 2: copy = casual::withoutFinalPunctuation(s); break;
            case 3: copy = casual::firstLetterCaseSwapped(s); break;
            default: copy = casual::upperCased(s); break;
            }
            if (!copy.words.empty()) out.push_back({std::move(copy), i});
        }
    }
    return out;
}

// For a share of the sentences, their bare main clause as a short sentence
// of its own ("the dogs barked"): in lower case, as it stands, or with a
// capital and a full stop. For `pairShare` of those, the clause of a later
// sentence of the same fold is joined on ("the dogs bark and we can
// dance"), so that a second clause's verb is read as one too.
void addMainClauses(const std::vector<ConlluSentence>& sentences, double share, double pairShare, int folds,
                    unsigned seed, std::vector<Source>& out) {
    std::mt19937 rng(seed + 7);
    std::mt19937 pairs(seed + 11);
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    std::uniform_int_distribution<int> kind(0, 2);
    const std::size_t step = static_cast<std::size_t>(folds);
    // Each sentence's clause once, as a later one's partner may need it too.
    std::vector<std::optional<ConlluSentence>> clauses;
    clauses.reserve(sentences.size());
    for (const ConlluSentence& s : sentences) clauses.push_back(casual::mainClause(s));
    for (std::size_t i = 0; i < sentences.size(); ++i) {
        if (!(chance(rng) < share)) continue;
        std::optional<ConlluSentence> clause = clauses[i];
        if (!clause) continue;
        if (chance(pairs) < pairShare) {
            for (std::size_t j = i + step; j < sentences.size() && j <= i + 20 * step; j += step) {
                if (!clauses[j]) continue;
                clause = casual::joined(*clause, chance(pairs) < 0.75 ? "and" : "but", *clauses[j]);
                break;
            }
        }
        switch (kind(rng)) {
        case 0: clause = casual::lowerCased(*clause); break;
        case 1: break;
        default: {
            const unsigned char first = static_cast<unsigned char>(clause->words.front().form.front());
            if (first >= 'a' && first <= 'z') clause = casual::firstLetterCaseSwapped(*clause);
            clause->words.push_back({".", Upos::PUNCT, clause->text.size(), clause->text.size() + 1, 0, "punct"});
            clause->text += '.';
        }
        }
        out.push_back({std::move(*clause), i});
    }
}

std::vector<Example> examplesOf(const std::vector<Source>& sources, const std::vector<Lexicon>& lexicons) {
    std::vector<Example> out;
    out.reserve(sources.size());
    for (const auto& [s, from] : sources) {
        const Lexicon& lexicon = lexicons[from % lexicons.size()];
        Example ex;
        ex.source = from;
        for (const ConlluWord& w : s.words) {
            ex.words.push_back(lexicon.describe(w.form));
            ex.gold.push_back(w.upos);
        }
        out.push_back(std::move(ex));
    }
    return out;
}

// One lexicon per fold, of the words of the other folds' sentences: a
// training sentence is described by what the lexicon would know of it had it
// not been seen, so that the weights learn how far a word's tags in training
// can be trusted for a new sentence ("dance", a noun in all 13 of its
// sentences, is still a verb after "to").
std::vector<Lexicon> heldOutLexicons(const std::vector<ConlluSentence>& train, int folds, int lexiconMin,
                                     SureWords sure, const modelformat::Contents& dictionary) {
    std::vector<Lexicon> lexicons(static_cast<std::size_t>(folds));
    for (int fold = 0; fold < folds; ++fold) {
        std::vector<ConlluSentence> others;
        for (std::size_t i = 0; i < train.size(); ++i)
            if (static_cast<int>(i % static_cast<std::size_t>(folds)) != fold) others.push_back(train[i]);
        modelformat::Contents contents;
        addTagsSeen(others, lexiconMin, sure, contents);
        contents.dictionaryKeys = dictionary.dictionaryKeys;
        contents.dictionaryBits = dictionary.dictionaryBits;
        lexicons[static_cast<std::size_t>(fold)].assign(contents);
    }
    return lexicons;
}

// First-pass guesses for every training example, each made by a model that
// did not see it, nor any other copy of its sentence, so that the second pass
// learns how far to trust them.
std::vector<std::vector<Upos>> jackknifeGuesses(const std::vector<Example>& all, int folds, int epochs, unsigned seed) {
    std::vector<std::vector<Upos>> guesses(all.size());
    const auto runFold = [&](int fold) {
        std::vector<const Example*> train;
        const auto inFold = [&](const Example& ex) {
            return static_cast<int>(ex.source % static_cast<std::size_t>(folds)) == fold;
        };
        for (const Example& ex : all)
            if (!inFold(ex)) train.push_back(&ex);
        Perceptron model = trainPass(train, {}, epochs, seed + static_cast<unsigned>(fold));
        for (std::size_t i = 0; i < all.size(); ++i)
            if (inFold(all[i])) guesses[i] = decode(model, all[i], nullptr, false);
    };
    for (int fold = 0; fold < folds; fold += 2) {
        auto second = fold + 1 < folds ? std::async(std::launch::async, runFold, fold + 1) : std::future<void>();
        runFold(fold);
        if (second.valid()) second.get();
    }
    return guesses;
}

// Quantises the weights of both passes into `c`. Each pass may have been
// trained more than once, on different orders of the sentences: its weights
// are then the mean of those runs.
void pack(const std::vector<Perceptron>& pass1, const std::vector<Perceptron>& pass2, float prune,
          modelformat::Contents& c) {
    std::map<std::uint32_t, std::array<float, kUposCount>> rows;
    const auto addPass = [&](const std::vector<Perceptron>& runs, int pass) {
        for (const Perceptron& p : runs)
            p.forEachRow([&](std::uint64_t feature, const float* w) {
                auto& row = rows[modelformat::keyOf(feature, pass)];
                for (int t = 0; t < kUposCount; ++t)
                    row[static_cast<std::size_t>(t)] += w[t] / static_cast<float>(runs.size());
            });
    };
    addPass(pass1, 0);
    addPass(pass2, 1);

    float largest = 0.0f;
    for (const auto& [key, row] : rows)
        for (float w : row) largest = std::max(largest, std::fabs(w));
    c.scale = largest > 0.0f ? 32767.0f / largest : 1.0f;
    c.starts.push_back(0);
    for (const auto& [key, row] : rows) {
        const std::size_t before = c.weights.size();
        for (int t = 0; t < kUposCount; ++t) {
            const float w = row[static_cast<std::size_t>(t)];
            const long q = std::lround(double(w) * c.scale);
            if (std::fabs(w) < prune || q == 0) continue;
            c.classes.push_back(static_cast<std::uint8_t>(t));
            c.weights.push_back(static_cast<std::int16_t>(q));
        }
        if (c.weights.size() == before) continue;
        c.keys.push_back(key);
        c.starts.push_back(static_cast<std::uint32_t>(c.weights.size()));
    }
}

struct Options {
    std::string train, dev, out;
    int epochs = 10;
    int folds = 10;
    int runs = 1;
    float prune = 0.0f;
    unsigned seed = 1;
    int lexiconMin = 5;
    int sureMin = 20;
    float confidentMargin = 20.0f;
    double sureShare = 0.99;
    double casualShare = 0.0;
    bool heldOutLexicon = false;
    double clauseShare = 0.0;
    double clausePairShare = 0.0;
    std::string wordnet = "/usr/share/wordnet";
};

bool parseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return false;
        const std::string value = argv[++i];
        if (arg == "--train")
            o.train = value;
        else if (arg == "--dev")
            o.dev = value;
        else if (arg == "--out")
            o.out = value;
        else if (arg == "--epochs")
            o.epochs = std::stoi(value);
        else if (arg == "--folds")
            o.folds = std::stoi(value);
        else if (arg == "--runs")
            o.runs = std::stoi(value);
        else if (arg == "--prune")
            o.prune = std::stof(value);
        else if (arg == "--lexicon-min")
            o.lexiconMin = std::stoi(value);
        else if (arg == "--wordnet")
            o.wordnet = value;
        else if (arg == "--sure-min")
            o.sureMin = std::stoi(value);
        else if (arg == "--confident-margin")
            o.confidentMargin = std::stof(value);
        else if (arg == "--sure-share")
            o.sureShare = std::stod(value);
        else if (arg == "--held-out-lexicon")
            o.heldOutLexicon = value == "1";
        else if (arg == "--clause-share")
            o.clauseShare = std::stod(value);
        else if (arg == "--clause-pair-share")
            o.clausePairShare = std::stod(value);
        else if (arg == "--casual-share")
            o.casualShare = std::stod(value);
        else if (arg == "--seed")
            o.seed = static_cast<unsigned>(std::stoul(value));
        else
            return false;
    }
    return !o.train.empty() && !o.out.empty() && o.epochs > 0 && o.folds >= 2 && o.runs >= 1;
}

int run(const Options& o) {
    const std::vector<ConlluSentence> train = readConllu(o.train);
    modelformat::Contents contents;
    addTagsSeen(train, o.lexiconMin, {o.sureMin, o.sureShare}, contents);
    addDictionary(o.wordnet, contents);
    std::vector<Lexicon> lexicon(1);
    lexicon.front().assign(contents);
    std::vector<Lexicon> trainingLexicons =
        o.heldOutLexicon ? heldOutLexicons(train, o.folds, o.lexiconMin, {o.sureMin, o.sureShare}, contents) : lexicon;
    for (Lexicon& l : trainingLexicons) l.setReadsChat(false);
    // The lexicon counts the treebank's words once; the casual copies only teach the weights.
    std::vector<Source> sources = withCasualCopies(train, o.casualShare, o.seed);
    addMainClauses(train, o.clauseShare, o.clausePairShare, o.folds, o.seed, sources);
    const std::vector<Example> examples = examplesOf(sources, trainingLexicons);
    std::fprintf(stderr, "%zu training sentences, %zu of them casual copies and clauses\n", examples.size(),
                 examples.size() - train.size());

    std::vector<const Example*> all;
    for (const Example& ex : examples) all.push_back(&ex);
    const std::vector<std::vector<Upos>> guesses = jackknifeGuesses(examples, o.folds, o.epochs, o.seed);
    std::vector<const std::vector<Upos>*> guessRefs;
    for (const auto& g : guesses) guessRefs.push_back(&g);

    std::vector<Perceptron> passes1, passes2;
    for (int run = 0; run < o.runs; ++run) {
        const unsigned seed = o.seed + 100 * static_cast<unsigned>(run);
        auto firstPass = std::async(std::launch::async, [&] { return trainPass(all, {}, o.epochs, seed); });
        passes2.push_back(trainPass(all, guessRefs, o.epochs, seed + 1000));
        passes1.push_back(firstPass.get());
    }
    Perceptron& pass1 = passes1.front();
    Perceptron& pass2 = passes2.front();

    contents.confidentMargin = o.confidentMargin;
    pack(passes1, passes2, o.prune, contents);
    const std::string bytes = modelformat::write(contents);
    std::ofstream out(o.out, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
        std::fprintf(stderr, "partsong-train: cannot write %s\n", o.out.c_str());
        return 1;
    }
    std::fprintf(stderr, "wrote %s: %zu bytes\n", o.out.c_str(), bytes.size());

    if (!o.dev.empty()) {
        // The float weights before packing, pass by pass, to see what each adds
        // (of the first run, when there are several).
        const std::vector<Example> dev = examplesOf(withCasualCopies(readConllu(o.dev), 0.0, o.seed), lexicon);
        std::size_t total = 0, right1 = 0, right2 = 0;
        for (const Example& ex : dev) {
            const std::vector<Upos> g = decode(pass1, ex, nullptr, false);
            const std::vector<Upos> t = decode(pass2, ex, g.data(), false);
            for (std::size_t i = 0; i < ex.gold.size(); ++i) {
                ++total;
                right1 += sameClass(g[i], ex.gold[i]);
                right2 += sameClass(t[i], ex.gold[i]);
            }
        }
        std::printf("dev classes before packing: first pass %.2f%%, second pass %.2f%%\n",
                    Accuracy::percent(right1, total), Accuracy::percent(right2, total));
        const ModelLoad loaded = TaggerModel::parse(bytes);
        if (!loaded.model) {
            std::fprintf(stderr, "partsong-train: the model written does not load: %s\n", loaded.error.c_str());
            return 1;
        }
        const Accuracy acc = scoreGoldTokens(*loaded.model, readConllu(o.dev));
        std::printf("dev: upos %.2f%%  class %.2f%%  class (words only) %.2f%%\n", acc.upos(), acc.classes(),
                    acc.wordClasses());
    }
    return 0;
}

}  // namespace
}  // namespace partsong

int main(int argc, char** argv) {
    partsong::Options options;
    if (!partsong::parseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: partsong-train --train TRAIN.conllu [--dev DEV.conllu] --out MODEL\n"
                     "                      [--epochs N] [--folds K] [--prune W] [--seed S]\n"
                     "                      [--lexicon-min N] [--wordnet DIR|''] [--sure-min N] [--sure-share F]\n"
                     "                      [--confident-margin W] [--casual-share F] [--clause-share F]\n"
                     "                      [--clause-pair-share F] [--held-out-lexicon 0|1] [--runs R]\n");
        return 2;
    }
    try {
        return partsong::run(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "partsong-train: %s\n", e.what());
        return 1;
    }
}
