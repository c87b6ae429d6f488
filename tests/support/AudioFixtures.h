#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "audio/WavWriter.h"
#include "render/Render.h"

namespace partsong::test {

// A folder of its own under the system's temporary folder, removed at the end.
class TempDir {
public:
    TempDir() {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("partsong-audio-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// Sounds named after classes, kept as <dir>/<Name>.wav.
class SoundFolder {
public:
    void add(const std::string& name, const std::vector<std::int16_t>& samples, WavFormat format = kRenderFormat) {
        ASSERT_EQ(writeWavFile(pathOf(name), format, samples), "");
    }
    void addBytes(const std::string& name, const std::string& bytes) {
        std::ofstream(pathOf(name), std::ios::binary) << bytes;
    }
    std::string pathOf(const std::string& name) const { return dir.file(name + ".wav"); }
    SoundLookup locator() const {
        return [this](const std::string& name) -> std::optional<std::string> {
            const std::string path = pathOf(name);
            if (!std::filesystem::exists(path)) return std::nullopt;
            return path;
        };
    }
    TempDir dir;
};

// A WAV file as SDL reads it back: an independent check of what was written.
struct ReadBack {
    SDL_AudioSpec spec{};
    std::vector<std::int16_t> samples;
};

inline std::optional<ReadBack> readWav(const std::string& path) {
    ReadBack result;
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1, &result.spec, &buffer, &bytes)) {
        ADD_FAILURE() << path << ": " << SDL_GetError();
        return std::nullopt;
    }
    result.samples.assign(reinterpret_cast<const std::int16_t*>(buffer),
                          reinterpret_cast<const std::int16_t*>(buffer + bytes));
    SDL_FreeWAV(buffer);
    return result;
}

// n samples rising from `base` in steps of 1: every sample of a note tells
// which note it belongs to and where in it it lies.
inline std::vector<std::int16_t> ramp(int base, int n) {
    std::vector<std::int16_t> samples;
    for (int i = 0; i < n; ++i) samples.push_back(static_cast<std::int16_t>(base + i));
    return samples;
}

}  // namespace partsong::test
