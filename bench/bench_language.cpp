// Speed of the language layer: the model alone (goal: at least a million
// tokens a second), the tokenizer, a whole tag of a text, a scan as a
// keystroke runs it, and loading the model.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Prose.h"
#include "doubles/NullConsole.h"
#include "language/Tagger.h"
#include "language/TaggerModel.h"
#include "language/Tokenizer.h"
#include "melody/Scan.h"

namespace {

using namespace partsong;

using bench::proseOfWords;

std::vector<std::vector<std::string>> sentencesOf(const std::string& text) {
    std::vector<std::vector<std::string>> out(1);
    for (const Token& t : tokenize(text)) {
        if (t.kind == TokenKind::Whitespace || t.kind == TokenKind::LineBreak) continue;
        out.back().emplace_back(t.textIn(text));
        const std::string& last = out.back().back();
        if (last == "." || last == "?" || last == "!") out.emplace_back();
    }
    return out;
}

// The model alone on prose (0) or on text typed in a hurry (1).
void modelAlone(benchmark::State& state) {
    const auto model = sharedTaggerModel();
    const auto sentences = sentencesOf(proseOfWords(5000, state.range(0) == 0 ? bench::kProse : bench::kCasualProse));
    std::vector<std::vector<std::string_view>> views;
    std::size_t tokens = 0;
    for (const auto& s : sentences) {
        views.emplace_back(s.begin(), s.end());
        tokens += s.size();
    }
    std::vector<Upos> tags(256);
    for (auto _ : state) {
        for (const auto& s : views) {
            tags.resize(s.size());
            model->tagSentence(s, tags);
        }
        benchmark::DoNotOptimize(tags.data());
    }
    state.counters["tokens/s"] =
        benchmark::Counter(double(tokens) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(modelAlone)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void tokenizer(benchmark::State& state) {
    const std::string text = proseOfWords(5000);
    for (auto _ : state) benchmark::DoNotOptimize(tokenize(text));
    state.SetBytesProcessed(std::int64_t(text.size()) * state.iterations());
}
BENCHMARK(tokenizer)->Unit(benchmark::kMillisecond);

void tagText(benchmark::State& state) {
    const std::string text = proseOfWords(static_cast<std::size_t>(state.range(0)));
    const auto model = sharedTaggerModel();
    for (auto _ : state) {
        Tagger tagger(model);
        tagger.setString(text);
        benchmark::DoNotOptimize(tagger.tokens().data());
    }
    state.SetBytesProcessed(std::int64_t(text.size()) * state.iterations());
}
BENCHMARK(tagText)->Arg(5000)->Arg(150000)->Unit(benchmark::kMillisecond);

// A whole scan as a keystroke runs it, diagnostics discarded.
void scanText(benchmark::State& state) {
    const std::string text = proseOfWords(static_cast<std::size_t>(state.range(0)));
    const auto model = sharedTaggerModel();
    NullConsole console;
    for (auto _ : state) benchmark::DoNotOptimize(scan(text, model, console));
    state.SetBytesProcessed(std::int64_t(text.size()) * state.iterations());
}
BENCHMARK(scanText)->Arg(5000)->Arg(150000)->Unit(benchmark::kMillisecond);

// Goals: under 50 ms, and a file under 5 MB.
void loadModel(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(TaggerModel::load(defaultModelPath()));
    state.counters["file MB"] = double(std::filesystem::file_size(defaultModelPath())) / 1e6;
}
BENCHMARK(loadModel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
