/*
 * Tests for symbolImage. Each listed name, drawn at 16 points in any tint, must give a 20-pixel
 * square whose solid pixels all carry the tint's RGB. The size must follow the point size and the
 * pixel ratio. Unknown names, path-like strings and sizes of zero or less must give a null image.
 * inkOf turns each image into pixel counts that the checks compare.
 */
#include "platform/qt/Symbols.h"

#include <gtest/gtest.h>

namespace partsong {
namespace {

const char* const kSymbolNames[] = {
    "music.note",
    "play.fill",
    "text.cursor",
    "mic.fill",
    "square.and.arrow.down.fill",
    "square.and.arrow.up.fill",
    "multiply.square.fill",
    "delete.left.fill",
    "music.quarternote.3",
    "timer",
};

struct Ink {
    int opaque = 0;
    int transparent = 0;
    int offTint = 0;  // opaque pixels of another colour
};

// Counts only fully clear and fully solid pixels, so anti-aliased edge pixels count as neither.
// Only solid pixels are compared with the tint, and by RGB alone.
Ink inkOf(const QImage& image, QColor tint) {
    Ink ink;
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            const QRgb pixel = pixels.pixel(x, y);
            if (qAlpha(pixel) == 0) ++ink.transparent;
            if (qAlpha(pixel) != 255) continue;
            ++ink.opaque;
            if (qRed(pixel) != tint.red() || qGreen(pixel) != tint.green() || qBlue(pixel) != tint.blue())
                ++ink.offTint;
        }
    }
    return ink;
}

TEST(Symbols, everySymbolDrawsAShapeInTheTintAtTheSmallestSize) {
    const QColor tints[] = {Qt::black, QColor(255, 45, 85), QColor(0, 122, 255, 64)};  // the alpha is dropped
    for (const char* name : kSymbolNames) {
        for (const QColor& tint : tints) {
            SCOPED_TRACE(std::string(name) + " in " + tint.name(QColor::HexArgb).toStdString());
            const QImage image = symbolImage(QString::fromLatin1(name), 16.0, tint);  // 20 px, the smallest we use
            ASSERT_FALSE(image.isNull());
            EXPECT_EQ(image.size(), QSize(20, 20));
            const Ink ink = inkOf(image, tint);
            EXPECT_EQ(ink.offTint, 0);
            // Readable: a solid shape of its own, neither a speck nor a block.
            const int area = image.width() * image.height();
            // At 20 × 20 the area is 400, so more than 40 pixels must be solid and more than 80
            // clear.
            EXPECT_GT(ink.opaque, area / 10) << ink.opaque;
            EXPECT_GT(ink.transparent, area / 5) << ink.transparent;
        }
    }
}

TEST(Symbols, sizeFollowsThePointSizeAndThePixelRatio) {
    struct Case {
        double pointSize;
        qreal ratio;
        int pixels;
    };
    // Every case fits rounding pointSize × 1.25 × ratio: 26.375 × 1.25 = 32.97 gives 33, and 16 ×
    // 1.25 × 1.5 = 30.
    const Case cases[] = {
        {26.375, 1.0, 33},  // a note of the 844-point-high screen
        {37.98, 1.0, 47},   // a button title there
        {32.0, 2.0, 80},
        {16.0, 1.5, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointSize);
        const QImage image = symbolImage(QStringLiteral("music.note"), c.pointSize, Qt::black, c.ratio);
        EXPECT_EQ(image.size(), QSize(c.pixels, c.pixels));
        EXPECT_EQ(image.devicePixelRatio(), c.ratio);
        // The logical width is pixels over ratio, e.g. 80 / 2 = 40 for the third case.
        EXPECT_DOUBLE_EQ(image.deviceIndependentSize().width(), c.pixels / c.ratio);
    }
}

// With the same name and size, an image kept from the red call and handed back for blue would fail
// blue's offTint check.
TEST(Symbols, sameSymbolInAnotherColourIsDrawnAnew) {
    const QImage red = symbolImage(QStringLiteral("play.fill"), 30.0, Qt::red);
    const QImage blue = symbolImage(QStringLiteral("play.fill"), 30.0, Qt::blue);
    EXPECT_EQ(inkOf(red, Qt::red).offTint, 0);
    EXPECT_EQ(inkOf(blue, Qt::blue).offTint, 0);
    EXPECT_GT(inkOf(blue, Qt::blue).opaque, 0);
}

TEST(Symbols, unknownNamesAndEmptySizesGiveNoImage) {
    // Path-like strings are refused like any other name outside the set.
    const QString names[] = {
        QStringLiteral("music.note.fill"),
        QStringLiteral(""),
        QStringLiteral("../symbols/music.note"),
        QStringLiteral("/etc/hostname"),
    };
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(symbolImage(name, 20.0, Qt::black).isNull());
    }
    EXPECT_TRUE(symbolImage(QStringLiteral("music.note"), 0.0, Qt::black).isNull());
    EXPECT_TRUE(symbolImage(QStringLiteral("music.note"), -5.0, Qt::black).isNull());
}

}  // namespace
}  // namespace partsong
