#include "melody/WordClassTable.h"

namespace partsong {

std::optional<Color> WordClassTable::lookup(std::string_view className) const {
    // Fifteen short names: a linear search is as fast as a hash here and needs no set-up.
    for (std::size_t i = 0; i < kWordClassNames.size(); ++i)
        if (kWordClassNames[i] == className) return palette_->colors[i];
    return std::nullopt;
}

const Palette* findPalette(std::string_view name) {
    for (const Palette* palette : kPalettes)
        if (palette->name == name) return palette;
    return nullptr;
}

std::string paletteNames() {
    std::string names;
    for (const Palette* palette : kPalettes) {
        if (!names.empty()) names += ", ";
        names += palette->name;
    }
    return names;
}

}  // namespace partsong
