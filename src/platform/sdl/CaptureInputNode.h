#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>

#include "ports/AudioEngine.h"

namespace partsong {

// The input node of a capture device: holds the tap of bus 0 and cuts the
// captured stream into buffers of the tap's size, whatever size of blocks
// the device delivers. Any size from 1 to kMaxTapFrames frames is served; a
// part-filled buffer is dropped when the capture ends or the tap goes.
//
// installTapOnBus and removeTapOnBus run on the main thread, deliver on the
// capture thread; the tap is called under the node's lock, so that a removed
// tap is never called again. The tap must not call back into the node.
class CaptureInputNode final : public AudioInputNode {
public:
    // Four seconds at 16 kHz: far beyond any use, short of an absurd allocation.
    static constexpr std::uint32_t kMaxTapFrames = 1 << 16;

    explicit CaptureInputNode(AudioFormat format);

    AudioFormat outputFormatForBus(int bus) const override;
    std::optional<AudioError> installTapOnBus(int bus, std::uint32_t bufferSize, AudioFormat format,
                                              AudioTapBlock block) override;
    void removeTapOnBus(int bus) override;

    // A new capture: frames are counted from 0 again.
    void beginCapture();
    // `frames` captured frames, interleaved; from the capture thread.
    void deliver(const std::int16_t* samples, std::size_t frames);

private:
    const AudioFormat format;
    std::mutex lock;    // guards everything below
    AudioTapBlock tap;  // empty when no tap is installed
    std::size_t tapFrames = 0;
    AudioPCMBuffer pending;     // the tap's next buffer, filling up
    std::int64_t captured = 0;  // frames since the start of the capture
};

}  // namespace partsong
