/*
 * Checks the table that maps class names to colours. Lookups are exact and case-sensitive, and
 * every class the tagger reports except punctuation has a colour. Each palette gives every class
 * its own colour, with only Whitespace black, and the standard colours read as their named hues.
 * hsvOf turns a colour into hue, saturation and value for the hue checks.
 */
#include "melody/WordClassTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "language/LexicalClass.h"

namespace partsong {
namespace {

TEST(WordClassTable, looksUpByExactCaseSensitiveName) {
    const WordClassTable table;
    EXPECT_EQ(table.lookup("Noun"), colors::systemRed);
    EXPECT_EQ(table.lookup("Whitespace"), colors::black);
    // Lowercase, padded, truncated and plural spellings all miss. So do the punctuation and
    // paragraph classes, which carry no colour.
    for (const char* name : {"noun", "NOUN", "Noun ", " Noun", "", "ParagraphBreak", "SentenceTerminator",
                             "OtherPunctuation", "Nou", "Nouns"})
        EXPECT_EQ(table.lookup(name), std::nullopt) << '"' << name << '"';
}

// The tagger and the table must agree on spelling, or a class goes black.
TEST(WordClassTable, hasAColourForEveryWordClassTheTaggerReports) {
    const WordClassTable table;
    // Each Upos value is mapped to its class name; PUNCT is skipped because punctuation has no
    // colour.
    for (int i = 0; i < kUposCount; ++i) {
        const auto tag = static_cast<Upos>(i);
        if (tag == Upos::PUNCT) continue;
        EXPECT_TRUE(table.lookup(lexicalClassOf(tag))) << uposName(tag);
    }
    EXPECT_TRUE(table.lookup(lexical::kWhitespace));
    for (std::string_view punctuation :
         {lexical::kSentenceTerminator, lexical::kOpenQuote, lexical::kCloseQuote, lexical::kOpenParenthesis,
          lexical::kCloseParenthesis, lexical::kDash, lexical::kOtherPunctuation, lexical::kParagraphBreak})
        EXPECT_FALSE(table.lookup(punctuation)) << punctuation;
}

TEST(WordClassTable, givesEveryClassItsOwnColourAndOnlyWhitespaceBlack_inEveryPalette) {
    // The names are unique when a set of them is as large as the list.
    EXPECT_EQ(std::set<std::string_view>(kWordClassNames.begin(), kWordClassNames.end()).size(),
              kWordClassNames.size());
    std::set<std::string_view> paletteNames;
    for (const Palette* palette : kPalettes) {
        paletteNames.insert(palette->name);
        const WordClassTable table(*palette);
        std::set<std::tuple<int, int, int>> colours;
        for (std::string_view name : kWordClassNames) {
            // The lookup is dereferenced unchecked, so every listed name must resolve in every
            // palette.
            const Color color = *table.lookup(name);
            colours.insert({color.red, color.green, color.blue});
            // This compares two booleans, so a class is black exactly when it is Whitespace.
            EXPECT_EQ(color == colors::black, name == "Whitespace") << palette->name << ' ' << name;
        }
        EXPECT_EQ(colours.size(), kWordClassNames.size()) << palette->name;
    }
    EXPECT_EQ(paletteNames.size(), kPalettes.size());
    // The standard palette must come first in the palette list.
    EXPECT_EQ(kPalettes.front(), &kStandardPalette);
}

struct Hsv {
    double hue;  // degrees
    double saturation;
    double value;
};

// Standard RGB to HSV conversion. For (255, 0, 128), red is highest and (g - b) / range is about
// -0.502, so the hue is about -30.1, which the wrap below turns into 329.9.
Hsv hsvOf(Color c) {
    const double r = c.red / 255.0, g = c.green / 255.0, b = c.blue / 255.0;
    const double high = std::max({r, g, b}), low = std::min({r, g, b}), range = high - low;
    double hue = 0;
    if (range > 0) {
        if (high == r)
            hue = 60 * std::fmod((g - b) / range, 6.0);
        else if (high == g)
            hue = 60 * ((b - r) / range + 2);
        else
            hue = 60 * ((r - g) / range + 4);
    }
    if (hue < 0) hue += 360;
    // Saturation is 0 for black, where high is 0, which avoids dividing by zero.
    return {hue, high == 0 ? 0 : range / high, high};
}

// Each colour must read as the hue its platform colour is named after.
TEST(WordClassTable, coloursHaveTheirNamedHues) {
    struct Expected {
        std::string_view name;
        double hueLow, hueHigh;  // wrapping past 360 when low > high
    };
    // Noun's range runs from 350 past 360 round to 10, the wrapping form.
    const Expected chromatic[] = {
        {"Noun", 350, 10},           // red
        {"Verb", 330, 355},          // pink
        {"Adjective", 200, 225},     // blue
        {"Adverb", 175, 200},        // teal
        {"Pronoun", 110, 150},       // green
        {"Determiner", 25, 45},      // orange
        {"Particle", 45, 60},        // yellow
        {"Preposition", 270, 300},   // purple
        {"Number", 230, 250},        // indigo
        {"Conjunction", 20, 40},     // brown
        {"Interjection", 295, 305},  // magenta
    };
    const WordClassTable table;
    for (const Expected& e : chromatic) {
        const Hsv hsv = hsvOf(*table.lookup(e.name));
        // A wrapping range is met at either end, hence the or.
        const bool inRange = e.hueLow <= e.hueHigh ? hsv.hue >= e.hueLow && hsv.hue <= e.hueHigh
                                                   : hsv.hue >= e.hueLow || hsv.hue <= e.hueHigh;
        EXPECT_TRUE(inRange) << e.name << " hue " << hsv.hue;
        EXPECT_GT(hsv.saturation, 0.5) << e.name;
    }
    // Brown is a dark orange; the yellow and orange beside it are bright.
    EXPECT_LT(hsvOf(*table.lookup("Conjunction")).value, 0.7);
    EXPECT_GT(hsvOf(*table.lookup("Determiner")).value, 0.9);

    // The three greys must have zero saturation and values strictly rising from Classifier to
    // Idiom to OtherWord, all strictly between 0 and 1.
    const double dark = hsvOf(*table.lookup("Classifier")).value;
    const double mid = hsvOf(*table.lookup("Idiom")).value;
    const double light = hsvOf(*table.lookup("OtherWord")).value;
    for (std::string_view grey : {"Classifier", "Idiom", "OtherWord"})
        EXPECT_EQ(hsvOf(*table.lookup(grey)).saturation, 0) << grey;
    EXPECT_LT(0, dark);
    EXPECT_LT(dark, mid);
    EXPECT_LT(mid, light);
    EXPECT_LT(light, 1);
}

}  // namespace
}  // namespace partsong
