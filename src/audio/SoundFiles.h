#pragma once

#include <functional>
#include <optional>
#include <string>

namespace partsong {

// Finds the sound file of a lexical-class name; nullopt when the name has
// none, which plays as a silent note.
using SoundLookup = std::function<std::optional<std::string>(const std::string& name)>;

// `directory`/name.wav when that regular file exists. A name that could
// reach outside the directory ("../x", "a/b", ".hidden") has no sound.
SoundLookup soundFilesIn(std::string directory);

// The app's own sounds, under resourcePath("sounds").
SoundLookup bundledSounds();

}  // namespace partsong
