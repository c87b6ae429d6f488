/*
 * Turns a lexical-class name into the path of an existing .wav file in one fixed directory, or
 * into nothing.
 */
#include "audio/SoundFiles.h"

#include <filesystem>
#include <system_error>

#include "base/Resources.h"

namespace partsong {

SoundLookup soundFilesIn(std::string directory) {
    return [directory = std::move(directory)](const std::string& name) -> std::optional<std::string> {
        if (name.empty() || name.front() == '.' || name.find('/') != std::string::npos) return std::nullopt;
        std::string path = directory + "/" + name + ".wav";
        std::error_code error;
        // The error_code overload reports failure instead of throwing, so an unreadable path also
        // counts as no sound.
        if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
        return path;
    };
}

SoundLookup bundledSounds() { return soundFilesIn(resourcePath("sounds")); }

}  // namespace partsong
