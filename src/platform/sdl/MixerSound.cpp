/*
 * Copies a decoded chunk behind a lead of zero bytes, or no lead at all, and lends chunks that
 * begin part way into that lead.
 */
#include "platform/sdl/MixerSound.h"

#include <algorithm>

namespace partsong {

MixerSound::MixerSound(const Mix_Chunk& decoded, int bytesPerFrame_, bool zeroIsSilence)
    : bytesPerFrame(bytesPerFrame_),
      lead(zeroIsSilence ? kLeadFrames : 0),
      soundBytes(decoded.alen),
      volume(decoded.volume) {
    const std::size_t leadBytes = static_cast<std::size_t>(lead) * static_cast<std::size_t>(bytesPerFrame);
    audio.resize(leadBytes + decoded.alen, 0);
    std::copy_n(decoded.abuf, decoded.alen, audio.begin() + static_cast<std::ptrdiff_t>(leadBytes));
}

Mix_Chunk MixerSound::delayedBy(int frames) const {
    const int delay = std::clamp(frames, 0, lead);
    // Example: with lead 4096 and frames 100, the chunk begins 3996 frames in and sounds 100
    // frames of silence before the sound. Frames above the lead are held to it; frames below 0 are
    // held to 0.
    const auto offset = static_cast<std::size_t>(lead - delay) * static_cast<std::size_t>(bytesPerFrame);
    Mix_Chunk chunk{};
    chunk.allocated = 0;                                     // SDL_mixer must not free what it borrows
    chunk.abuf = const_cast<Uint8*>(audio.data() + offset);  // only ever read
    chunk.alen = soundBytes + static_cast<Uint32>(delay * bytesPerFrame);
    chunk.volume = volume;
    return chunk;
}

}  // namespace partsong
