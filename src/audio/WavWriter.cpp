/*
 * Streams 16-bit PCM samples into a WAV file. The header is sized from the announced frame count
 * and written when the writer is built. Only the first error message is kept, and after any
 * failure write does nothing. close flushes the file and then checks the sample count against the
 * header. writeWavFile runs these three steps for a buffer held whole.
 */
#include "audio/WavWriter.h"

#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <vector>

namespace partsong {
namespace {

constexpr std::size_t kHeaderBytes = 44;

// Stores the low `bytes` bytes of value least significant first: 0x1234 with 2 bytes gives 34 12.
void putLe(std::uint8_t* at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::array<std::uint8_t, kHeaderBytes> headerFor(WavFormat format, std::uint32_t dataBytes) {
    std::array<std::uint8_t, kHeaderBytes> h{};
    const auto channels = static_cast<std::uint32_t>(format.channels);
    const auto rate = static_cast<std::uint32_t>(format.rate);
    std::memcpy(&h[0], "RIFF", 4);
    putLe(&h[4], 36 + dataBytes, 4);
    std::memcpy(&h[8], "WAVEfmt ", 8);
    putLe(&h[16], 16, 4);  // size of the fmt chunk
    putLe(&h[20], 1, 2);   // PCM
    putLe(&h[22], channels, 2);
    putLe(&h[24], rate, 4);
    putLe(&h[28], rate * channels * 2, 4);  // bytes per second
    putLe(&h[32], channels * 2, 2);         // bytes per frame
    putLe(&h[34], 16, 2);                   // bits per sample
    std::memcpy(&h[36], "data", 4);
    putLe(&h[40], dataBytes, 4);
    return h;
}

}  // namespace

WavWriter::WavWriter(const std::string& path, WavFormat format, std::uint64_t frames) : path_(path) {
    const auto channels = static_cast<std::uint64_t>(format.channels);
    if (format.channels < 1 || format.rate < 1) {
        error_ = "bad WAV format";
        return;
    }
    // Checked by division so that frames * 2 * channels cannot overflow; stereo, for example,
    // allows at most kMaxWavDataBytes / 4 frames.
    if (frames > kMaxWavDataBytes / (2 * channels)) {
        error_ = "too long for a WAV file (" + std::to_string(frames) + " frames; at most 4 GiB of samples)";
        return;
    }
    samplesExpected_ = frames * channels;
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        error_ = "cannot write " + path + ": " + std::strerror(errno);
        return;
    }
    // The cast cannot truncate, because the check above keeps samplesExpected_ * 2 within
    // kMaxWavDataBytes.
    const auto header = headerFor(format, static_cast<std::uint32_t>(samplesExpected_ * 2));
    if (std::fwrite(header.data(), 1, header.size(), file_) != header.size()) fail("cannot write");
}

WavWriter::~WavWriter() {
    if (file_) std::fclose(file_);
}

void WavWriter::fail(const std::string& what) {
    if (error_.empty()) error_ = what + " " + path_ + ": " + std::strerror(errno);
}

void WavWriter::write(std::span<const std::int16_t> samples) {
    if (!ok() || samples.empty()) return;
    // Counted before the write, so a short write still adds the whole span; close then reports the
    // write error that fail recorded first.
    samplesWritten_ += samples.size();
    if constexpr (std::endian::native == std::endian::little) {
        if (std::fwrite(samples.data(), sizeof(std::int16_t), samples.size(), file_) != samples.size())
            fail("cannot write");
    } else {
        // Big-endian hosts reorder each sample into little-endian bytes, the order the header also
        // uses.
        std::vector<std::uint8_t> bytes(samples.size() * 2);
        for (std::size_t i = 0; i < samples.size(); ++i)
            putLe(&bytes[2 * i], static_cast<std::uint16_t>(samples[i]), 2);
        if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) fail("cannot write");
    }
}

bool WavWriter::close() {
    if (!file_) return ok();
    // Buffered data reaches the disk only here, so a full disk shows up here.
    if (std::fclose(file_) != 0) fail("cannot write");
    file_ = nullptr;
    // Only checked when nothing else failed, so an earlier and more telling error is kept.
    if (ok() && samplesWritten_ != samplesExpected_)
        error_ = "wrote " + std::to_string(samplesWritten_) + " samples to " + path_ + " but announced " +
                 std::to_string(samplesExpected_);
    return ok();
}

std::string writeWavFile(const std::string& path, WavFormat format, std::span<const std::int16_t> samples) {
    // A bad channel count is treated as one only to compute frames; the constructor still rejects
    // the format.
    const auto channels = static_cast<std::size_t>(format.channels < 1 ? 1 : format.channels);
    WavWriter writer(path, format, samples.size() / channels);
    writer.write(samples);
    writer.close();
    return writer.error();
}

}  // namespace partsong
