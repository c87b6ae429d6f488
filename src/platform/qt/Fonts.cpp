#include "platform/qt/Fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>

namespace partsong {
namespace {

constexpr char kStandIn[] = "Comfortaa";

// Qt sizes a point font with the screen's logical DPI; this undoes it.
double pointsPerLogicalPixel() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    return 72.0 / (dpi > 0 ? dpi : 96.0);
}

}  // namespace

void registerAppFonts() {
    static const bool registered = [] {
        // A substitute that is not installed would still be tried before the
        // default; leaving the names unknown lets the default serve directly.
        if (!QFontDatabase::families().contains(QLatin1String(kStandIn))) return false;
        QFont::insertSubstitution(QLatin1String(kRegularFontName), QLatin1String(kStandIn));
        QFont::insertSubstitution(QLatin1String(kBoldFontName), QLatin1String(kStandIn));
        return true;
    }();
    (void)registered;
}

QFont appFont(const QString& name, double pointSize) {
    registerAppFonts();
    QFont font(name);
    font.setWeight(name == QLatin1String(kBoldFontName) ? QFont::Bold : QFont::Normal);
    if (pointSize > 0) font.setPointSizeF(pointSize * pointsPerLogicalPixel());
    return font;
}

}  // namespace partsong
