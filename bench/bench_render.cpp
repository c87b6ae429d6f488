// Speed of `partsong render`: a 1,000-word text from tagging to the WAV file
// on disk, and the mix alone, fast and dense. "x_realtime" is seconds of
// audio written per second of CPU time (shown as a rate, "k/s" = x 1000).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Prose.h"
#include "doubles/NullConsole.h"
#include "language/TaggerModel.h"
#include "melody/Scan.h"
#include "render/Render.h"

namespace {

using namespace partsong;

using bench::proseOfWords;

std::string outputPath() { return (std::filesystem::temp_directory_path() / "partsong-bench-render.wav").string(); }

void report(benchmark::State& state, const RenderResult& result) {
    if (!result.ok()) state.SkipWithError(result.error.c_str());
    const double audioSeconds = double(result.frames) / kRenderFormat.rate;
    state.counters["audio_s"] = audioSeconds;
    state.counters["x_realtime"] = benchmark::Counter(audioSeconds, benchmark::Counter::kIsIterationInvariantRate);
}

// What the command does: scan the text, load the bank, mix, write the file.
void renderText(benchmark::State& state) {
    const std::string text = proseOfWords(static_cast<std::size_t>(state.range(0)));
    const auto model = sharedTaggerModel();
    const double time = static_cast<double>(0.13f);
    RenderResult result;
    for (auto _ : state) {
        NullConsole console;
        const std::vector<std::string> melody = scan(text, model, console);
        result = renderMelody(melody, time, bundledSounds(), outputPath());
    }
    report(state, result);
}
BENCHMARK(renderText)->Arg(1000)->Unit(benchmark::kMillisecond);

// The mix of a melody already scanned, at the slowest and the fastest tempo:
// at 0.01 s some 55 notes sound at once.
void renderMelodyAlone(benchmark::State& state) {
    NullConsole console;
    const std::vector<std::string> melody = scan(proseOfWords(1000), sharedTaggerModel(), console);
    const double time = static_cast<double>(state.range(0)) / 100.0;
    RenderResult result;
    for (auto _ : state) result = renderMelody(melody, time, bundledSounds(), outputPath());
    report(state, result);
}
BENCHMARK(renderMelodyAlone)->Arg(1)->Arg(13)->Arg(25)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
