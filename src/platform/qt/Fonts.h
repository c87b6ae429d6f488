#pragma once

#include <QFont>
#include <QString>

namespace partsong {

// The two font names the screen asks for.
inline constexpr char kRegularFontName[] = "MADETommySoft";
inline constexpr char kBoldFontName[] = "MADETommySoft-Bold";

// Makes both names resolve to Comfortaa (Debian's fonts-comfortaa, family
// "Comfortaa" with Regular and Bold faces through fontconfig), a rounded face
// of the same kind. Without it the names fall back to the default font and
// nothing is reported. Idempotent; needs the QGuiApplication. appFont calls it.
void registerAppFonts();

// The named font at `pointSize` layout points. The layout's points are
// logical pixels, as on a phone, so the font is sized to that many logical
// pixels on the primary screen whatever the desktop's font DPI: text keeps
// its proportion to the views around it. kBoldFontName gives the bold weight.
QFont appFont(const QString& name, double pointSize);

}  // namespace partsong
