/*
 * Reads the user's palette by name from the defaults store, falling back to the first of
 * kPalettes, and writes a choice back by its name.
 */
#include "melody/PaletteSetting.h"

#include <variant>

namespace partsong {

const Palette& storedPalette(const Defaults& defaults) {
    const DefaultsValue value = defaults.valueForKey(kPaletteKey);
    const auto* name = std::get_if<std::string>(&value);
    const Palette* palette = name ? findPalette(*name) : nullptr;
    return palette ? *palette : *kPalettes.front();
}

std::optional<std::string> storePalette(Defaults& defaults, const Palette& palette) {
    const std::string name(palette.name);
    return defaults.update([&name](Defaults& stored) { stored.setString(name, kPaletteKey); });
}

}  // namespace partsong
