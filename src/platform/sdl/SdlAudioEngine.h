#pragma once

#include <cstdint>
#include <optional>

#include "platform/sdl/CaptureInputNode.h"
#include "ports/AudioEngine.h"

namespace partsong {

// The microphone through SDL2's default capture device, as 16 kHz mono
// 16-bit audio in blocks of 1024 frames; SDL converts whatever the hardware
// offers. SDL_AUDIODRIVER chooses the driver, as for the sound output, with
// which it shares SDL's audio subsystem; on the disk driver the capture
// reads SDL_DISKAUDIOFILEIN.
//
// The device is open from prepare() or the start on, and closed by stop(),
// so that the microphone is held only while it is wanted; each start
// therefore begins a fresh capture. The taps run on SDL's capture thread.
class SdlAudioEngine final : public AudioEngine {
public:
    static constexpr int kSampleRate = 16000;
    static constexpr int kChannels = 1;
    static constexpr int kBufferFrames = 1024;

    SdlAudioEngine();
    ~SdlAudioEngine() override;
    SdlAudioEngine(const SdlAudioEngine&) = delete;
    SdlAudioEngine& operator=(const SdlAudioEngine&) = delete;

    AudioInputNode& inputNode() override { return node; }
    // Opens the device, paused. A failure is kept quiet: the start tries
    // again and reports it.
    void prepare() override;
    // Opens the device if prepare() has not, and starts the capture. Fails
    // with SDL's reason when there is no capture device or it cannot be opened.
    std::optional<AudioError> startAndReturnError() override;
    bool isRunning() const override { return running; }
    // Closes the device, which ends SDL's capture thread: no tap runs after.
    void stop() override;

private:
    std::optional<AudioError> open();

    CaptureInputNode node;
    std::uint32_t device = 0;  // SDL_AudioDeviceID; 0 while closed
    bool running = false;
};

}  // namespace partsong
