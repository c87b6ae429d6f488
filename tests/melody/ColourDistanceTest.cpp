/*
 * Checks the colour maths in order: CIEDE2000 against published pairs, the sRGB transfer curve,
 * sRGB to Lab, and the colour-vision simulations. It also checks perceivedDistance and
 * closestPair, which are built on those pieces. Tolerances follow the precision of each set of
 * reference figures.
 */
#include "melody/ColourDistance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace partsong {
namespace {

// Two Lab colours and their published CIEDE2000 difference.
struct Pair {
    Lab first, second;
    double expected;
};

// The worked pairs of Sharma, Wu and Dalal (2005), to the four decimals they
// are published with. Pairs 7-16 sit on the hue seams and at zero chroma,
// where implementations most often go wrong.
const Pair kSharmaPairs[] = {
    {{50.0000, 2.6772, -79.7751}, {50.0000, 0.0000, -82.7485}, 2.0425},
    {{50.0000, 3.1571, -77.2803}, {50.0000, 0.0000, -82.7485}, 2.8615},
    {{50.0000, 2.8361, -74.0200}, {50.0000, 0.0000, -82.7485}, 3.4412},
    {{50.0000, -1.3802, -84.2814}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, -1.1848, -84.8006}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, -0.9009, -85.5211}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, 0.0000, 0.0000}, {50.0000, -1.0000, 2.0000}, 2.3669},
    {{50.0000, -1.0000, 2.0000}, {50.0000, 0.0000, 0.0000}, 2.3669},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0009}, 7.1792},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0010}, 7.1792},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0011}, 7.2195},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0012}, 7.2195},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0009, -2.4900}, 4.8045},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0010, -2.4900}, 4.8045},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0011, -2.4900}, 4.7461},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 0.0000, -2.5000}, 4.3065},
    {{50.0000, 2.5000, 0.0000}, {73.0000, 25.0000, -18.0000}, 27.1492},
    {{50.0000, 2.5000, 0.0000}, {61.0000, -5.0000, 29.0000}, 22.8977},
    {{50.0000, 2.5000, 0.0000}, {56.0000, -27.0000, -3.0000}, 31.9030},
    {{50.0000, 2.5000, 0.0000}, {58.0000, 24.0000, 15.0000}, 19.4535},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.1736, 0.5854}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2972, 0.0000}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 1.8634, 0.5757}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2592, 0.3350}, 1.0000},
    {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
    {{63.0109, -31.0961, -5.8663}, {62.8187, -29.7946, -4.0864}, 1.2630},
    {{61.2901, 3.7196, -5.3901}, {61.4292, 2.2480, -4.9620}, 1.8731},
    {{35.0831, -44.1164, 3.7933}, {35.0232, -40.0716, 1.5901}, 1.8645},
    {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
    {{36.4612, 47.8580, 18.3852}, {36.2715, 50.5065, 21.2231}, 1.4146},
    {{90.8027, -2.0831, 1.4410}, {91.1528, -1.6435, 0.0447}, 1.4441},
    {{90.9257, -0.5406, -0.9208}, {88.6381, -0.8985, -0.7239}, 1.5381},
    {{6.7747, -0.2908, -2.4247}, {5.8714, -0.0985, -2.2286}, 0.6377},
    {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
};

// Each pair is checked in both orders, because the hue terms are where a formula can lose
// symmetry. 5e-5 is half a unit in the fourth published decimal.
TEST(ColourDistance, ciede2000MatchesThePublishedPairsInEitherOrder) {
    for (std::size_t i = 0; i < std::size(kSharmaPairs); ++i) {
        const Pair& p = kSharmaPairs[i];
        EXPECT_NEAR(ciede2000(p.first, p.second), p.expected, 5e-5) << "pair " << i + 1;
        EXPECT_NEAR(ciede2000(p.second, p.first), p.expected, 5e-5) << "pair " << i + 1 << " reversed";
    }
    // Identical colours give exactly 0, not merely a near value.
    EXPECT_EQ(ciede2000({40, 10, -20}, {40, 10, -20}), 0);
}

// The sRGB curve is linear near zero and a power curve above 0.04045, where both pieces give about
// 0.0031308.
TEST(ColourDistance, srgbTransferIsTheStandardPiecewiseCurveAndRoundTrips) {
    EXPECT_EQ(linearFromSrgb(0), 0);
    EXPECT_DOUBLE_EQ(linearFromSrgb(1), 1);
    EXPECT_NEAR(linearFromSrgb(0.5), 0.214041, 1e-6);       // not 0.5^2.2 = 0.2176
    EXPECT_NEAR(linearFromSrgb(0.04045), 0.0031308, 1e-6);  // the two pieces meet
    EXPECT_NEAR(linearFromSrgb(0.04046), 0.0031308, 1e-5);
    // Every 8-bit level survives decoding and re-encoding to within 1e-9 on the 0–255 scale.
    for (int v = 0; v <= 255; ++v) EXPECT_NEAR(srgbFromLinear(linearFromSrgb(v / 255.0)) * 255, v, 1e-9) << v;
}

// Lab is taken against D65 white, so white maps to L 100 with a and b at 0, and every grey has a
// and b at 0.
TEST(ColourDistance, labOfSrgbColoursIsRelativeToD65White) {
    struct Case {
        Color color;
        Lab expected;
    };
    const Case cases[] = {
        {{255, 255, 255}, {100, 0, 0}},
        {{0, 0, 0}, {0, 0, 0}},
        {{128, 128, 128}, {53.585, 0, 0}},
        {{255, 0, 0}, {53.241, 80.092, 67.203}},
        {{0, 255, 0}, {87.735, -86.183, 83.179}},
        {{0, 0, 255}, {32.297, 79.188, -107.860}},
        {{1, 1, 1}, {0.274, 0, 0}},  // below the curve's knee, on its linear part
    };
    for (const Case& c : cases) {
        const Lab lab = labOf(c.color);
        EXPECT_NEAR(lab.lightness, c.expected.lightness, 0.01) << int(c.color.red) << ',' << int(c.color.green);
        EXPECT_NEAR(lab.a, c.expected.a, 0.01) << int(c.color.red) << ',' << int(c.color.green);
        EXPECT_NEAR(lab.b, c.expected.b, 0.01) << int(c.color.red) << ',' << int(c.color.green);
    }
}

// For every vision, greys keep all three channels to within 1e-5. All eight corners of the RGB
// cube still land inside [0, 1].
TEST(ColourDistance, simulationKeepsGreysAndStaysDisplayable) {
    for (Vision vision : kVisions) {
        for (int v : {0, 1, 60, 128, 200, 255}) {
            const LinearRgb grey = linearRgbOf({std::uint8_t(v), std::uint8_t(v), std::uint8_t(v)});
            const LinearRgb seen = simulate(vision, grey);
            EXPECT_NEAR(seen.red, grey.red, 1e-5) << visionName(vision) << ' ' << v;
            EXPECT_NEAR(seen.green, grey.green, 1e-5) << visionName(vision) << ' ' << v;
            EXPECT_NEAR(seen.blue, grey.blue, 1e-5) << visionName(vision) << ' ' << v;
        }
        for (int corner = 0; corner < 8; ++corner) {
            // Bit 0 of corner gives red, bit 1 gives green and bit 2 gives blue; corner 5, for
            // example, is (1, 0, 1).
            const LinearRgb seen = simulate(vision, {double(corner & 1), double(corner >> 1 & 1), double(corner >> 2)});
            for (double component : {seen.red, seen.green, seen.blue}) {
                EXPECT_GE(component, 0) << visionName(vision) << " corner " << corner;
                EXPECT_LE(component, 1) << visionName(vision) << " corner " << corner;
            }
        }
    }
}

// Red and green run together for the red-green dichromacies and not for
// tritanopia; green and blue the other way round.
TEST(ColourDistance, eachDichromacyLosesItsOwnConfusionPair) {
    const Color red{255, 0, 0}, green{0, 160, 0}, blue{0, 0, 255};
    const double redGreen = perceivedDistance(red, green, Vision::normal);
    const double greenBlue = perceivedDistance(green, blue, Vision::normal);
    for (Vision vision : {Vision::protanopia, Vision::deuteranopia}) {
        // Protanopia and deuteranopia must shrink red–green to under a third of the normal
        // distance, while keeping over 90% of green–blue.
        EXPECT_LT(perceivedDistance(red, green, vision), redGreen / 3) << visionName(vision);
        EXPECT_GT(perceivedDistance(green, blue, vision), greenBlue * 0.9) << visionName(vision);
    }
    // Tritanopia keeps over 80% of red–green but halves green–blue at least.
    EXPECT_GT(perceivedDistance(red, green, Vision::tritanopia), redGreen * 0.8);
    EXPECT_LT(perceivedDistance(green, blue, Vision::tritanopia), greenBlue / 2);
}

// closestPair returns indices into the given colours, lower index first. With fewer than two
// colours there is no pair, and the distance is infinite.
TEST(ColourDistance, closestPairNamesTheTwoNearestColours) {
    const std::vector<Color> colours{{255, 0, 0}, {0, 0, 255}, {0, 160, 0}, {250, 200, 0}};
    const ClosestPair normal = closestPair(colours, Vision::normal);
    EXPECT_EQ(normal.first, 2u);  // green and yellow
    EXPECT_EQ(normal.second, 3u);
    EXPECT_DOUBLE_EQ(normal.distance, perceivedDistance(colours[2], colours[3], Vision::normal));
    const ClosestPair deuteranope = closestPair(colours, Vision::deuteranopia);
    EXPECT_EQ(deuteranope.first, 0u);  // red and green
    EXPECT_EQ(deuteranope.second, 2u);

    EXPECT_TRUE(std::isinf(closestPair(std::span<const Color>{}, Vision::normal).distance));
    EXPECT_TRUE(std::isinf(closestPair(std::span(colours).first(1), Vision::normal).distance));
}

}  // namespace
}  // namespace partsong
