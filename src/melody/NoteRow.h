#pragma once

#include <string_view>

#include "melody/Color.h"
#include "melody/WordClassTable.h"

namespace partsong {

// The point size of a note glyph: one thirty-second of the screen's height,
// taken afresh at every redraw.
inline double noteGlyphPointSize(double rootHeight) { return rootHeight * 0.03125; }

// A note's colour: its class's colour, or black for a name the table does
// not have (such as a line break's).
inline Color noteColor(const WordClassTable& table, std::string_view entry) {
    return table.lookup(entry).value_or(colors::black);
}

}  // namespace partsong
