#include "melody/WordClassTable.h"

namespace partsong {

std::optional<Color> WordClassTable::lookup(std::string_view className) const {
    // Fifteen short names: a linear search is as fast as a hash here and needs no set-up.
    for (std::size_t i = 0; i < kWordClassNames.size(); ++i)
        if (kWordClassNames[i] == className) return palette_->colors[i];
    return std::nullopt;
}

}  // namespace partsong
