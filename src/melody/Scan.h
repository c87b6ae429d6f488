#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "language/Tagger.h"
#include "language/TaggerModel.h"
#include "ports/Console.h"

namespace partsong {

// What is scanned when the entry area has no text at all.
inline constexpr std::string_view kAbsentTextSentence = "Hello There";

// Scans `text` into a melody: the lexical class of each word in text order,
// with one "Whitespace" entry per space between words. Writes the diagnostic
// lines ("start making melody", one "token: Tag" per tagged token, then the
// melody) to `console`. An absent text scans as kAbsentTextSentence; an empty
// one yields an empty melody.
std::vector<std::string> scan(std::optional<std::string_view> text, std::shared_ptr<const TaggerModel> model,
                              Console& console);

// The enumeration half of a scan, over a tagger that already holds the text:
// lets a caller that needs the tagged tokens too tag the text only once.
std::vector<std::string> melodyOf(const Tagger& tagger, Console& console);

// A melody with, for each of its notes, the bytes of the scanned text the
// note stands for: a word's whole token, one space of a run of spaces, or a
// tab or line break whole.
struct ScannedMelody {
    std::vector<std::string> melody;
    std::vector<TextRange> sources;  // one per note, in text order
};

// As scan() and melodyOf(), the same lines written, keeping each note's
// source. For an absent text the sources are in kAbsentTextSentence.
ScannedMelody scanWithSources(std::optional<std::string_view> text, std::shared_ptr<const TaggerModel> model,
                              Console& console);
ScannedMelody melodyWithSourcesOf(const Tagger& tagger, Console& console);

// How many melody entries a tagged token gives: one per U+0020 space in it,
// and one when it has none, so that a tab or a line break still sounds.
std::size_t notesIn(std::string_view tokenText);

}  // namespace partsong
