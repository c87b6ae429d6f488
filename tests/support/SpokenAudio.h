#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace partsong::test {

// Speech and other sounds for the recogniser's tests and benchmark, made by
// flite and sox (PocketSphinx reads flite's voices; it cannot read
// espeak-ng's).

// Raw 16-bit audio at `rate` with `channels` interleaved, made by sox from
// `input` (a quoted file name, or "-n" for a synth effect) with `effects`
// after it, written to `raw`. Its samples, or nullopt when sox failed.
std::optional<std::vector<std::int16_t>> soxRaw(const std::string& input, int rate, int channels,
                                                const std::string& effects, const std::filesystem::path& raw);

// `sentence` spoken by flite's `voice` ("rms", "awb", ...) into `wav`, then
// brought by sox to raw 16-bit audio at `rate` with `channels`, silence
// padded before and after as `effects` say ("pad 0.5 1.5"), written to
// `raw`. Its samples, or nullopt when flite or sox failed.
std::optional<std::vector<std::int16_t>> speak(const std::string& sentence, const std::string& voice, int rate,
                                               int channels, const std::string& effects,
                                               const std::filesystem::path& folder);

// The file speak() leaves its raw audio in, inside `folder`.
std::filesystem::path spokenRaw(const std::filesystem::path& folder);

// A text's words, lower case, with punctuation other than apostrophes dropped.
std::vector<std::string> wordsOf(const std::string& text);

// Word-level edit distance: how many words were substituted, dropped or added.
std::size_t wordErrors(const std::vector<std::string>& heard, const std::vector<std::string>& said);
std::size_t wordErrors(const std::string& heard, const std::string& said);

}  // namespace partsong::test
