#include "audio/AudioConverter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace partsong {
namespace {

// Sinc lobes on each side of the centre at the lower rate: enough for a
// steep edge at modest cost (96 taps a sample from 48 kHz to 16 kHz).
constexpr int kZeroCrossings = 16;
// The cut-off, as a fraction of the lower Nyquist frequency: at 16 kHz the
// band stays flat to the 6.8 kHz the speech model listens to, and what folds
// back from just above 8 kHz lands above that.
constexpr double kRolloff = 0.94;
constexpr double kKaiserBeta = 8.0;
constexpr int kStepsPerSample = 256;

// Modified Bessel function of the first kind, order 0, by its power series.
double besselI0(double x) {
    double sum = 1, term = 1;
    for (int k = 1; term > 1e-12 * sum; ++k) {
        const double half = x / (2.0 * k);
        term *= half * half;
        sum += term;
    }
    return sum;
}

double sinc(double x) {
    if (x == 0) return 1;
    const double px = std::numbers::pi * x;
    return std::sin(px) / px;
}

std::int16_t toSample(double value) {
    return static_cast<std::int16_t>(std::clamp(std::lround(value), -32768L, 32767L));
}

}  // namespace

AudioConverter::AudioConverter(AudioFormat from, int toRate)
    : channels_(std::max(1, from.channelCount)),
      fromRate_(std::max(1L, std::lround(from.sampleRate))),
      toRate_(std::max(1, toRate)),
      sameRate_(fromRate_ == toRate_) {
    if (sameRate_) return;
    cutoff_ = kRolloff * std::min(1.0, static_cast<double>(toRate_) / static_cast<double>(fromRate_));
    halfWidth_ = static_cast<int>(std::ceil(kZeroCrossings / cutoff_));
    const double i0Beta = besselI0(kKaiserBeta);
    window_.resize(static_cast<std::size_t>(halfWidth_) * kStepsPerSample + 1);
    for (std::size_t k = 0; k < window_.size(); ++k) {
        const double x = static_cast<double>(k) / kStepsPerSample;
        const double r = x / halfWidth_;
        const double kaiser = besselI0(kKaiserBeta * std::sqrt(std::max(0.0, 1 - r * r))) / i0Beta;
        window_[k] = static_cast<float>(cutoff_ * sinc(cutoff_ * x) * kaiser);
    }
}

float AudioConverter::tap(double distance) const {
    const double position = std::abs(distance) * kStepsPerSample;
    const auto k = static_cast<std::size_t>(position);
    if (k + 1 >= window_.size()) return 0;
    const auto weight = static_cast<float>(position - static_cast<double>(k));
    return window_[k] + weight * (window_[k + 1] - window_[k]);
}

void AudioConverter::convert(std::span<const std::int16_t> interleaved, std::vector<std::int16_t>& out) {
    const std::size_t frames = interleaved.size() / static_cast<std::size_t>(channels_);
    if (sameRate_) {
        out.reserve(out.size() + frames);
        for (std::size_t f = 0; f < frames; ++f) {
            int sum = 0;
            for (int c = 0; c < channels_; ++c)
                sum += interleaved[f * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(c)];
            out.push_back(toSample(static_cast<double>(sum) / channels_));
        }
        return;
    }
    input_.reserve(input_.size() + frames);
    for (std::size_t f = 0; f < frames; ++f) {
        int sum = 0;
        for (int c = 0; c < channels_; ++c)
            sum += interleaved[f * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(c)];
        input_.push_back(static_cast<float>(sum) / static_cast<float>(channels_));
    }
    inputEnd_ += static_cast<std::int64_t>(frames);
    produce(inputEnd_, out);
}

void AudioConverter::flush(std::vector<std::int16_t>& out) {
    if (sameRate_) return;
    // Every output up to the end of the input, its look-ahead reading silence.
    produce(inputEnd_ + halfWidth_, out);
    input_.clear();
    inputStart_ = inputEnd_;
}

void AudioConverter::produce(std::int64_t knownEnd, std::vector<std::int16_t>& out) {
    for (;;) {
        // Output n stands at input position n x from / to, kept exact as a
        // fraction so that long streams do not drift.
        const std::int64_t numerator = nextOutput_ * fromRate_;
        const std::int64_t centre = numerator / toRate_;
        if (numerator >= inputEnd_ * toRate_ || centre + halfWidth_ >= knownEnd) break;
        const double position =
            static_cast<double>(centre) + static_cast<double>(numerator % toRate_) / static_cast<double>(toRate_);
        double sum = 0;
        const std::int64_t first = std::max(centre - halfWidth_ + 1, inputStart_);
        const std::int64_t last = std::min<std::int64_t>(centre + halfWidth_, inputEnd_ - 1);
        for (std::int64_t i = first; i <= last; ++i)
            sum += static_cast<double>(input_[static_cast<std::size_t>(i - inputStart_)]) *
                   tap(position - static_cast<double>(i));
        out.push_back(toSample(sum));
        ++nextOutput_;
    }
    // Keep only what the next output's filter still reaches.
    const std::int64_t keepFrom = nextOutput_ * fromRate_ / toRate_ - halfWidth_ + 1;
    if (keepFrom > inputStart_) {
        const auto drop = static_cast<std::size_t>(
            std::min<std::int64_t>(keepFrom - inputStart_, static_cast<std::int64_t>(input_.size())));
        input_.erase(input_.begin(), input_.begin() + static_cast<std::ptrdiff_t>(drop));
        inputStart_ += static_cast<std::int64_t>(drop);
    }
}

}  // namespace partsong
