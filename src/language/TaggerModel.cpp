#include "language/TaggerModel.h"

#include <array>
#include <bit>
#include <cstdio>
#include <fstream>
#include <limits>
#include <mutex>

#include "base/Resources.h"
#include "language/Features.h"
#include "language/KeyTable.h"
#include "language/Lexicon.h"
#include "language/ModelFormat.h"

namespace partsong {

// Weights of both passes sit in one row per feature, found through a key
// table. Rows with few weights are sparse, each weight packed with its class
// in one word (class << 16 | weight as 16 bits); longer rows are dense, one
// weight per class, so that adding them is a short vector loop.
struct TaggerModel::Impl {
    static constexpr std::uint32_t kDense = 1u << 31;
    static constexpr std::uint32_t kDenseFrom = 6;  // weights in a row stored densely
    // Dense rows and score arrays are padded to a multiple of the vector
    // width, so that the compiler adds them as whole vectors.
    static constexpr int kLanes = 24;
    static_assert(kLanes >= kUposCount && kLanes % 8 == 0);
    using Scores = std::array<std::int32_t, kLanes>;

    KeyTable rows;  // feature key -> kDense | dense row, or start << 5 | length
    std::int32_t confidentMargin = std::numeric_limits<std::int32_t>::max();  // in stored weight units
    Lexicon lexicon;
    std::vector<std::uint32_t> sparse;
    std::vector<std::int16_t> dense;  // kLanes weights a row

    void build(const modelformat::Contents& c) {
        std::vector<std::uint32_t> found(c.keys.size());
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            const std::uint32_t start = c.starts[i], length = c.starts[i + 1] - start;
            if (length >= kDenseFrom) {
                found[i] = kDense | static_cast<std::uint32_t>(dense.size() / kLanes);
                dense.resize(dense.size() + kLanes, 0);
                std::int16_t* row = &dense[dense.size() - kLanes];
                for (std::uint32_t j = start; j < start + length; ++j) row[c.classes[j]] = c.weights[j];
            } else {
                found[i] = static_cast<std::uint32_t>(sparse.size()) << 5 | length;
                for (std::uint32_t j = start; j < start + length; ++j)
                    sparse.push_back(std::uint32_t{c.classes[j]} << 16 | static_cast<std::uint16_t>(c.weights[j]));
            }
        }
        rows.build(c.keys, found);
        if (c.confidentMargin > 0.0f)
            confidentMargin = static_cast<std::int32_t>(std::min(2e9, double(c.confidentMargin) * c.scale));
        lexicon.assign(c);
    }

    // Only for prefetching: a row of no weights may sit at the end of
    // `sparse`, or in an empty one, so this is an address, never a reference.
    const void* rowAddress(std::uint32_t row) const {
        if (row & kDense) return dense.data() + std::size_t(row & ~kDense) * kLanes;
        return sparse.data() + (row >> 5);
    }

    void addRow(std::uint32_t row, Scores& scores) const {
        if (row & kDense) {
            const std::int16_t* w = &dense[std::size_t(row & ~kDense) * kLanes];
            for (int t = 0; t < kLanes; ++t) scores[std::size_t(t)] += w[t];
            return;
        }
        const std::uint32_t start = row >> 5, end = start + (row & 31);
        for (std::uint32_t j = start; j < end; ++j)
            scores[sparse[j] >> 16] += static_cast<std::int16_t>(sparse[j] & 0xFFFF);
    }

    // Adds the rows of all features to `scores`. The lookups go in three
    // sweeps, so that the cache misses of one sweep overlap.
    void score(const std::uint64_t* feats, int n, int pass, Scores& scores) const {
        std::uint32_t keys[features::kMaxFeatures];
        const std::uint32_t* found[features::kMaxFeatures];
        for (int f = 0; f < n; ++f) {
            keys[f] = modelformat::keyOf(feats[f], pass);
            rows.prefetch(keys[f]);
        }
        for (int f = 0; f < n; ++f) {
            found[f] = rows.find(keys[f]);
            if (found[f]) __builtin_prefetch(rowAddress(*found[f]));
        }
        for (int f = 0; f < n; ++f)
            if (found[f]) addRow(*found[f], scores);
    }

    Upos best(const std::int32_t* scores, bool alphanumeric) const {
        int best = -1;
        for (int t = 0; t < kUposCount; ++t) {
            if (alphanumeric && t == static_cast<int>(Upos::PUNCT)) continue;
            if (best < 0 || scores[t] > scores[best]) best = t;
        }
        return static_cast<Upos>(best);
    }

    // Tags left to right with the first pass's weights. margins[i] is how far
    // the tag chosen for word i leads the runner-up.
    void firstPass(std::span<const features::WordInfo> words, std::span<Upos> out,
                   std::span<std::int32_t> margins) const {
        std::uint64_t feats[features::kMaxFeatures];
        for (std::size_t i = 0; i < words.size(); ++i) {
            if (words[i].sureTag >= 0) {
                out[i] = static_cast<Upos>(words[i].sureTag);
                continue;
            }
            const int n = features::extract(words, i, out, nullptr, feats);
            Scores scores{};
            score(feats, n, 0, scores);
            out[i] = best(scores.data(), words[i].alphanumeric);
            margins[i] = marginOf(scores, out[i], words[i].alphanumeric);
        }
    }

    // Tags again, seeing the first pass's tags on both sides; a word the first
    // pass was confident about keeps its tag, which saves most of the work at
    // no cost in accuracy.
    void secondPass(std::span<const features::WordInfo> words, std::span<const Upos> guesses,
                    std::span<const std::int32_t> margins, std::span<Upos> out) const {
        std::uint64_t feats[features::kMaxFeatures];
        for (std::size_t i = 0; i < words.size(); ++i) {
            if (words[i].sureTag >= 0 || margins[i] >= confidentMargin) {
                out[i] = guesses[i];
                continue;
            }
            const int n = features::extract(words, i, out, guesses.data(), feats);
            Scores scores{};
            score(feats, n, 1, scores);
            out[i] = best(scores.data(), words[i].alphanumeric);
        }
    }

    static std::int32_t marginOf(const Scores& scores, Upos chosen, bool alphanumeric) {
        std::int32_t second = std::numeric_limits<std::int32_t>::min();
        for (int t = 0; t < kUposCount; ++t) {
            if (t == static_cast<int>(chosen) || (alphanumeric && t == static_cast<int>(Upos::PUNCT))) continue;
            second = std::max(second, scores[std::size_t(t)]);
        }
        return scores[static_cast<std::size_t>(chosen)] - second;
    }
};

TaggerModel::TaggerModel(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
TaggerModel::~TaggerModel() = default;

ModelLoad TaggerModel::parse(std::string_view bytes) {
    modelformat::Contents contents;
    if (std::string error = modelformat::read(bytes, contents); !error.empty()) return {nullptr, error};
    if (contents.weights.size() >= (1u << 26)) return {nullptr, "too many weights"};
    for (std::uint32_t i = 0; i + 1 < contents.starts.size(); ++i)
        if (contents.starts[i + 1] - contents.starts[i] > kUposCount) return {nullptr, "weight row too long"};
    for (std::uint8_t c : contents.classes)
        if (c >= kUposCount) return {nullptr, "unknown tag in weights"};
    for (std::uint32_t seen : contents.lexiconTags)
        if ((seen >> modelformat::kSureTagShift) > kUposCount) return {nullptr, "unknown tag in lexicon"};
    auto impl = std::make_unique<Impl>();
    impl->build(contents);
    return {std::make_shared<const TaggerModel>(std::move(impl)), {}};
}

ModelLoad TaggerModel::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {nullptr, "cannot open " + path};
    // istream::read turns a read error (a folder, a failing disk) into badbit;
    // the file buffer itself would throw it.
    std::string bytes;
    char buffer[1 << 16];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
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
    std::vector<std::int32_t> margins(words.size());
    impl_->firstPass(infos, guesses, margins);
    impl_->secondPass(infos, guesses, margins, out.first(words.size()));
}

std::string defaultModelPath() { return resourcePath("tagger/partsong-en.model"); }

std::shared_ptr<const TaggerModel> sharedTaggerModel() {
    static const std::shared_ptr<const TaggerModel> shared = [] {
        ModelLoad loaded = TaggerModel::load(defaultModelPath());
        if (!loaded.model)
            std::fprintf(stderr,
                         "partsong: the tagger model could not be loaded (%s); every word is tagged OtherWord\n",
                         loaded.error.c_str());
        return loaded.model;
    }();
    return shared;
}

}  // namespace partsong
