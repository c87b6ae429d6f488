/*
 * Implements the capture node's single tap on bus 0. installTapOnBus checks bus, format, size and
 * block, then stores the tap and sizes the pending buffer under the lock. deliver, on the capture
 * thread, slices each device block into tap-sized buffers and calls the tap whenever one fills.
 * removeTapOnBus and beginCapture empty the pending buffer, so a part-filled one is dropped.
 * captured counts every frame of the capture, whether or not a tap is installed.
 */
#include "platform/sdl/CaptureInputNode.h"

#include <algorithm>
#include <string>
#include <utility>

namespace partsong {
namespace {

// Example: 16000 Hz with 1 channel gives "16000 Hz, 1 channel"; any other count takes the plural.
std::string describe(AudioFormat format) {
    return std::to_string(static_cast<long>(format.sampleRate)) + " Hz, " + std::to_string(format.channelCount) +
           (format.channelCount == 1 ? " channel" : " channels");
}

}  // namespace

// pending carries the node's format from the start, so every buffer handed to a tap is already
// tagged with it.
CaptureInputNode::CaptureInputNode(AudioFormat nodeFormat) : format(nodeFormat) { pending.format = format; }

AudioFormat CaptureInputNode::outputFormatForBus(int bus) const { return bus == 0 ? format : AudioFormat{}; }

std::optional<AudioError> CaptureInputNode::installTapOnBus(int bus, std::uint32_t bufferSize, AudioFormat tapFormat,
                                                            AudioTapBlock block) {
    if (bus != 0) return AudioError{"the input node has no bus " + std::to_string(bus)};
    if (tapFormat != format)
        return AudioError{"a tap on bus 0 takes its format (" + describe(format) + "), not " + describe(tapFormat)};
    if (bufferSize == 0 || bufferSize > kMaxTapFrames)
        return AudioError{"a tap's buffer size must be 1 to " + std::to_string(kMaxTapFrames) + " frames, not " +
                          std::to_string(bufferSize)};
    if (!block) return AudioError{"a tap needs a block"};

    const std::lock_guard guard(lock);
    if (tap) return AudioError{"a tap is already installed on bus 0"};
    tap = std::move(block);
    tapFrames = bufferSize;
    pending.samples.clear();
    pending.samples.reserve(tapFrames * static_cast<std::size_t>(format.channelCount));
    return std::nullopt;
}

void CaptureInputNode::removeTapOnBus(int bus) {
    if (bus != 0) return;
    AudioTapBlock removed;
    {
        const std::lock_guard guard(lock);
        removed = std::move(tap);
        tap = nullptr;
        pending.samples.clear();
    }
    // `removed` goes here, outside the lock: its captures may be heavy.
}

void CaptureInputNode::beginCapture() {
    const std::lock_guard guard(lock);
    captured = 0;
    pending.samples.clear();
}

void CaptureInputNode::deliver(const std::int16_t* samples, std::size_t frames) {
    const auto channels = static_cast<std::size_t>(format.channelCount);
    const std::lock_guard guard(lock);
    if (!tap) {
        captured += static_cast<std::int64_t>(frames);
        return;
    }
    while (frames > 0) {
        // Example: with tapFrames 1600, 1024 frames pending and a block of 1024, take is 576,
        // which fills and delivers the buffer; the next pass puts the remaining 448 into a fresh
        // one.
        const std::size_t take = std::min(frames, tapFrames - pending.frameLength());
        pending.samples.insert(pending.samples.end(), samples, samples + take * channels);
        samples += take * channels;
        frames -= take;
        captured += static_cast<std::int64_t>(take);
        if (pending.frameLength() == tapFrames) {
            // captured has just passed the buffer's last frame, so subtracting tapFrames gives the
            // frame the buffer starts at.
            tap(pending, AudioTime{captured - static_cast<std::int64_t>(tapFrames)});
            pending.samples.clear();
        }
    }
}

}  // namespace partsong
