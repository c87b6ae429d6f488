#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "melody/Color.h"

namespace partsong {

// How far apart two colours look, to a person with normal colour vision or
// with one of the common dichromacies. Used to choose and check palettes
// whose word classes stay apart for everyone.

// Linear-light RGB with sRGB primaries, components in [0, 1].
struct LinearRgb {
    double red = 0;
    double green = 0;
    double blue = 0;
};

// CIE L*a*b* relative to the D65 white of sRGB.
struct Lab {
    double lightness = 0;
    double a = 0;
    double b = 0;
};

// The sRGB transfer function and its inverse, on components in [0, 1].
double linearFromSrgb(double encoded);
double srgbFromLinear(double linear);

LinearRgb linearRgbOf(Color color);
Lab labOf(const LinearRgb& rgb);
inline Lab labOf(Color color) { return labOf(linearRgbOf(color)); }

// The CIEDE2000 colour difference with unit weights (kL = kC = kH = 1).
// About 1 is a just-noticeable difference between large patches.
double ciede2000(const Lab& first, const Lab& second);

enum class Vision { normal, protanopia, deuteranopia, tritanopia };
inline constexpr std::array<Vision, 4> kVisions{Vision::normal, Vision::protanopia, Vision::deuteranopia,
                                                Vision::tritanopia};
std::string_view visionName(Vision vision);

// What a viewer with this vision sees, as the colour a normal viewer would
// see the same way: the Machado, Oliveira and Fernandes (2009) model at full
// severity, on linear light, clamped to the displayable range.
LinearRgb simulate(Vision vision, const LinearRgb& rgb);

// CIEDE2000 between two colours as a viewer with this vision sees them.
double perceivedDistance(Color first, Color second, Vision vision);

// The two colours of a set that look closest to a viewer with this vision.
// With fewer than two colours there is no pair: the distance is infinite.
struct ClosestPair {
    std::size_t first = 0;
    std::size_t second = 0;
    double distance = 0;
};
ClosestPair closestPair(std::span<const Color> colors, Vision vision);

}  // namespace partsong
