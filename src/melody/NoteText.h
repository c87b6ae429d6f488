#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "language/Tagger.h"

namespace partsong {

// A word class's name as the user reads it: "Other word" for "OtherWord",
// "Space" for "Whitespace", "Line break" for "ParagraphBreak"; any other
// name as it is.
std::string_view plainClassName(std::string_view className);

// What a note says of itself, from the text it stands for and its class:
// "bark — Verb" for a word, "space" or "tab" for a whitespace note, "line
// break" for a line break. A word longer than kNoteLabelWordLength characters
// is cut short with "…".
inline constexpr std::size_t kNoteLabelWordLength = 40;
std::string noteLabel(std::string_view source, std::string_view className);

// Byte ranges of a UTF-8 text as ranges of its UTF-16 code units, as a Qt
// text counts them: a character of four bytes is two units, any other one.
// The ranges must be in text order; a range past the text's end is clamped
// to it. Bytes that are not UTF-8 count one unit each, as the U+FFFD each
// becomes in the entry area's own text.
std::vector<TextRange> utf16Ranges(std::string_view utf8, const std::vector<TextRange>& byteRanges);

}  // namespace partsong
