/*
 * Checks the text helpers around notes: the label of a note and the conversion of byte ranges into
 * UTF-16 unit ranges. It also checks scanWithSources, which returns the same melody as scan with
 * each note's byte range in the text added.
 */
#include "melody/NoteText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "melody/Scan.h"
#include "support/RecordingConsole.h"

namespace partsong {
namespace {

using Ranges = std::vector<TextRange>;

// Blank notes are named by their kind ("space", "tab", "line break") rather than echoed; a
// no-break space counts as a space. Class names are spelled out as plain words, so "OtherWord"
// becomes "Other word".
TEST(NoteLabel, saysTheWordAndItsClassInPlainWords_orWhatKindOfBlankANoteIs) {
    const struct {
        std::string source, className, label;
    } cases[] = {
        {"bark", "Verb", "bark — Verb"},
        {"Zzyzx", "OtherWord", "Zzyzx — Other word"},
        {"café", "Noun", "café — Noun"},
        {" ", "Whitespace", "space"},
        {"\t", "Whitespace", "tab"},
        {"\u00A0", "Whitespace", "space"},
        {"\n", "ParagraphBreak", "line break"},
    };
    for (const auto& c : cases) EXPECT_EQ(noteLabel(c.source, c.className), c.label) << c.source;
}

// Labels keep 40 characters at most; anything longer is cut to 40 and followed by "…".
TEST(NoteLabel, cutsALongWordShortOnACharacterBoundary) {
    const std::string forty(40, 'a');
    EXPECT_EQ(noteLabel(forty, "Noun"), forty + " — Noun");
    EXPECT_EQ(noteLabel(forty + "b", "Noun"), forty + "… — Noun");
    // 41 two-byte characters: cut after the 40th, never inside one.
    std::string accented;
    for (int k = 0; k < 41; ++k) accented += "é";
    // 80 bytes are exactly 40 two-byte characters.
    EXPECT_EQ(noteLabel(accented, "Noun"), accented.substr(0, 80) + "… — Noun");
}

// Byte ranges become UTF-16 ranges: the space after "€" is unit 3, so the bird takes units 4–6.
// The invalid byte \xFF then counts as one unit, 7–8.
TEST(Utf16Ranges, countsFourByteCharactersAsTwoUnitsAndEveryOtherAsOne) {
    // "é" 2 bytes, "€" 3 bytes, "🐦" 4 bytes (a surrogate pair), "\xFF" no character.
    const std::string text = "é € 🐦 \xFF x";
    EXPECT_EQ(utf16Ranges(text, {{0, 2}, {2, 3}, {3, 6}, {7, 11}, {12, 13}, {14, 15}}),
              (Ranges{{0, 1}, {1, 2}, {2, 3}, {4, 6}, {7, 8}, {9, 10}}));
    // A truncated sequence at the end is one unit per byte.
    EXPECT_EQ(utf16Ranges("a\xE2\x82", {{1, 3}}), (Ranges{{1, 3}}));
    // An end past the text is cut back to the text's length.
    EXPECT_EQ(utf16Ranges("ab", {{1, 9}}), (Ranges{{1, 2}})) << "clamped to the text";
    EXPECT_TRUE(utf16Ranges("", {}).empty());
}

// The sources line up with the melody note for note, whatever the blanks.
TEST(ScanWithSources, givesEachNoteTheTextItStandsFor) {
    test::RecordingConsole console;
    const std::string text = "Hi,\tyou  there.\nOk";
    const ScannedMelody scanned = scanWithSources(text, nullptr, console);
    ASSERT_EQ(scanned.sources.size(), scanned.melody.size());
    std::vector<std::string> sources;
    for (const TextRange& r : scanned.sources) sources.push_back(text.substr(r.start, r.end - r.start));
    EXPECT_EQ(sources, (std::vector<std::string>{"Hi", "\t", "you", " ", " ", "there", "\n", "Ok"}));
    // The two spaces between "you" and "there" are separate notes at bytes 7 and 8.
    EXPECT_EQ(scanned.sources[3], (TextRange{7, 8}));
    EXPECT_EQ(scanned.sources[4], (TextRange{8, 9}));

    test::RecordingConsole plain;
    // Adding sources must not change the melody or the lines printed to the console.
    EXPECT_EQ(scanned.melody, scan(text, nullptr, plain));
    EXPECT_EQ(console.lines, plain.lines) << "the same diagnostic lines as a plain scan";
}

}  // namespace
}  // namespace partsong
