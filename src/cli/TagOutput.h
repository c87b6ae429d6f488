#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "language/Tagger.h"
#include "language/TaggerModel.h"
#include "melody/WordClassTable.h"

namespace partsong {

// A text tagged once, with the melody a scan of it gives.
struct TaggedText {
    Tagger tagger;
    std::vector<std::string> melody;
};
TaggedText tagText(std::string text, std::shared_ptr<const TaggerModel> model);

// For people: one line per token (the token quoted, its class, and how many
// notes it gives when that is not exactly one), then the melody. With `color`, each
// note is a "♪" in its class's colour in `palette`, as on the note row.
void writeTagListing(std::ostream& out, const TaggedText& tagged, bool color,
                     const Palette& palette = kStandardPalette);

// For machines: {"tokens":[{"text","start","end","class"}...],"melody":[...]}
// on one line. Every token is listed, whitespace and punctuation included, so
// the tokens cover the text; start and end are byte offsets into it. A token
// the tagger gives no class has "class":null.
void writeTagJson(std::ostream& out, const TaggedText& tagged);

}  // namespace partsong
