#include "audio/Limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace partsong {
namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;

// `voices` copies of a 440 Hz tone of `level`, started together at `onset`
// and sounding for `frames`, as the mixer adds them up: interleaved stereo.
std::vector<float> stacked(int voices, float level, int onset, int frames, int total) {
    std::vector<float> mix(static_cast<std::size_t>(total * kChannels), 0.0f);
    for (int frame = onset; frame < std::min(total, onset + frames); ++frame) {
        const float sample = voices * level * static_cast<float>(std::sin(2 * std::numbers::pi * 440 * frame / kRate));
        for (int c = 0; c < kChannels; ++c) mix[static_cast<std::size_t>(frame * kChannels + c)] = sample;
    }
    return mix;
}

// Through the limiter in buffers of `bufferFrames`, as the output hands them over.
std::vector<float> limited(std::vector<float> mix, int bufferFrames) {
    PeakLimiter limiter(kRate, kChannels);
    const std::size_t step = static_cast<std::size_t>(bufferFrames * kChannels);
    for (std::size_t at = 0; at < mix.size(); at += step)
        limiter.process(std::span<float>(mix).subspan(at, std::min(step, mix.size() - at)));
    return mix;
}

float peak(const std::vector<float>& mix, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    float high = 0.0f;
    for (std::size_t i = from; i < std::min(to, mix.size()); ++i) high = std::max(high, std::abs(mix[i]));
    return high;
}

TEST(PeakLimiter, aMixBelowTheCeilingPassesUnchanged) {
    // A note of the bank's level, and several under the ceiling together.
    for (const int voices : {1, 2}) {
        const std::vector<float> mix = stacked(voices, 0.45f, 100, kRate / 2, kRate);
        EXPECT_EQ(limited(mix, 256), mix) << voices << " voices";
    }
}

TEST(PeakLimiter, denseOverlapsStayBelowTheCeilingAndTheLevelComesBackAfterThem) {
    struct Case {
        int voices;
        int onset;  // frames into the first buffer; 0 meets the peak at once
        int bufferFrames;
    };
    for (const Case c : {Case{8, 200, 256}, Case{30, 0, 256}, Case{100, 1000, 4096}, Case{3, 17, 441}}) {
        // A burst of overlapping voices, then one quiet note well after it.
        const int burst = kRate / 5;
        std::vector<float> mix = stacked(c.voices, 0.4f, c.onset, burst, 2 * kRate);
        const std::vector<float> quiet = stacked(1, 0.3f, kRate, kRate / 2, 2 * kRate);
        for (std::size_t i = 0; i < mix.size(); ++i) mix[i] += quiet[i];

        const std::vector<float> out = limited(mix, c.bufferFrames);
        const auto frame = [](int f) { return static_cast<std::size_t>(f * kChannels); };
        EXPECT_LE(peak(out), PeakLimiter::kCeiling + 1e-6f) << c.voices << " voices";
        // Turned down, not silenced: the burst is still near the ceiling.
        EXPECT_GT(peak(out, frame(c.onset), frame(c.onset + burst)), 0.8f * PeakLimiter::kCeiling);
        // Long after the burst the quiet note is itself again.
        const std::size_t later = frame(kRate + kRate / 4);
        EXPECT_TRUE(std::equal(out.begin() + static_cast<std::ptrdiff_t>(later), out.end(),
                               mix.begin() + static_cast<std::ptrdiff_t>(later)))
            << c.voices << " voices";
    }
}

TEST(PeakLimiter, theGainFallsAheadOfAPeakWithinItsBufferRatherThanJumping) {
    // A sudden loud onset in the middle of a buffer: the gain is already on
    // its way down when it comes, and no frame's gain differs from the one
    // before by more than the attack's step.
    const std::vector<float> mix = stacked(20, 0.4f, 300, 2000, 1024);
    const std::vector<float> out = limited(mix, 1024);
    float previous = 1.0f;
    std::size_t previousFrame = 0;
    const float step = static_cast<float>(1.0 / (PeakLimiter::kAttackSeconds * kRate));
    for (std::size_t f = 0; f < 1024; ++f) {
        const float in = mix[f * kChannels];
        if (std::abs(in) < 1e-2f) continue;  // no gain to read off silence
        const float gain = out[f * kChannels] / in;
        EXPECT_LE(std::abs(gain - previous), step * 1.01f * static_cast<float>(f - previousFrame) + 1e-4f)
            << "frame " << f;
        previous = gain;
        previousFrame = f;
    }
    EXPECT_LT(previous, 0.2f);  // and it did come down
}

}  // namespace
}  // namespace partsong
