#pragma once

#include <cstdint>
#include <optional>

#include "ports/AudioEngine.h"

namespace partsong {

// The audio engine of a window without a microphone: it never starts, and
// says why.
class NoMicrophone final : public AudioEngine, public AudioInputNode {
public:
    AudioInputNode& inputNode() override { return *this; }
    void prepare() override {}
    std::optional<AudioError> startAndReturnError() override {
        return AudioError{"There is no microphone to listen to."};
    }
    bool isRunning() const override { return false; }
    void stop() override {}
    AudioFormat outputFormatForBus(int) const override { return {16000, 1}; }
    std::optional<AudioError> installTapOnBus(int, std::uint32_t, AudioFormat, AudioTapBlock) override {
        return std::nullopt;
    }
    void removeTapOnBus(int) override {}
};

}  // namespace partsong
