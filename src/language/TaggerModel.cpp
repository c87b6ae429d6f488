#include "language/TaggerModel.h"

#include <array>
#include <bit>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <mutex>

#include "language/Features.h"
#include "language/KeyTable.h"
#include "language/Lexicon.h"
#include "language/ModelFormat.h"

namespace partsong {

// Weights of one pass sit in a sparse row per feature; an open-addressing
// table maps a feature key to its row.
struct TaggerModel::Impl {
    KeyTable rows;  // feature key -> start << 5 | length of its weights
    Lexicon lexicon;
    std::vector<std::uint8_t> classes;
    std::vector<std::int16_t> weights;

    void build(const modelformat::Contents& c) {
        std::vector<std::uint32_t> packed(c.keys.size());
        for (std::size_t i = 0; i < c.keys.size(); ++i) packed[i] = c.starts[i] << 5 | (c.starts[i + 1] - c.starts[i]);
        rows.build(c.keys, packed);
        lexicon.assign(c);
        classes = c.classes;
        weights = c.weights;
    }

    void addRow(std::uint32_t key, std::int32_t* scores) const {
        const std::uint32_t* row = rows.find(key);
        if (!row) return;
        const std::uint32_t start = *row >> 5, end = start + (*row & 31);
        for (std::uint32_t j = start; j < end; ++j) scores[classes[j]] += weights[j];
    }

    Upos best(const std::int32_t* scores, bool alphanumeric) const {
        int best = -1;
        for (int t = 0; t < kUposCount; ++t) {
            if (alphanumeric && t == static_cast<int>(Upos::PUNCT)) continue;
            if (best < 0 || scores[t] > scores[best]) best = t;
        }
        return static_cast<Upos>(best);
    }

    void runPass(std::span<const features::WordInfo> words, const Upos* guesses, std::span<Upos> out,
                 int pass) const {
        std::uint64_t feats[features::kMaxFeatures];
        for (std::size_t i = 0; i < words.size(); ++i) {
            const int n = features::extract(words, i, out, guesses, feats);
            std::array<std::int32_t, kUposCount> scores{};
            for (int f = 0; f < n; ++f) addRow(modelformat::keyOf(feats[f], pass), scores.data());
            out[i] = best(scores.data(), words[i].alphanumeric);
        }
    }
};

TaggerModel::TaggerModel(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
TaggerModel::~TaggerModel() = default;

ModelLoad TaggerModel::parse(std::string_view bytes) {
    modelformat::Contents contents;
    if (std::string error = modelformat::read(bytes, contents); !error.empty()) return {nullptr, error};
    if (contents.weights.size() >= (1u << 27)) return {nullptr, "too many weights"};
    for (std::uint32_t i = 0; i + 1 < contents.starts.size(); ++i)
        if (contents.starts[i + 1] - contents.starts[i] > kUposCount) return {nullptr, "weight row too long"};
    for (std::uint8_t c : contents.classes)
        if (c >= kUposCount) return {nullptr, "unknown tag in weights"};
    auto impl = std::make_unique<Impl>();
    impl->build(contents);
    return {std::make_shared<const TaggerModel>(std::move(impl)), {}};
}

ModelLoad TaggerModel::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {nullptr, "cannot open " + path};
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return {nullptr, "cannot read " + path};
    ModelLoad result = parse(bytes);
    if (!result.model) result.error = path + ": " + result.error;
    return result;
}

void TaggerModel::tagSentence(std::span<const std::string_view> words, std::span<Upos> out) const {
    std::vector<features::WordInfo> infos;
    infos.reserve(words.size());
    for (std::string_view w : words) infos.push_back(impl_->lexicon.describe(w));
    std::vector<Upos> guesses(words.size());
    impl_->runPass(infos, nullptr, guesses, 0);
    impl_->runPass(infos, guesses.data(), out.first(words.size()), 1);
}

std::string defaultModelPath() { return PARTSONG_RESOURCE_DIR "/tagger/partsong-en.model"; }

std::shared_ptr<const TaggerModel> sharedTaggerModel() {
    static const std::shared_ptr<const TaggerModel> shared = [] {
        ModelLoad loaded = TaggerModel::load(defaultModelPath());
        if (!loaded.model)
            std::fprintf(stderr, "partsong: the tagger model could not be loaded (%s); every word is tagged OtherWord\n",
                         loaded.error.c_str());
        return loaded.model;
    }();
    return shared;
}

}  // namespace partsong
