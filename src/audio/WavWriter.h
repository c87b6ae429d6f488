#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

namespace partsong {

// The layout of 16-bit PCM samples.
struct WavFormat {
    int rate = 44100;
    int channels = 1;
};

// The most sample bytes a WAV file can say it holds (its sizes are 32-bit).
inline constexpr std::uint64_t kMaxWavDataBytes = 0xFFFFFFFFull - 36;

// Writes a canonical 16-bit PCM WAV file. The header goes first, so the
// number of frames must be known before the samples come; in exchange the
// output need not be seekable.
class WavWriter {
public:
    // Opens `path` and writes the header for `frames` frames. When that fails
    // (or the frames do not fit in a WAV file), ok() is false and error() says
    // why; later writes do nothing.
    WavWriter(const std::string& path, WavFormat format, std::uint64_t frames);
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Appends interleaved samples.
    void write(std::span<const std::int16_t> samples);

    // Closes the file. False when anything failed, or when fewer or more
    // samples were written than the header announced.
    bool close();

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

private:
    void fail(const std::string& what);

    std::string path_;
    std::FILE* file_ = nullptr;
    std::uint64_t samplesExpected_ = 0;
    std::uint64_t samplesWritten_ = 0;
    std::string error_;
};

// Writes a whole file at once; returns an empty string or the reason it failed.
std::string writeWavFile(const std::string& path, WavFormat format, std::span<const std::int16_t> samples);

}  // namespace partsong
