#include "audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace partsong {
namespace {

// Close enough to 1 to be 1, so that the recovery ends and samples pass
// unchanged again instead of creeping towards 1 for ever.
constexpr double kUnity = 1.0 - 1e-5;

}  // namespace

PeakLimiter::PeakLimiter(int rate, int channels)
    : channels_(std::max(1, channels)),
      attackStep_(static_cast<float>(1.0 / std::max(1.0, kAttackSeconds * rate))),
      releaseShare_(1.0 - std::exp(-1.0 / (kReleaseSeconds * std::max(1, rate)))) {}

void PeakLimiter::process(std::span<float> samples) {
    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels_);
    if (frames == 0) return;
    // Only the output's first buffers, or a larger one than before, allocate.
    if (allowed_.size() < frames) allowed_.resize(frames);

    // The gain each frame needs, then, going backwards, the ramp down to it
    // over the frames before.
    bool loud = false;
    float next = 1.0f;
    for (std::size_t frame = frames; frame-- > 0;) {
        float peak = 0.0f;
        for (int c = 0; c < channels_; ++c)
            peak = std::max(peak, std::abs(samples[frame * static_cast<std::size_t>(channels_) + c]));
        const float needed = peak > kCeiling ? kCeiling / peak : 1.0f;
        loud = loud || needed < 1.0f;
        next = std::min(needed, next + attackStep_);
        allowed_[frame] = next;
    }
    if (!loud && gain_ == 1.0) return;  // the common case: untouched

    for (std::size_t frame = 0; frame < frames; ++frame) {
        double gain = gain_ + (1.0 - gain_) * releaseShare_;
        if (gain >= kUnity) gain = 1.0;
        gain_ = std::min(gain, double{allowed_[frame]});
        if (gain_ == 1.0) continue;
        const auto scale = static_cast<float>(gain_);
        for (int c = 0; c < channels_; ++c) samples[frame * static_cast<std::size_t>(channels_) + c] *= scale;
    }
}

}  // namespace partsong
