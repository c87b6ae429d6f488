/*
 * Maps between RenderFormat, its command-line name, a path's extension and a new file's extension,
 * and sends a render to the WAV or MIDI writer. Any format other than midi is named and extended
 * as wav.
 */
#include "render/RenderFormat.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "render/MelodyMidi.h"

namespace partsong {

std::string_view renderFormatName(RenderFormat format) { return format == RenderFormat::midi ? "midi" : "wav"; }

std::optional<RenderFormat> renderFormatNamed(std::string_view name) {
    if (name == "wav") return RenderFormat::wav;
    if (name == "midi") return RenderFormat::midi;
    return std::nullopt;
}

std::optional<RenderFormat> renderFormatOfPath(const std::string& path) {
    // The extension keeps its dot and is lowercased, so "Song.MID" is MIDI and "notes.txt" is
    // nullopt.
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension.empty() || extension == ".wav") return RenderFormat::wav;
    if (extension == ".mid" || extension == ".midi") return RenderFormat::midi;
    return std::nullopt;
}

std::string_view renderFormatExtension(RenderFormat format) { return format == RenderFormat::midi ? "mid" : "wav"; }

RenderResult renderMelodyAs(RenderFormat format, std::span<const std::string> melody, double time,
                            const SoundLookup& locate, const std::string& outputPath) {
    // Both writers take the same arguments and report through the same RenderResult.
    if (format == RenderFormat::midi) return renderMelodyMidi(melody, time, locate, outputPath);
    return renderMelody(melody, time, locate, outputPath);
}

}  // namespace partsong
