#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace partsong {

// The layout of captured audio: 16-bit signed samples, channels interleaved.
struct AudioFormat {
    double sampleRate = 0;  // frames a second
    int channelCount = 0;
    friend bool operator==(const AudioFormat&, const AudioFormat&) = default;
};

// One block of captured audio.
struct AudioPCMBuffer {
    AudioFormat format;
    std::vector<std::int16_t> samples;  // frameLength() x channelCount values
    std::size_t frameLength() const {
        return format.channelCount > 0 ? samples.size() / static_cast<std::size_t>(format.channelCount) : 0;
    }
};

// When a buffer was captured: the position of its first frame, in frames
// counted from the start of the capture.
struct AudioTime {
    std::int64_t sampleTime = 0;
};

// A failure of the audio system, with a description for people.
struct AudioError {
    std::string description;
};

// Receives each captured buffer, on the engine's capture thread.
using AudioTapBlock = std::function<void(const AudioPCMBuffer& buffer, AudioTime when)>;

// The microphone's side of the engine. Bus 0 is the only bus.
class AudioInputNode {
public:
    virtual ~AudioInputNode() = default;
    // The format the node delivers on `bus`.
    virtual AudioFormat outputFormatForBus(int bus) const = 0;
    // Hands every captured buffer of `bufferSize` frames to `block` while the
    // engine runs. A bus takes one tap: installing a second one fails, as
    // does a bus other than 0 or a format other than the bus's own.
    virtual std::optional<AudioError> installTapOnBus(int bus, std::uint32_t bufferSize, AudioFormat format,
                                                      AudioTapBlock block) = 0;
    // Removes the tap of `bus`, if any; no buffer reaches it once this returns.
    virtual void removeTapOnBus(int bus) = 0;
};

// The audio engine whose input node is the microphone. Main thread only,
// except the taps, which run on the capture thread.
class AudioEngine {
public:
    virtual ~AudioEngine() = default;
    virtual AudioInputNode& inputNode() = 0;
    // Gets the capture ready so that starting is quick; harmless to repeat.
    virtual void prepare() = 0;
    // Starts capturing; an error (no capture device, the device refused)
    // leaves the engine stopped.
    virtual std::optional<AudioError> startAndReturnError() = 0;
    virtual bool isRunning() const = 0;
    // Stops capturing; once it returns no tap is called any more.
    virtual void stop() = 0;
};

}  // namespace partsong
