#include "platform/SdlChunkCache.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace partsong {
namespace {

// Past this many paths, entries whose sound nobody holds any more go.
constexpr std::size_t kEntriesBeforeCleanUp = 64;

}  // namespace

SdlChunkCache::Loaded SdlChunkCache::load(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return {nullptr, path + ": " + std::strerror(errno)};
    const Identity identity{static_cast<unsigned long long>(status.st_dev),
                            static_cast<unsigned long long>(status.st_ino),
                            static_cast<unsigned long long>(status.st_size),
                            static_cast<long long>(status.st_mtim.tv_sec),
                            static_cast<long long>(status.st_mtim.tv_nsec)};

    if (const auto found = entries.find(path); found != entries.end() && found->second.identity == identity) {
        if (auto chunk = found->second.chunk.lock()) return {std::move(chunk), {}};
    }

    Mix_Chunk* decoded = Mix_LoadWAV(path.c_str());
    if (!decoded) return {nullptr, path + ": " + Mix_GetError()};
    // A chunk of no frames would hold its channel forever: SDL_mixer never
    // reports the end of a play that has nothing to play.
    if (decoded->alen == 0) {
        Mix_FreeChunk(decoded);
        return {nullptr, path + ": holds no sound"};
    }
    std::shared_ptr<Mix_Chunk> chunk(decoded, Mix_FreeChunk);
    if (entries.size() >= kEntriesBeforeCleanUp) forgetExpired();
    entries[path] = Entry{chunk, identity};
    return {std::move(chunk), {}};
}

void SdlChunkCache::forgetExpired() {
    std::erase_if(entries, [](const auto& entry) { return entry.second.chunk.expired(); });
}

}  // namespace partsong
