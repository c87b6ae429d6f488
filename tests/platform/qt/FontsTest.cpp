/*
 * Checks that appFont maps the layout font names to Comfortaa in their weights, or to the default
 * family when Comfortaa is missing, and takes sizes in logical pixels.
 */
#include "platform/qt/Fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>

namespace partsong {
namespace {

TEST(Fonts, layoutNamesResolveToComfortaaInTheirWeight) {
    // Without fonts-comfortaa the default font must serve instead.
    const bool installed = QFontDatabase::families().contains(QStringLiteral("Comfortaa"));
    // QFontInfo of a default QFont reports the family Qt falls back to.
    const QString expectedFamily = installed ? QStringLiteral("Comfortaa") : QFontInfo(QFont()).family();
    struct Case {
        const char* name;
        int weight;
    };
    const Case cases[] = {{kRegularFontName, QFont::Normal}, {kBoldFontName, QFont::Bold}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QFontInfo info(appFont(QString::fromLatin1(c.name), 26.375));
        EXPECT_EQ(info.family(), expectedFamily);
        if (installed) {
            EXPECT_EQ(info.weight(), c.weight);
        }
    }
}

TEST(Fonts, sizeIsInLogicalPixelsLikeTheLayout) {
    for (const double points : {8.44, 18.99, 26.375, 37.98}) {
        SCOPED_TRACE(points);
        const QFontInfo info(appFont(QString::fromLatin1(kRegularFontName), points));
        // The size must come back as whole pixels, rounded: 8.44 gives 8, 26.375 gives 26 and
        // 37.98 gives 38.
        EXPECT_EQ(info.pixelSize(), std::lround(points));
    }
}

}  // namespace
}  // namespace partsong
