#include "melody/WordClassTable.h"

namespace partsong {

std::optional<Color> WordClassTable::lookup(std::string_view className) const {
    // Fifteen short names: a linear search is as fast as a hash here and needs no set-up.
    for (const WordClass& entry : kWordClasses)
        if (entry.name == className) return entry.color;
    return std::nullopt;
}

}  // namespace partsong
