// Listens to the microphone through the capture engine and prints its level
// four times a second, to check by ear and eye that dictation hears you:
//   partsong-record-check [SECONDS]   (default 5)
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/sdl/SdlAudioEngine.h"

namespace {

double decibels(double level) { return level > 0 ? 20 * std::log10(level / 32768.0) : -120.0; }

}  // namespace

int main(int argc, char** argv) {
    double seconds = 5;
    if (argc > 2 || (argc == 2 && (seconds = std::atof(argv[1])) <= 0)) {
        std::fprintf(stderr, "usage: partsong-record-check [SECONDS]\n");
        return 2;
    }

    partsong::SdlAudioEngine engine;
    auto& node = engine.inputNode();
    constexpr std::uint32_t kQuarterSecond = partsong::SdlAudioEngine::kSampleRate / 4;
    // Printed from the capture thread, the only one that touches stdout meanwhile.
    const auto tapError = node.installTapOnBus(
        0, kQuarterSecond, node.outputFormatForBus(0),
        [](const partsong::AudioPCMBuffer& buffer, partsong::AudioTime when) {
            double sum = 0;
            int peak = 0;
            for (const std::int16_t sample : buffer.samples) {
                sum += static_cast<double>(sample) * sample;
                peak = std::max(peak, std::abs(static_cast<int>(sample)));
            }
            const double rms = std::sqrt(sum / static_cast<double>(buffer.samples.size()));
            const int bar = std::max(0, static_cast<int>(60 + decibels(rms)));
            std::printf("%6.2f s  peak %6.1f dBFS  rms %6.1f dBFS  %s\n",
                        static_cast<double>(when.sampleTime) / buffer.format.sampleRate, decibels(peak), decibels(rms),
                        std::string(static_cast<std::size_t>(bar), '#').c_str());
            std::fflush(stdout);
        });
    if (tapError) {
        std::fprintf(stderr, "%s\n", tapError->description.c_str());
        return 1;
    }
    if (const auto error = engine.startAndReturnError()) {
        std::fprintf(stderr, "%s\n", error->description.c_str());
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    engine.stop();
    return 0;
}
