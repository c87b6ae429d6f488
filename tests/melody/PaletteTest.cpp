/*
 * Reports and checks how far apart the palettes' word-class colours look for every vision, using
 * closestPair and perceivedDistance. It also checks how palettes are found by name, read from
 * MemoryDefaults and written back. Only the distinct palette is held to minimum distances. The
 * standard palette's closest-pair figures are printed and recorded as test properties only.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "doubles/MemoryDefaults.h"
#include "melody/ColourDistance.h"
#include "melody/PaletteSetting.h"
#include "melody/WordClassTable.h"

namespace partsong {
namespace {

// The colours of the word classes that are told apart by colour: all but
// Whitespace, which is black in every palette.
std::vector<Color> classColours(const Palette& palette) {
    // Keeps palette order, so index i here is class i in kWordClassNames.
    std::vector<Color> colours;
    for (std::size_t i = 0; i < kWordClassNames.size(); ++i)
        if (kWordClassNames[i] != "Whitespace") colours.push_back(palette.colors[i]);
    return colours;
}

// Valid only because Whitespace is the last name, as the static_assert in the next test demands.
std::string nameOfClassColour(std::size_t index) {
    // classColours skips Whitespace, the last class.
    return std::string(kWordClassNames[index]);
}

// How far apart the closest two classes of each palette look, for every
// vision; the figures go to the test's output and its XML report.
TEST(Palettes, distinctPaletteKeepsEveryPairOfClassesApartForEveryVision) {
    static_assert(kWordClassNames.back() == "Whitespace");
    // Every palette and every vision produce one printed line and one recorded property keyed
    // "palette.vision".
    for (const Palette* palette : kPalettes) {
        const std::vector<Color> colours = classColours(*palette);
        for (Vision vision : kVisions) {
            const ClosestPair closest = closestPair(colours, vision);
            char figure[64];
            // Two decimals, the precision used in the printed figures.
            std::snprintf(figure, sizeof figure, "%.2f", closest.distance);
            const std::string key = std::string(palette->name) + "." + std::string(visionName(vision));
            ::testing::Test::RecordProperty(key, figure);
            std::cout << palette->name << " palette, " << visionName(vision) << ": closest pair "
                      << nameOfClassColour(closest.first) << "/" << nameOfClassColour(closest.second) << ", CIEDE2000 "
                      << figure << '\n';
            // Only the distinct palette must keep its closest pair at least 12 apart.
            if (palette == &kDistinctPalette) {
                EXPECT_GE(closest.distance, 12.0) << visionName(vision);
            }
        }
    }
    // The standard palette's noun red and verb pink are the pair it is known to lose.
    EXPECT_LT(perceivedDistance(kStandardPalette.colors[0], kStandardPalette.colors[1], Vision::deuteranopia), 10);
}

// A note must not be taken for a Whitespace note, nor fade into the light
// background it is drawn on; the rare classes stay grey, darkest first.
TEST(Palettes, distinctPaletteKeepsItsGreysAndStandsApartFromBlackAndTheBackground) {
    // i + 1 < size leaves out the last class, Whitespace, which is drawn black.
    for (Vision vision : kVisions)
        for (std::size_t i = 0; i + 1 < kWordClassNames.size(); ++i) {
            const Color colour = kDistinctPalette.colors[i];
            // At least 20 from black and 25 from white, for every vision.
            EXPECT_GE(perceivedDistance(colour, colors::black, vision), 20)
                << kWordClassNames[i] << ' ' << visionName(vision);
            EXPECT_GE(perceivedDistance(colour, colors::white, vision), 25)
                << kWordClassNames[i] << ' ' << visionName(vision);
        }
    static_assert(kWordClassNames[11] == "Classifier" && kWordClassNames[13] == "OtherWord");
    const Lab dark = labOf(kDistinctPalette.colors[11]), mid = labOf(kDistinctPalette.colors[12]),
              light = labOf(kDistinctPalette.colors[13]);
    // A chroma under 3 keeps the three rare classes close to grey; lightness must then rise from
    // Classifier to OtherWord.
    for (const Lab& grey : {dark, mid, light}) EXPECT_LT(std::hypot(grey.a, grey.b), 3);
    EXPECT_LT(dark.lightness, mid.lightness);
    EXPECT_LT(mid.lightness, light.lightness);
}

// Matching is exact: case, surrounding spaces and near names such as "default" all fail.
TEST(Palettes, areFoundByTheirExactName) {
    EXPECT_EQ(findPalette("standard"), &kStandardPalette);
    EXPECT_EQ(findPalette("distinct"), &kDistinctPalette);
    for (const char* name : {"", "Standard", "distinct ", "colour-blind", "default"})
        EXPECT_EQ(findPalette(name), nullptr) << '"' << name << '"';
    EXPECT_EQ(paletteNames(), "standard, distinct");
}

// Anything but the exact name of a palette falls back to the standard palette, and reading never
// rewrites the stored value.
TEST(PaletteSetting, readsTheStoredNameAndFallsBackToTheDefaultOnAnythingElse) {
    struct Case {
        const char* what;
        DefaultsValue stored;
        const Palette* expected;
    };
    const Case cases[] = {
        {"nothing stored", std::monostate{}, &kStandardPalette},
        {"distinct", std::string("distinct"), &kDistinctPalette},
        {"standard", std::string("standard"), &kStandardPalette},
        {"another case", std::string("Distinct"), &kStandardPalette},
        {"an unknown name", std::string("sepia"), &kStandardPalette},
        {"an empty name", std::string(), &kStandardPalette},
        {"a number", std::int64_t{1}, &kStandardPalette},
        {"a flag", true, &kStandardPalette},
        {"a list holding a name", std::vector<std::string>{"distinct"}, &kStandardPalette},
    };
    for (const Case& c : cases) {
        MemoryDefaults defaults;
        defaults.setValue(c.stored, kPaletteKey);
        EXPECT_EQ(&storedPalette(defaults), c.expected) << c.what;
        EXPECT_EQ(defaults.valueForKey(kPaletteKey), c.stored) << c.what << ": reading changed the store";
    }
}

// Storing replaces the integer stored under kPaletteKey with the palette's name and synchronizes
// it, leaving the other keys as they were. storePalette is expected to return std::nullopt here.
TEST(PaletteSetting, storesTheNameBesideTheOtherKeys) {
    MemoryDefaults defaults({{"hasUsedAppBefore", true},
                             {"appOpenCount", std::int64_t{3}},
                             {"savedPhrases", std::vector<std::string>{"Hello"}},
                             {kPaletteKey, std::int64_t{7}}});
    EXPECT_EQ(storePalette(defaults, kDistinctPalette), std::nullopt);
    EXPECT_EQ(defaults.synchronizedValues(),
              (MemoryDefaults::Values{{"hasUsedAppBefore", true},
                                      {"appOpenCount", std::int64_t{3}},
                                      {"savedPhrases", std::vector<std::string>{"Hello"}},
                                      {kPaletteKey, std::string("distinct")}}));
    // The stored name reads back as the same palette object, compared by address.
    EXPECT_EQ(&storedPalette(defaults), &kDistinctPalette);
    EXPECT_EQ(storePalette(defaults, kStandardPalette), std::nullopt);
    EXPECT_EQ(&storedPalette(defaults), &kStandardPalette);
}

}  // namespace
}  // namespace partsong
