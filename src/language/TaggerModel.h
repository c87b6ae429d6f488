#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "language/LexicalClass.h"

namespace partsong {

class TaggerModel;

struct ModelLoad {
    std::shared_ptr<const TaggerModel> model;  // null on failure
    std::string error;                         // why it failed, for a diagnostic line
};

// A trained averaged-perceptron part-of-speech model: two greedy passes, the
// second seeing the first pass's guesses on both sides. Immutable once loaded,
// so one instance is shared by every tagger of the process.
class TaggerModel {
public:
    static ModelLoad load(const std::string& path);
    static ModelLoad parse(std::string_view bytes);

    // Tags one sentence: out[i] is the tag of words[i]. A word holding a
    // letter or a digit is never tagged PUNCT.
    void tagSentence(std::span<const std::string_view> words, std::span<Upos> out) const;

    struct Impl;
    explicit TaggerModel(std::unique_ptr<Impl> impl);
    ~TaggerModel();
    const Impl& impl() const { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

// The model shipped with the application, loaded on first use and shared.
// Null when it is missing or damaged; the first call then writes one line
// saying so to stderr.
std::shared_ptr<const TaggerModel> sharedTaggerModel();

// Where the shipped model file is looked for.
std::string defaultModelPath();

}  // namespace partsong
