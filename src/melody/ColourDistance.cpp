/*
 * Measures how far apart two 8-bit sRGB colours look, optionally as seen with one of three
 * colour-vision deficiencies. A colour is decoded to linear RGB, passed through that deficiency's
 * matrix, converted via XYZ to CIELAB, and then compared with CIEDE2000. perceivedDistance runs
 * this for one pair. closestPair converts each colour once and then compares every pair. No state
 * is kept between calls.
 */
#include "melody/ColourDistance.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace partsong {

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// Multiplies the matrix by the vector as a column. labOf reuses the result's red, green and blue
// fields to hold X, Y and Z.
LinearRgb times(const Matrix& m, const LinearRgb& v) {
    return {m[0][0] * v.red + m[0][1] * v.green + m[0][2] * v.blue,
            m[1][0] * v.red + m[1][1] * v.green + m[1][2] * v.blue,
            m[2][0] * v.red + m[2][1] * v.green + m[2][2] * v.blue};
}

// Linear sRGB to CIE XYZ (D65), as sRGB defines it from its primaries.
constexpr Matrix kXyzFromLinearSrgb{{
    {0.4124564, 0.3575761, 0.1804375},
    {0.2126729, 0.7151522, 0.0721750},
    {0.0193339, 0.1191920, 0.9503041},
}};

// The reference white: XYZ of sRGB white, so that every grey has a* = b* = 0.
constexpr double kWhiteX = 0.4124564 + 0.3575761 + 0.1804375;
constexpr double kWhiteY = 1.0;
constexpr double kWhiteZ = 0.0193339 + 0.1191920 + 0.9503041;

// Machado et al. 2009, severity 1.0. Each row sums to 1, so greys stay grey.
constexpr Matrix kProtanopia{{
    {0.152286, 1.052583, -0.204868},
    {0.114503, 0.786281, 0.099216},
    {-0.003882, -0.048116, 1.051998},
}};
constexpr Matrix kDeuteranopia{{
    {0.367322, 0.860646, -0.227968},
    {0.280085, 0.672501, 0.047413},
    {-0.011820, 0.042940, 0.968881},
}};
constexpr Matrix kTritanopia{{
    {1.255528, -0.076749, -0.178779},
    {-0.078411, 0.930809, 0.147602},
    {0.004733, 0.691367, 0.303900},
}};

// The cube root holds above (6/29)^3, about 0.008856, and the straight segment holds below it.
// Both pieces give 6/29 at that point: delta/3 + 4/29 = 2/29 + 4/29.
double labCurve(double t) {
    constexpr double delta = 6.0 / 29.0;
    return t > delta * delta * delta ? std::cbrt(t) : t / (3 * delta * delta) + 4.0 / 29.0;
}

double degrees(double radians) { return radians * 180.0 / std::numbers::pi; }
double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// The hue angle in degrees, [0, 360); 0 for a neutral colour.
double hueAngle(double b, double a) {
    // atan2 returns angles in (-180, 180], so negative angles are moved up by 360.
    if (a == 0 && b == 0) return 0;
    const double h = degrees(std::atan2(b, a));
    return h < 0 ? h + 360 : h;
}

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

}  // namespace

// Decodes an sRGB channel in [0, 1]; for example, 0.5 decodes to about 0.214.
double linearFromSrgb(double encoded) {
    return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

// The inverse of linearFromSrgb, with the linear segment near black.
double srgbFromLinear(double linear) {
    return linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

// Dividing by 255 maps each channel onto [0, 1] before decoding.
LinearRgb linearRgbOf(Color color) {
    return {linearFromSrgb(color.red / 255.0), linearFromSrgb(color.green / 255.0), linearFromSrgb(color.blue / 255.0)};
}

// White (1, 1, 1) yields XYZ equal to the reference white, so fx = fy = fz = 1, giving L* = 100
// and a* = b* = 0.
Lab labOf(const LinearRgb& rgb) {
    const LinearRgb xyz = times(kXyzFromLinearSrgb, rgb);
    const double fx = labCurve(xyz.red / kWhiteX);
    const double fy = labCurve(xyz.green / kWhiteY);
    const double fz = labCurve(xyz.blue / kWhiteZ);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

// Sharma, Wu and Dalal (2005) give the implementation notes followed here,
// including the mean hue and hue difference across the 0/360 seam.
double ciede2000(const Lab& first, const Lab& second) {
    const double pow25To7 = 6103515625.0;  // 25^7
    const double chroma1 = std::hypot(first.a, first.b);
    const double chroma2 = std::hypot(second.a, second.b);
    const double meanChroma7 = std::pow((chroma1 + chroma2) / 2, 7);
    // g is 0.5 for two neutral colours and falls towards 0 as the mean chroma grows, which
    // stretches a* most for dull colours.
    const double g = 0.5 * (1 - std::sqrt(meanChroma7 / (meanChroma7 + pow25To7)));
    const double a1 = (1 + g) * first.a;
    const double a2 = (1 + g) * second.a;
    const double c1 = std::hypot(a1, first.b);
    const double c2 = std::hypot(a2, second.b);
    const double h1 = hueAngle(first.b, a1);
    const double h2 = hueAngle(second.b, a2);

    const double deltaL = second.lightness - first.lightness;
    const double deltaC = c2 - c1;
    double deltaHue = 0;
    // When either chroma is zero the hue is undefined, so the hue difference stays 0.
    if (c1 * c2 != 0) {
        deltaHue = h2 - h1;
        if (deltaHue > 180)
            deltaHue -= 360;
        else if (deltaHue < -180)
            deltaHue += 360;
    }
    const double deltaH = 2 * std::sqrt(c1 * c2) * std::sin(radians(deltaHue / 2));

    const double meanL = (first.lightness + second.lightness) / 2;
    const double meanC = (c1 + c2) / 2;
    // For a neutral colour the plain sum is kept. Otherwise hues 350 and 10 are 340 apart, their
    // sum of 360 is not below 360, and (360 - 360) / 2 gives a mean of 0 rather than 180.
    double meanHue = h1 + h2;
    if (c1 * c2 != 0) {
        if (std::abs(h1 - h2) <= 180)
            meanHue /= 2;
        else
            meanHue = meanHue < 360 ? (meanHue + 360) / 2 : (meanHue - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos(radians(meanHue - 30)) + 0.24 * std::cos(radians(2 * meanHue)) +
                     0.32 * std::cos(radians(3 * meanHue + 6)) - 0.20 * std::cos(radians(4 * meanHue - 63));
    // This rotation weight peaks at 30 degrees for a mean hue of 275, in the blues, and fades
    // within about 50 degrees of it.
    const double deltaTheta = 30 * std::exp(-std::pow((meanHue - 275) / 25, 2));
    const double meanC7 = std::pow(meanC, 7);
    const double rotationC = 2 * std::sqrt(meanC7 / (meanC7 + pow25To7));
    const double lightnessOffset = (meanL - 50) * (meanL - 50);
    // Lightness differences count for less the farther the mean lightness is from 50.
    const double scaleL = 1 + 0.015 * lightnessOffset / std::sqrt(20 + lightnessOffset);
    const double scaleC = 1 + 0.045 * meanC;
    const double scaleH = 1 + 0.015 * meanC * t;
    const double rotation = -std::sin(radians(2 * deltaTheta)) * rotationC;

    const double l = deltaL / scaleL, c = deltaC / scaleC, h = deltaH / scaleH;
    // The rotation term couples the chroma and hue differences; it matters only in the blue
    // region.
    return std::sqrt(l * l + c * c + h * h + rotation * c * h);
}

std::string_view visionName(Vision vision) {
    switch (vision) {
    case Vision::normal: return "normal";
    case Vision::protanopia: return "protanopia";
    case Vision::deuteranopia: return "deuteranopia";
    case Vision::tritanopia: return "tritanopia";
    }
    // Reached only for a value outside the four enumerators.
    return "unknown";
}

// Normal vision returns the colour unchanged and unclamped. The matrices have negative entries, so
// simulated channels can leave [0, 1] and are clamped before conversion to Lab.
LinearRgb simulate(Vision vision, const LinearRgb& rgb) {
    const Matrix* matrix = nullptr;
    switch (vision) {
    case Vision::normal: return rgb;
    case Vision::protanopia: matrix = &kProtanopia; break;
    case Vision::deuteranopia: matrix = &kDeuteranopia; break;
    case Vision::tritanopia: matrix = &kTritanopia; break;
    }
    const LinearRgb seen = times(*matrix, rgb);
    return {clamp01(seen.red), clamp01(seen.green), clamp01(seen.blue)};
}

double perceivedDistance(Color first, Color second, Vision vision) {
    return ciede2000(labOf(simulate(vision, linearRgbOf(first))), labOf(simulate(vision, linearRgbOf(second))));
}

// Compares every pair once, which takes quadratic time in the number of colours. Fewer than two
// colours return {0, 0, infinity}.
ClosestPair closestPair(std::span<const Color> colors, Vision vision) {
    std::vector<Lab> seen;
    seen.reserve(colors.size());
    for (Color color : colors) seen.push_back(labOf(simulate(vision, linearRgbOf(color))));
    ClosestPair closest{0, 0, std::numeric_limits<double>::infinity()};
    for (std::size_t i = 0; i < seen.size(); ++i)
        for (std::size_t j = i + 1; j < seen.size(); ++j)
            if (const double d = ciede2000(seen[i], seen[j]); d < closest.distance) closest = {i, j, d};
    return closest;
}

}  // namespace partsong
