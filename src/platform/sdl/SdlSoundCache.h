#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/sdl/MixerSound.h"

namespace partsong {

// Decoded sounds by file path, shared by the players of one file while any
// of them lives. A file that changed on disk since, or is gone, is read
// afresh, so that sharing is never seen: each player sounds as if it had
// decoded its file itself. Needs the mixer open, for its output format.
class SdlSoundCache {
public:
    struct Loaded {
        std::shared_ptr<const MixerSound> sound;  // null on failure
        std::string error;                        // the path, then why
    };
    Loaded load(const std::string& path);

private:
    struct Identity {
        unsigned long long device = 0, inode = 0, size = 0;
        long long modifiedSeconds = 0, modifiedNanoseconds = 0;
        bool operator==(const Identity&) const = default;
    };
    struct Entry {
        std::weak_ptr<const MixerSound> sound;
        Identity identity;
    };
    void forgetExpired();

    std::unordered_map<std::string, Entry> entries;
};

}  // namespace partsong
