#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "ports/AudioEngine.h"

namespace partsong {

// Turns interleaved 16-bit audio of any rate and channel count into mono at
// one rate, as a stream: buffers go in as they come, and what a buffer gives
// does not depend on how the stream was cut into buffers.
//
// Channels are averaged. The rate changes by band-limited interpolation with
// a Kaiser-windowed sinc, cut off just below the lower rate's Nyquist
// frequency, so that nothing above it folds back into the speech band.
class AudioConverter {
public:
    // `from` needs at least one channel and a positive rate; `toRate` > 0.
    AudioConverter(AudioFormat from, int toRate);

    // Appends to `out` what `interleaved` gives. Some output waits for the
    // input that follows it, since the filter looks a few samples ahead.
    void convert(std::span<const std::int16_t> interleaved, std::vector<std::int16_t>& out);
    // Appends the rest, as if silence followed the last input.
    void flush(std::vector<std::int16_t>& out);

private:
    void produce(std::int64_t endOfInput, std::vector<std::int16_t>& out);
    float tap(double distance) const;

    int channels_;
    std::int64_t fromRate_;
    std::int64_t toRate_;
    bool sameRate_;
    double cutoff_ = 1;            // of the input's Nyquist frequency
    int halfWidth_ = 0;            // filter taps on each side, in input samples
    std::vector<float> window_;    // the filter's shape from its centre out
    std::vector<float> input_;     // mono input not yet used up
    std::int64_t inputStart_ = 0;  // position of input_[0] in the stream
    std::int64_t inputEnd_ = 0;    // input samples so far
    std::int64_t nextOutput_ = 0;  // position of the next output sample
};

}  // namespace partsong
