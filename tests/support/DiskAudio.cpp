/*
 * Test helpers for sound through SDL's disk driver. They write 16-bit PCM WAV files and raw
 * capture input, build click and plateau signals, and point SDL at the disk driver through
 * environment variables. They also read back the float stereo that the driver writes and find
 * clicks and runs in it. MixClock hooks SDL_mixer's post-mix callback to stamp each mixed buffer
 * on the steady clock, so a frame of the output file can be mapped to its buffer and moment. The
 * environment must be set before SDL opens audio, and the constructor throws unless the mixer
 * output is already open.
 */
#include "support/DiskAudio.h"

#include <SDL_mixer.h>

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace partsong::test {
namespace {

// The low byte goes out first, the little-endian order WAV uses, whatever the host's order.
void put16(std::ofstream& out, std::uint16_t value) {
    const char bytes[2] = {static_cast<char>(value & 0xff), static_cast<char>(value >> 8)};
    out.write(bytes, 2);
}

// The low half goes first, so 0x12345678 is written as 78 56 34 12.
void put32(std::ofstream& out, std::uint32_t value) {
    put16(out, static_cast<std::uint16_t>(value & 0xffff));
    put16(out, static_cast<std::uint16_t>(value >> 16));
}

}  // namespace

void writeWav(const std::filesystem::path& file, int rate, int channels, const std::vector<std::int16_t>& samples) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size counts everything after this field: 4 for WAVE, 24 for the fmt chunk (8 header
    // plus 16 body) and 8 for the data header, 36 in all, plus the sample bytes.
    put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, static_cast<std::uint16_t>(channels));
    put32(out, static_cast<std::uint32_t>(rate));
    // Byte rate is rate times channels times 2 bytes: 44100 Hz stereo gives 176400.
    put32(out, static_cast<std::uint32_t>(rate * channels * 2));
    // Block align is the bytes of one frame, 4 for stereo.
    put16(out, static_cast<std::uint16_t>(channels * 2));
    put16(out, 16);
    out.write("data", 4);
    put32(out, dataBytes);
    // The cast keeps the two's-complement bits, so -1 is written as ff ff.
    for (const std::int16_t sample : samples) put16(out, static_cast<std::uint16_t>(sample));
    // The stream is checked once, at the end. A failed open or write leaves the stream failed, so
    // any earlier failure surfaces here.
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

void writeRaw(const std::filesystem::path& file, const std::vector<std::int16_t>& samples) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (const std::int16_t sample : samples) put16(out, static_cast<std::uint16_t>(sample));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::vector<std::int16_t> click(int frames, std::int16_t level, int channels) {
    // All frames start silent; only the first frame's channels then get the level. For example,
    // click(3, 100, 2) gives {100,100,0,0,0,0}.
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames * channels), 0);
    for (int channel = 0; channel < channels; ++channel) samples[static_cast<std::size_t>(channel)] = level;
    return samples;
}

std::vector<std::int16_t> plateau(int frames, std::int16_t level, int channels) {
    return std::vector<std::int16_t>(static_cast<std::size_t>(frames * channels), level);
}

// SDL reads these variables when its audio starts, so this must run before the output opens.
void useDiskDriver(const std::filesystem::path& file, std::optional<int> delayMilliseconds) {
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    // Without a delay the variable is unset, so a delay from an earlier call does not carry over.
    if (delayMilliseconds)
        ::setenv("SDL_DISKAUDIODELAY", std::to_string(*delayMilliseconds).c_str(), 1);
    else
        ::unsetenv("SDL_DISKAUDIODELAY");
}

void useDiskInput(const std::filesystem::path& file) { ::setenv("SDL_DISKAUDIOFILEIN", file.c_str(), 1); }

namespace {

// Reads the file as raw floats in host byte order and drops trailing bytes too few for a float.
// memcpy sidesteps the alignment of the char buffer.
std::vector<float> readFloats(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<float> samples(bytes.size() / sizeof(float));
    if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

}  // namespace

std::vector<int> readLeftChannel(const std::filesystem::path& file) {
    const std::vector<float> samples = readFloats(file);
    std::vector<int> left;
    left.reserve(samples.size() / 2);
    // Even indices are the left channel of interleaved stereo. An unpaired last sample is skipped.
    for (std::size_t at = 0; at + 1 < samples.size(); at += 2)
        left.push_back(static_cast<int>(std::lround(samples[at] * 32768.0)));
    return left;
}

float peakOf(const std::filesystem::path& file) {
    float peak = 0.0f;
    // Both channels count. An empty or missing file gives 0.
    for (const float sample : readFloats(file)) peak = std::max(peak, std::abs(sample));
    return peak;
}

std::optional<std::vector<std::size_t>> clickOnsets(const std::vector<int>& samples, int level) {
    std::vector<std::size_t> onsets;
    for (std::size_t frame = 0; frame < samples.size(); ++frame) {
        const int sample = samples[frame];
        // Each nonzero sample must be a positive whole number k of levels, and the frame is listed
        // k times. With level 100, {0,200,0,100} gives {1,1,3}; a 150 or a negative sample gives
        // null.
        if (sample == 0) continue;
        if (sample % level != 0 || sample / level < 1) return std::nullopt;
        onsets.insert(onsets.end(), static_cast<std::size_t>(sample / level), frame);
    }
    return onsets;
}

std::vector<std::size_t> runsAt(const std::vector<int>& samples, int level) {
    return runsWhere(samples, [level](int sample) { return sample == level; });
}

std::vector<std::size_t> runsWhere(const std::vector<int>& samples, const std::function<bool(int)>& keep) {
    std::vector<std::size_t> runs;
    std::size_t length = 0;
    for (const int sample : samples) {
        if (keep(sample)) {
            ++length;
        } else if (length > 0) {
            runs.push_back(length);
            length = 0;
        }
    }
    // A run still open at the end is recorded too.
    if (length > 0) runs.push_back(length);
    return runs;
}

MixClock::MixClock() {
    Uint16 format = 0;
    int channels = 0;
    // Mix_QuerySpec returns 0 when no output is open.
    if (Mix_QuerySpec(&rate, &format, &channels) == 0) throw std::logic_error("MixClock needs the output open");
    // For example, 32-bit float stereo gives 2 * 32 / 8 = 8 bytes a frame.
    bytesPerFrame = channels * SDL_AUDIO_BITSIZE(format) / 8;
    mixed.reserve(1 << 16);
    // From here SDL_mixer calls record on its audio thread after each mixed buffer, with this
    // clock as user data.
    Mix_SetPostMix(&MixClock::record, this);
}

// Unregistering stops the callback from reaching this object once it is gone.
MixClock::~MixClock() { Mix_SetPostMix(nullptr, nullptr); }

void SDLCALL MixClock::record(void* self, Uint8*, int bytes) {
    auto* clock = static_cast<MixClock*>(self);
    clock->mixed.push_back(Clock::now());
    timespec cpu{};
    // The call comes from the mixing thread, so this reads that thread's CPU time.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    const std::int64_t nanoseconds = std::int64_t{cpu.tv_sec} * 1'000'000'000 + cpu.tv_nsec;
    clock->mixingCpu.store(nanoseconds, std::memory_order_relaxed);
    // For example, 4096 bytes at 8 bytes a frame gives 512 frames a buffer.
    clock->framesPerBuffer = bytes / clock->bytesPerFrame;
    // The release after the push pairs with the acquire in buffersMixed, so a reader that sees
    // count n also sees n stamps.
    clock->count.store(clock->mixed.size(), std::memory_order_release);
}

// The last mixed.size() * perBuffer frames of the file are the clocked buffers. With 512 frames, 3
// buffers and 2048 frames in total, the first clocked frame is 512, so frame 1100 is in buffer 1
// and frame 300 gives null.
std::optional<std::size_t> MixClock::bufferOfFrame(std::size_t frame, std::size_t totalFrames) const {
    if (framesPerBuffer == 0) return std::nullopt;
    const auto perBuffer = static_cast<std::size_t>(framesPerBuffer);
    const std::size_t clocked = mixed.size() * perBuffer;
    // The file must be a whole number of buffers, hold at least the clocked ones, and contain the
    // frame.
    if (totalFrames % perBuffer != 0 || clocked > totalFrames || frame >= totalFrames) return std::nullopt;
    const std::size_t first = totalFrames - clocked;
    if (frame < first) return std::nullopt;
    return (frame - first) / perBuffer;
}

std::optional<MixClock::Clock::time_point> MixClock::timeOfFrame(std::size_t frame, std::size_t totalFrames) const {
    const auto buffer = bufferOfFrame(frame, totalFrames);
    if (!buffer) return std::nullopt;
    const std::size_t first = totalFrames - mixed.size() * static_cast<std::size_t>(framesPerBuffer);
    // The offset inside the buffer, in seconds: frame 1100 in the example above lies 76 frames in,
    // about 1.58 ms at 48000 Hz.
    const double within = static_cast<double>((frame - first) % static_cast<std::size_t>(framesPerBuffer)) / rate;
    return mixed[*buffer] + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(within));
}

std::optional<MixClock::Clock::time_point> MixClock::timeOfBuffer(std::size_t buffer) const {
    // The bound comes from the published count, so only stamps already released are read.
    if (buffer >= buffersMixed()) return std::nullopt;
    return mixed[buffer];
}

MixClock::Clock::duration MixClock::bufferLength() const {
    if (rate == 0) return {};
    // For example, 512 frames at 48000 Hz is about 10.7 ms. It stays zero until the first buffer
    // sets framesPerBuffer.
    const std::chrono::duration<double> length(static_cast<double>(framesPerBuffer) / rate);
    return std::chrono::duration_cast<Clock::duration>(length);
}

std::chrono::nanoseconds MixClock::mixingThreadCpu() const {
    return std::chrono::nanoseconds(mixingCpu.load(std::memory_order_relaxed));
}

std::optional<MixClock::Clock::duration> MixClock::gapBefore(std::size_t buffer) const {
    if (buffer == 0 || buffer >= buffersMixed()) return std::nullopt;
    return mixed[buffer] - mixed[buffer - 1];
}

std::size_t MixClock::buffersMixed() const { return count.load(std::memory_order_acquire); }

}  // namespace partsong::test
