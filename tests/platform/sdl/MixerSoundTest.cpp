/*
 * Tests MixerSound. delayedBy(n) builds a chunk of n frames of zeros followed by the decoded
 * bytes, with n clamped to 0 through kLeadFrames. The chunk keeps the decoded volume and an
 * allocated flag of 0. A sound built with false as its third argument ignores the delay.
 */
#include "platform/sdl/MixerSound.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace partsong {
namespace {

constexpr int kBytesPerFrame = 4;  // 16-bit stereo

// What a chunk plays, as bytes.
std::vector<Uint8> bytesOf(const Mix_Chunk& chunk) { return {chunk.abuf, chunk.abuf + chunk.alen}; }

TEST(MixerSound, aDelayedChunkIsThatManyFramesOfSilenceThenTheSoundHeldToTheLead) {
    std::vector<Uint8> samples(3 * kBytesPerFrame);
    // Bytes 1 to 12 differ from one another and from the zero lead, so a shifted or dropped byte
    // shows.
    for (std::size_t k = 0; k < samples.size(); ++k) samples[k] = static_cast<Uint8>(k + 1);
    Mix_Chunk decoded{0, samples.data(), static_cast<Uint32>(samples.size()), 77};
    const MixerSound sound(decoded, kBytesPerFrame, true);

    struct Case {
        int asked, silentFrames;
    };
    // Asking 5 gives 20 zero bytes, then the 12 sample bytes. A negative request is clamped to no
    // lead, and one beyond kLeadFrames to exactly kLeadFrames.
    for (const Case c : {Case{0, 0}, Case{5, 5}, Case{-3, 0}, Case{MixerSound::kLeadFrames, MixerSound::kLeadFrames},
                         Case{MixerSound::kLeadFrames + 1000, MixerSound::kLeadFrames}}) {
        const Mix_Chunk chunk = sound.delayedBy(c.asked);
        std::vector<Uint8> expected(static_cast<std::size_t>(c.silentFrames * kBytesPerFrame), 0);
        expected.insert(expected.end(), samples.begin(), samples.end());
        EXPECT_EQ(bytesOf(chunk), expected) << "asked " << c.asked;
        EXPECT_EQ(chunk.volume, 77);
        EXPECT_EQ(chunk.allocated, 0) << "SDL_mixer must not free borrowed audio";
    }
}

TEST(MixerSound, withoutZeroSilenceASoundHasNoLeadAndStartsAtTheBuffer) {
    std::vector<Uint8> samples(2 * kBytesPerFrame, 0x90);
    Mix_Chunk decoded{0, samples.data(), static_cast<Uint32>(samples.size()), 128};
    const MixerSound sound(decoded, kBytesPerFrame, false);
    EXPECT_EQ(bytesOf(sound.delayedBy(100)), samples);
}

}  // namespace
}  // namespace partsong
