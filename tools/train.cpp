// Trains the two-pass averaged-perceptron tagger on CoNLL-U files and writes
// the model file the app loads.
//
//   partsong-train --train TRAIN.conllu [--dev DEV.conllu] --out MODEL
//                  [--epochs N] [--folds K] [--prune W] [--seed S]

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <future>
#include <map>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "Accuracy.h"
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

std::vector<Example> examplesOf(const std::vector<ConlluSentence>& sentences, const Lexicon& lexicon) {
    std::vector<Example> out;
    out.reserve(sentences.size());
    for (const ConlluSentence& s : sentences) {
        Example ex;
        for (const ConlluWord& w : s.words) {
            ex.words.push_back(lexicon.describe(w.form));
            ex.gold.push_back(w.upos);
        }
        out.push_back(std::move(ex));
    }
    return out;
}

// First-pass guesses for every training example, each made by a model that
// did not see it, so that the second pass learns how far to trust them.
std::vector<std::vector<Upos>> jackknifeGuesses(const std::vector<Example>& all, int folds, int epochs, unsigned seed) {
    std::vector<std::vector<Upos>> guesses(all.size());
    const auto runFold = [&](int fold) {
        std::vector<const Example*> train;
        for (std::size_t i = 0; i < all.size(); ++i)
            if (static_cast<int>(i % static_cast<std::size_t>(folds)) != fold) train.push_back(&all[i]);
        Perceptron model = trainPass(train, {}, epochs, seed + static_cast<unsigned>(fold));
        for (std::size_t i = static_cast<std::size_t>(fold); i < all.size(); i += static_cast<std::size_t>(folds))
            guesses[i] = decode(model, all[i], nullptr, false);
    };
    for (int fold = 0; fold < folds; fold += 2) {
        auto second = fold + 1 < folds ? std::async(std::launch::async, runFold, fold + 1) : std::future<void>();
        runFold(fold);
        if (second.valid()) second.get();
    }
    return guesses;
}

// Quantises the weights of both passes into `c`.
void pack(const Perceptron& pass1, const Perceptron& pass2, float prune, modelformat::Contents& c) {
    std::map<std::uint32_t, std::array<float, kUposCount>> rows;
    const auto addPass = [&](const Perceptron& p, int pass) {
        p.forEachRow([&](std::uint64_t feature, const float* w) {
            auto& row = rows[modelformat::keyOf(feature, pass)];
            for (int t = 0; t < kUposCount; ++t) row[static_cast<std::size_t>(t)] += w[t];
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
    float prune = 0.0f;
    unsigned seed = 1;
    int lexiconMin = 5;
    int sureMin = 20;
    float confidentMargin = 20.0f;
    double sureShare = 0.99;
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
        else if (arg == "--seed")
            o.seed = static_cast<unsigned>(std::stoul(value));
        else
            return false;
    }
    return !o.train.empty() && !o.out.empty() && o.epochs > 0 && o.folds >= 2;
}

int run(const Options& o) {
    const std::vector<ConlluSentence> train = readConllu(o.train);
    modelformat::Contents contents;
    addTagsSeen(train, o.lexiconMin, {o.sureMin, o.sureShare}, contents);
    addDictionary(o.wordnet, contents);
    Lexicon lexicon;
    lexicon.assign(contents);
    const std::vector<Example> examples = examplesOf(train, lexicon);
    std::fprintf(stderr, "%zu training sentences\n", examples.size());

    std::vector<const Example*> all;
    for (const Example& ex : examples) all.push_back(&ex);
    const std::vector<std::vector<Upos>> guesses = jackknifeGuesses(examples, o.folds, o.epochs, o.seed);
    std::vector<const std::vector<Upos>*> guessRefs;
    for (const auto& g : guesses) guessRefs.push_back(&g);

    auto firstPass = std::async(std::launch::async, [&] { return trainPass(all, {}, o.epochs, o.seed); });
    Perceptron pass2 = trainPass(all, guessRefs, o.epochs, o.seed + 1000);
    Perceptron pass1 = firstPass.get();

    contents.confidentMargin = o.confidentMargin;
    pack(pass1, pass2, o.prune, contents);
    const std::string bytes = modelformat::write(contents);
    std::ofstream out(o.out, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
        std::fprintf(stderr, "partsong-train: cannot write %s\n", o.out.c_str());
        return 1;
    }
    std::fprintf(stderr, "wrote %s: %zu bytes\n", o.out.c_str(), bytes.size());

    if (!o.dev.empty()) {
        // The float weights before packing, pass by pass, to see what each adds.
        const std::vector<Example> dev = examplesOf(readConllu(o.dev), lexicon);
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
                     "                      [--confident-margin W]\n");
        return 2;
    }
    try {
        return partsong::run(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "partsong-train: %s\n", e.what());
        return 1;
    }
}
