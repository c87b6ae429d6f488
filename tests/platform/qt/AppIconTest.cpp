#include "platform/qt/AppIcon.h"

#include <gtest/gtest.h>

#include <QImage>

namespace partsong {
namespace {

// Every size a panel or window list may ask for is drawn, not scaled from
// another: a note in white with its black shadow on the pink panel, in a
// rounded square whose corners stay clear.
TEST(AppIcon, drawsTheWhiteNoteOnThePinkPanelAtEverySize) {
    const QIcon icon = appIcon();
    ASSERT_FALSE(icon.isNull());
    for (const int side : {16, 32, 48, 256}) {
        SCOPED_TRACE(side);
        EXPECT_TRUE(icon.availableSizes().contains(QSize(side, side)));
        const QImage image = icon.pixmap(QSize(side, side)).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), QSize(side, side));
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(image.pixel(side - 1, side - 1)), 0);
        if (side < 48) continue;  // the glyph's parts are too small to probe below
        int pink = 0, white = 0, black = 0;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const QColor c = QColor::fromRgba(image.pixel(x, y));
                if (c.alpha() != 255) continue;
                if (c == QColor(255, 45, 85)) ++pink;
                if (c == Qt::white) ++white;
                if (c == Qt::black) ++black;
            }
        }
        EXPECT_GT(pink, side * side / 3);
        EXPECT_GT(white, side * side / 20);
        EXPECT_GT(black, side * side / 200);
    }
}

}  // namespace
}  // namespace partsong
