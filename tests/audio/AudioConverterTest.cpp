#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

#include "audio/AudioConverter.h"

namespace partsong {
namespace {

constexpr int kSpeechRate = 16000;

// One second of a sine in every channel, interleaved.
std::vector<std::int16_t> sine(int rate, int channels, double frequency, double amplitude) {
    std::vector<std::int16_t> samples;
    for (int n = 0; n < rate; ++n) {
        const double value = amplitude * std::sin(2 * std::numbers::pi * frequency * n / rate);
        for (int c = 0; c < channels; ++c) samples.push_back(static_cast<std::int16_t>(std::lround(value)));
    }
    return samples;
}

// Converts in microphone-sized buffers, as a recogniser receives them.
std::vector<std::int16_t> convert(AudioFormat from, const std::vector<std::int16_t>& samples,
                                  std::size_t framesPerBuffer = 1024) {
    AudioConverter converter(from, kSpeechRate);
    std::vector<std::int16_t> out;
    const std::size_t step = framesPerBuffer * static_cast<std::size_t>(from.channelCount);
    for (std::size_t first = 0; first < samples.size(); first += step) {
        const std::size_t count = std::min(step, samples.size() - first);
        converter.convert(std::span(samples).subspan(first, count), out);
    }
    converter.flush(out);
    return out;
}

double rms(const std::vector<std::int16_t>& samples) {
    double sum = 0;
    for (const std::int16_t s : samples) sum += static_cast<double>(s) * s;
    return std::sqrt(sum / static_cast<double>(std::max<std::size_t>(1, samples.size())));
}

struct ToneCase {
    int rate;
    int channels;
    double frequency;
};

class AudioConverterTone : public testing::TestWithParam<ToneCase> {};

// Output sample n stands for the instant n / 16000 s of the input, so the
// tone must come out where, how loud and at what pitch it went in.
TEST_P(AudioConverterTone, keepsPitchLevelAndTiming) {
    const auto [rate, channels, frequency] = GetParam();
    constexpr double kAmplitude = 10000;
    const std::vector<std::int16_t> out =
        convert({static_cast<double>(rate), channels}, sine(rate, channels, frequency, kAmplitude));

    ASSERT_EQ(out.size(), static_cast<std::size_t>(kSpeechRate));
    double worst = 0;
    // The edges see the silence before and after the tone.
    for (int n = 200; n < kSpeechRate - 200; ++n) {
        const double expected = kAmplitude * std::sin(2 * std::numbers::pi * frequency * n / kSpeechRate);
        worst = std::max(worst, std::abs(out[static_cast<std::size_t>(n)] - expected));
    }
    EXPECT_LT(worst, 0.01 * kAmplitude);
}

INSTANTIATE_TEST_SUITE_P(Rates, AudioConverterTone,
                         testing::Values(ToneCase{16000, 1, 1000}, ToneCase{16000, 2, 440}, ToneCase{8000, 1, 1000},
                                         ToneCase{11025, 1, 2000}, ToneCase{22050, 1, 3000}, ToneCase{44100, 2, 440},
                                         ToneCase{48000, 1, 6000}, ToneCase{44100, 1, 6500}));

// A tone above 8 kHz cannot be represented at 16 kHz; left in, it would fold
// back into the speech band (12 kHz as 4 kHz).
TEST(AudioConverter, removesWhatIsAboveTheNewNyquistFrequency) {
    for (const auto& [rate, frequency] : {std::pair{48000, 12000.0}, std::pair{44100, 9000.0}}) {
        const std::vector<std::int16_t> out = convert({static_cast<double>(rate), 1}, sine(rate, 1, frequency, 10000));
        EXPECT_LT(rms(out), 0.01 * 10000 / std::sqrt(2)) << rate << " Hz, tone " << frequency;
    }
}

TEST(AudioConverter, averagesTheChannels) {
    // Opposite channels cancel; unequal ones meet in the middle.
    std::vector<std::int16_t> opposite = sine(44100, 2, 440, 8000);
    for (std::size_t i = 1; i < opposite.size(); i += 2) opposite[i] = static_cast<std::int16_t>(-opposite[i]);
    EXPECT_LT(rms(convert({44100, 2}, opposite)), 1.0);

    const std::vector<std::int16_t> unequal = {1000, 3000, -200, -400, 7, 8};
    EXPECT_EQ(convert({16000, 2}, unequal), (std::vector<std::int16_t>{2000, -300, 8}));
}

// The recogniser gets buffers of whatever size the capture delivers.
TEST(AudioConverter, outputDoesNotDependOnHowTheInputIsCut) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> sample(-20000, 20000);
    std::vector<std::int16_t> noise(2 * 44100);
    for (std::int16_t& s : noise) s = static_cast<std::int16_t>(sample(random));

    const std::vector<std::int16_t> whole = convert({44100, 2}, noise, noise.size());
    for (const std::size_t frames : {1, 7, 333, 1024}) EXPECT_EQ(convert({44100, 2}, noise, frames), whole) << frames;
}

}  // namespace
}  // namespace partsong
