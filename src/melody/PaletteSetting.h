#pragma once

#include <optional>
#include <string>

#include "melody/WordClassTable.h"
#include "ports/Defaults.h"

namespace partsong {

// The user's palette lives in the defaults store under this key, as the
// palette's name.
inline constexpr char kPaletteKey[] = "palette";

// The stored palette. Nothing stored, a name no palette has (one from a
// later version, say) or a value that is no string reads as the default,
// the first of kPalettes; the stored value stays as it is.
const Palette& storedPalette(const Defaults& defaults);

// Stores the choice against what is stored now, keeping other processes'
// changes; why the write failed, or nothing.
std::optional<std::string> storePalette(Defaults& defaults, const Palette& palette);

}  // namespace partsong
