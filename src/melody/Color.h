#pragma once

#include <cstdint>

namespace partsong {

// An opaque sRGB colour, 8 bits per channel.
struct Color {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const Color&) const = default;
};

// The colours the window is drawn with: the light-appearance values of the
// named system colours, and fixed colours whose components are simple
// fractions, rounded to 8 bits.
namespace colors {
inline constexpr Color systemRed{255, 59, 48};
inline constexpr Color systemPink{255, 45, 85};
inline constexpr Color systemBlue{0, 122, 255};
// A green-leaning teal: the lighter, bluer one is hard to tell from
// systemBlue in a row of small notes.
inline constexpr Color systemTeal{48, 176, 199};
inline constexpr Color systemGreen{52, 199, 89};
inline constexpr Color systemOrange{255, 149, 0};
inline constexpr Color systemYellow{255, 204, 0};
inline constexpr Color systemPurple{175, 82, 222};
inline constexpr Color systemIndigo{88, 86, 214};
inline constexpr Color brown{153, 102, 51};  // 0.6, 0.4, 0.2
inline constexpr Color magenta{255, 0, 255};
inline constexpr Color darkGray{85, 85, 85};      // white 1/3
inline constexpr Color gray{128, 128, 128};       // white 1/2
inline constexpr Color lightGray{170, 170, 170};  // white 2/3
inline constexpr Color black{0, 0, 0};
inline constexpr Color white{255, 255, 255};
}  // namespace colors

}  // namespace partsong
