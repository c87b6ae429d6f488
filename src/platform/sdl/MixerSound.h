#pragma once

#include <SDL_mixer.h>

#include <cstdint>
#include <vector>

namespace partsong {

// A sound decoded to the mixer's format, behind a lead of silence. SDL_mixer
// starts every play at the first frame of a buffer; a play meant to start n
// frames into one begins n frames before the end of the lead, and so is
// heard at its own frame.
class MixerSound {
public:
    // 93 ms at 44.1 kHz: room for the largest buffers an output may take in
    // place of the small one asked for, at 16 kB a sound file. A start
    // later than this within a buffer is held to it.
    static constexpr int kLeadFrames = 4096;

    // A copy of `decoded`'s audio. Without a lead when the format's silence
    // is not all zero bytes (unsigned samples): such sounds start at the
    // buffer, as SDL_mixer's own do.
    MixerSound(const Mix_Chunk& decoded, int bytesPerFrame, bool zeroIsSilence);

    // A chunk that sounds `frames` frames of silence and then the sound,
    // borrowing this sound's audio: it must not outlive it.
    Mix_Chunk delayedBy(int frames) const;

private:
    std::vector<Uint8> audio;  // the lead, then the sound
    int bytesPerFrame;
    int lead;
    std::uint32_t soundBytes;
    Uint8 volume;
};

}  // namespace partsong
