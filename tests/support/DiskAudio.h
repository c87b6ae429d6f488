#pragma once

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace partsong::test {

// A 16-bit PCM WAV file of interleaved samples.
void writeWav(const std::filesystem::path& file, int rate, int channels, const std::vector<std::int16_t>& samples);
// `frames` frames of `channels` channels: `level` at the first frame only, then silence.
std::vector<std::int16_t> click(int frames, std::int16_t level, int channels = 2);
// `frames` frames of `channels` channels, all at `level`.
std::vector<std::int16_t> plateau(int frames, std::int16_t level, int channels = 2);

// Points SDL's next audio start-up at the disk driver, writing to `file` in
// real time: `delayMilliseconds` per buffer when given, else SDL's default.
void useDiskDriver(const std::filesystem::path& file, std::optional<int> delayMilliseconds = std::nullopt);
// Headerless 16-bit little-endian samples, what the disk driver captures from.
void writeRaw(const std::filesystem::path& file, const std::vector<std::int16_t>& samples);
// Points the disk driver's capture at `file`; read when a capture device opens.
void useDiskInput(const std::filesystem::path& file);
// The left channel of the float stereo the disk driver wrote, in steps of
// 16-bit samples (1.0 is 32768), rounded: the samples of 16-bit sound files
// come back as they were, and their sums exactly.
std::vector<int> readLeftChannel(const std::filesystem::path& file);
// The largest magnitude in the float stereo the disk driver wrote; 1.0 is full scale.
float peakOf(const std::filesystem::path& file);
// Where clicks of `level` start in `samples`, a frame once per click: clicks
// that start together add up. Null if a sample is not a whole number of clicks.
std::optional<std::vector<std::size_t>> clickOnsets(const std::vector<int>& samples, int level);
// Lengths of the runs of frames at exactly `level`, in order.
std::vector<std::size_t> runsAt(const std::vector<int>& samples, int level);
// Lengths of the runs of consecutive samples for which `keep` holds.
std::vector<std::size_t> runsWhere(const std::vector<int>& samples, const std::function<bool(int)>& keep);

// When each buffer left SDL_mixer, on the steady clock, so that a frame of the
// disk driver's file can be placed in time. Start it with the output open
// and end it after the output closed: SDL_mixer calls it until then.
class MixClock {
public:
    using Clock = std::chrono::steady_clock;

    MixClock();
    ~MixClock();
    MixClock(const MixClock&) = delete;
    MixClock& operator=(const MixClock&) = delete;

    // The time `frame` of a file of `totalFrames` frames was mixed. Buffers
    // are matched from the file's end, as SDL writes silence of its own
    // before the mixer starts. Null for a frame from before the clock.
    std::optional<Clock::time_point> timeOfFrame(std::size_t frame, std::size_t totalFrames) const;
    // Which buffer, counting from the clock's first, holds `frame`.
    std::optional<std::size_t> bufferOfFrame(std::size_t frame, std::size_t totalFrames) const;
    // When buffer `buffer`, counting from the clock's first, was mixed.
    std::optional<Clock::time_point> timeOfBuffer(std::size_t buffer) const;
    // The length of the buffers mixed so far; 0 before the first.
    Clock::duration bufferLength() const;
    // Buffers mixed so far; from any thread. A play started between two
    // readings a and b sounds from buffer a to b: SDL_mixer takes the play
    // and mixes each buffer under the same lock.
    std::size_t buffersMixed() const;
    // CPU time the mixing thread had used by its latest buffer; zero before
    // the first.
    std::chrono::nanoseconds mixingThreadCpu() const;
    // How long after the one before it buffer `buffer` was mixed; null for
    // the first and for one not mixed yet.
    std::optional<Clock::duration> gapBefore(std::size_t buffer) const;

private:
    static void SDLCALL record(void* self, Uint8* stream, int bytes);

    std::vector<Clock::time_point> mixed;    // written by the audio thread while the output is open
    std::atomic<std::int64_t> mixingCpu{0};  // nanoseconds
    std::atomic<std::size_t> count{0};
    int rate = 0;
    int bytesPerFrame = 0;
    int framesPerBuffer = 0;
};

}  // namespace partsong::test
