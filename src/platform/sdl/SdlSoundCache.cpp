#include "platform/sdl/SdlSoundCache.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace partsong {
namespace {

// Past this many paths, entries whose sound nobody holds any more go.
constexpr std::size_t kEntriesBeforeCleanUp = 64;

}  // namespace

SdlSoundCache::Loaded SdlSoundCache::load(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return {nullptr, path + ": " + std::strerror(errno)};
    const Identity identity{
        static_cast<unsigned long long>(status.st_dev), static_cast<unsigned long long>(status.st_ino),
        static_cast<unsigned long long>(status.st_size), static_cast<long long>(status.st_mtim.tv_sec),
        static_cast<long long>(status.st_mtim.tv_nsec)};

    if (const auto found = entries.find(path); found != entries.end() && found->second.identity == identity) {
        if (auto sound = found->second.sound.lock()) return {std::move(sound), {}};
    }

    Mix_Chunk* decoded = Mix_LoadWAV(path.c_str());
    if (!decoded) return {nullptr, path + ": " + Mix_GetError()};
    // A chunk of no frames would hold its channel forever: SDL_mixer never
    // reports the end of a play that has nothing to play.
    if (decoded->alen == 0) {
        Mix_FreeChunk(decoded);
        return {nullptr, path + ": holds no sound"};
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    const bool zeroIsSilence = SDL_AUDIO_ISSIGNED(format) || SDL_AUDIO_ISFLOAT(format);
    auto sound = std::make_shared<const MixerSound>(*decoded, channels * SDL_AUDIO_BITSIZE(format) / 8, zeroIsSilence);
    Mix_FreeChunk(decoded);
    if (entries.size() >= kEntriesBeforeCleanUp) forgetExpired();
    entries[path] = Entry{sound, identity};
    return {std::move(sound), {}};
}

void SdlSoundCache::forgetExpired() {
    std::erase_if(entries, [](const auto& entry) { return entry.second.sound.expired(); });
}

}  // namespace partsong
