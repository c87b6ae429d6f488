#pragma once

#include <memory>
#include <string>

#include "ports/Player.h"

namespace partsong {

class SdlMixer;

// Players over SDL2_mixer, each play on a mixer channel of its own so that
// plays overlap; channels are added whenever all are busy. play() starts at
// the next device buffer; playAtTime(), on the steady clock, at its own frame
// of the buffer that holds its time, so that a start handed over ahead of
// time is as punctual as the audio thread, whatever the main thread's delays.
// The end of a play is reported on the thread that opened the factory,
// which must run a Qt event loop: the main thread.
//
// One factory may be open at a time. Players may outlive it; from its close
// on they are silent: not playing, and play() fails.
class SdlPlayerFactory final : public PlayerFactory {
public:
    // Stereo at the sound bank's rate, so that its files play as they are,
    // without resampling; mixed in float and limited below full scale, so
    // that however many plays overlap the output never clips (PeakLimiter).
    static constexpr int kSampleRate = 44100;
    // 5.8 ms: play() waits for at most one buffer, and a playAtTime() handed
    // over later than its time for at most that.
    static constexpr int kBufferFrames = 256;

    // Opens the sound output (SDL_AUDIODRIVER chooses another driver). Null,
    // with `error` saying why, when there is none or one is already open.
    static std::unique_ptr<SdlPlayerFactory> open(std::string& error);
    ~SdlPlayerFactory() override;
    SdlPlayerFactory(const SdlPlayerFactory&) = delete;
    SdlPlayerFactory& operator=(const SdlPlayerFactory&) = delete;

    // Fails, with the path and SDL's reason, for a file that is missing,
    // empty, cut short or not audio. Players of one file share its decoded
    // sound while the file stays unchanged on disk.
    Made makePlayer(const std::string& path) override;

    // The output as the device took it; the device may differ from what
    // was asked for.
    int sampleRate() const;
    int outputChannels() const;

private:
    explicit SdlPlayerFactory(std::shared_ptr<SdlMixer> mixer);
    std::shared_ptr<SdlMixer> mixer;
};

}  // namespace partsong
