#include "melody/NoteText.h"

#include <algorithm>
#include <array>
#include <utility>

#include "language/LexicalClass.h"

namespace partsong {
namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the sequence a lead byte starts, or 1 for a byte that starts
// none; the caller checks the continuation bytes.
std::size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC2) return 2;
    return 1;
}

// The length of the well-formed character at `at`, or 1 for a byte that is
// not one (one U+FFFD in a decoded text).
std::size_t characterLength(std::string_view text, std::size_t at) {
    const std::size_t length = sequenceLength(static_cast<unsigned char>(text[at]));
    if (at + length > text.size()) return 1;
    for (std::size_t k = 1; k < length; ++k)
        if (!isContinuation(static_cast<unsigned char>(text[at + k]))) return 1;
    return length;
}

}  // namespace

std::string_view plainClassName(std::string_view className) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kPlain{{
        {lexical::kOtherWord, "Other word"},
        {lexical::kWhitespace, "Space"},
        {lexical::kParagraphBreak, "Line break"},
    }};
    for (const auto& [name, plain] : kPlain)
        if (name == className) return plain;
    return className;
}

std::string noteLabel(std::string_view source, std::string_view className) {
    if (className == lexical::kWhitespace) return source == "\t" ? "tab" : "space";
    if (className == lexical::kParagraphBreak) return "line break";
    std::size_t end = 0;
    for (std::size_t characters = 0; end < source.size() && characters < kNoteLabelWordLength; ++characters)
        end += characterLength(source, end);
    std::string label(source.substr(0, end));
    if (end < source.size()) label += "…";
    label += " — ";
    label += plainClassName(className);
    return label;
}

std::vector<TextRange> utf16Ranges(std::string_view utf8, const std::vector<TextRange>& byteRanges) {
    std::vector<TextRange> units;
    units.reserve(byteRanges.size());
    std::size_t byte = 0, unit = 0;
    // Walks the text once, as the ranges come in order.
    const auto unitAt = [&](std::size_t target) {
        target = std::min(target, utf8.size());
        while (byte < target) {
            const std::size_t length = characterLength(utf8, byte);
            byte += length;
            unit += length == 4 ? 2 : 1;
        }
        return unit;
    };
    for (const TextRange& range : byteRanges) {
        const std::size_t start = unitAt(range.start);
        units.push_back({start, unitAt(range.end)});
    }
    return units;
}

}  // namespace partsong
