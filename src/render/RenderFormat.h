#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "audio/SoundFiles.h"
#include "render/Render.h"

namespace partsong {

// The files a melody can be written to.
enum class RenderFormat { wav, midi };

// "wav" or "midi", as the command line and the user name them.
std::string_view renderFormatName(RenderFormat format);
std::optional<RenderFormat> renderFormatNamed(std::string_view name);

// The format a file name asks for by its extension, in any case: .wav is
// WAV, .mid and .midi are MIDI, and a name without an extension (such as
// /dev/stdout) is WAV. Any other extension is nullopt: the caller asks.
std::optional<RenderFormat> renderFormatOfPath(const std::string& path);

// The extension a new file of `format` gets, without the dot.
std::string_view renderFormatExtension(RenderFormat format);

// renderMelody() or renderMelodyMidi().
RenderResult renderMelodyAs(RenderFormat format, std::span<const std::string> melody, double time,
                            const SoundLookup& locate, const std::string& outputPath);

}  // namespace partsong
