#pragma once

#include <span>
#include <vector>

namespace partsong {

// Keeps a live mix of overlapping notes under full scale. Below the ceiling
// it is silent: every sample passes unchanged, so single notes and sparse
// melodies keep their level. Where the mix would pass it, the gain comes
// down ahead of the peak within the buffer (it cannot see into the next
// one, so a peak right at a buffer's start is met at once) and recovers
// smoothly afterwards, so that dense overlaps are turned down, never clipped.
class PeakLimiter {
public:
    static constexpr float kCeiling = 0.95f;  // of full scale; -0.45 dB
    static constexpr double kAttackSeconds = 0.0015;
    static constexpr double kReleaseSeconds = 0.06;  // time constant of the recovery

    PeakLimiter(int rate, int channels);

    // Limits one buffer of interleaved float samples in place; buffers come
    // in order, as the output plays them.
    void process(std::span<float> samples);

    // The gain at the end of the last buffer; 1 when nothing is held down.
    float gain() const { return static_cast<float>(gain_); }

private:
    int channels_;
    float attackStep_;            // the most the gain falls a frame ahead of a peak
    double releaseShare_;         // of the way back to 1 the gain goes each frame
    double gain_ = 1.0;           // double: in float the last steps to 1 would round away
    std::vector<float> allowed_;  // the highest gain each frame of a buffer may have
};

}  // namespace partsong
