#pragma once

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "cli/NoteSpool.h"
#include "language/Tagger.h"
#include "language/TaggerModel.h"
#include "language/WindowTagger.h"
#include "melody/WordClassTable.h"

namespace partsong {

// How `tag` writes its output.
//
// The listing, for people: one line per token (the token quoted, its class,
// and how many notes it gives when that is not exactly one), then the melody.
// With `color`, each note is a "♪" in its class's colour in `palette`, as on
// the note row.
//
// JSON, for machines: {"tokens":[{"text","start","end","class"}...],"melody":[...]}
// on one line. Every token is listed, whitespace and punctuation included, so
// the tokens cover the text; start and end are byte offsets into it. A token
// the tagger gives no class has "class":null.
struct TagStyle {
    bool json = false;
    bool color = false;
    const Palette* palette = &kStandardPalette;
};

// Tags a text handed over a block at a time and writes the output as it goes:
// the tokens of each window of the text as soon as it is tagged
// (WindowTagger), the melody, which follows every token, from a NoteSpool at
// the end. What it holds is bounded by a window, not by the text; the output
// is the same whatever the blocks and the window's size.
class TagStream {
public:
    // `notesInMemory`: how many notes are kept in memory before they go to a file.
    TagStream(std::ostream& out, const TagStyle& style, std::shared_ptr<const TaggerModel> model,
              std::size_t windowBytes = WindowTagger::kWindowBytes,
              std::size_t notesInMemory = NoteSpool::kMemoryBytes);

    void add(std::string_view block);
    // Tags the rest, writes the melody and ends the output. False when the
    // melody could not be kept (its temporary file failed).
    bool finish();

private:
    void write(const Tagger& window, std::size_t offset);
    void writeListing(const Tagger& window);
    void writeJson(const Tagger& window, std::size_t offset);
    void writeMelody();
    void flushIfFull();

    std::ostream& out_;
    TagStyle style_;
    WindowTagger windows_;
    WindowTagger::Sink sink_;
    NoteSpool notes_;
    bool kept_ = true;  // every note is in notes_
    bool started_ = false;
    std::string pending_;  // output not yet written
};

// Tags `text` whole and returns what `tag` writes for it: for the TEXT
// argument and for tests.
std::string tagOutput(std::string_view text, const TagStyle& style, std::shared_ptr<const TaggerModel> model);

}  // namespace partsong
