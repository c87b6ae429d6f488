#include "platform/sdl/SoundFile.h"

#include <SDL.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

namespace partsong {
namespace {

// SDL by default plays what it can of a truncated file; a damaged sound bank
// should be reported instead, so one load at a time asks for strict checks.
class StrictTruncation {
public:
    StrictTruncation() { SDL_SetHintWithPriority(SDL_HINT_WAVE_TRUNCATION, "strict", SDL_HINT_OVERRIDE); }
    ~StrictTruncation() { SDL_ResetHint(SDL_HINT_WAVE_TRUNCATION); }
    StrictTruncation(const StrictTruncation&) = delete;
    StrictTruncation& operator=(const StrictTruncation&) = delete;
};

struct FreeWav {
    void operator()(Uint8* buffer) const { SDL_FreeWAV(buffer); }
};

DecodedSound sdlError(const char* what) { return {{}, std::string(what) + ": " + SDL_GetError()}; }

// Reads `path` as 16-bit samples in the `wanted` format, or in the file's own
// rate and channel count when there is none; `found`, if given, gets the format.
DecodedSound decode(const std::string& path, const WavFormat* wanted, WavFormat* found) {
    std::error_code error;
    // SDL would call an empty file a bad header; say what it is.
    if (std::filesystem::is_regular_file(path, error) && std::filesystem::file_size(path, error) == 0 && !error)
        return {{}, "the file is empty"};

    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) return sdlError("cannot open");
    SDL_AudioSpec spec{};
    Uint8* raw = nullptr;
    Uint32 bytes = 0;
    {
        StrictTruncation strict;
        if (!SDL_LoadWAV_RW(file, 1, &spec, &raw, &bytes)) return sdlError("not a usable WAV file");
    }
    const std::unique_ptr<Uint8, FreeWav> buffer(raw);
    // Whole frames only: SDL passes on a data chunk whose length is no
    // multiple of the frame (its header's block size can disagree with its
    // channels), and every reader of the samples counts in frames.
    const Uint32 frameBytes = static_cast<Uint32>(SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels);
    if (frameBytes == 0) return {{}, "not a usable WAV file: no channels"};
    bytes -= bytes % frameBytes;
    const WavFormat format = wanted ? *wanted : WavFormat{spec.freq, spec.channels};
    if (found) *found = format;

    DecodedSound sound;
    if (spec.format == AUDIO_S16SYS && spec.channels == format.channels && spec.freq == format.rate) {
        sound.samples.resize(bytes / sizeof(std::int16_t));
        if (!sound.samples.empty())
            std::memcpy(sound.samples.data(), buffer.get(), sound.samples.size() * sizeof(std::int16_t));
        return sound;
    }
    // SDL_AudioCVT rather than SDL_AudioStream: in SDL 2.26 a flushed stream
    // drops the last resampled frames of the sound.
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                          static_cast<Uint8>(format.channels), format.rate) < 0)
        return sdlError("cannot convert its format");
    if (bytes > static_cast<Uint32>(INT_MAX / cvt.len_mult)) return {{}, "too long to convert"};
    // An empty data chunk: no sound, and nothing to copy from or to.
    if (bytes == 0) return sound;
    std::vector<Uint8> work(static_cast<std::size_t>(bytes) * static_cast<std::size_t>(cvt.len_mult));
    std::memcpy(work.data(), buffer.get(), bytes);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(bytes);
    if (SDL_ConvertAudio(&cvt) != 0) return sdlError("cannot convert its samples");
    sound.samples.resize(static_cast<std::size_t>(cvt.len_cvt) / sizeof(std::int16_t));
    if (!sound.samples.empty())
        std::memcpy(sound.samples.data(), work.data(), sound.samples.size() * sizeof(std::int16_t));
    return sound;
}

}  // namespace

DecodedSound loadSound(const std::string& path, WavFormat format) { return decode(path, &format, nullptr); }

DecodedSound loadSoundInItsFormat(const std::string& path, WavFormat& format) { return decode(path, nullptr, &format); }

}  // namespace partsong
