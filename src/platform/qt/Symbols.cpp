#include "platform/qt/Symbols.h"

#include <QFileInfo>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>

#include <cmath>
#include <map>
#include <tuple>

#include "base/Resources.h"

namespace partsong {
namespace {

// Symbol names are dotted words; anything else could reach outside the folder.
bool isSymbolName(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral("^[a-z0-9]+(\\.[a-z0-9]+)*$"));
    return pattern.match(name).hasMatch();
}

QImage render(const QString& name, int pixels, const QColor& tint, qreal devicePixelRatio) {
    if (!isSymbolName(name)) return {};
    const QString file = QString::fromStdString(resourcePath("symbols/" + name.toStdString() + ".svg"));
    if (!QFileInfo(file).isFile()) return {};
    QSvgRenderer renderer(file);
    if (!renderer.isValid()) return {};

    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, pixels, pixels));
    // The drawing's coverage stays; its colour becomes the tint.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), tint);
    painter.end();
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

}  // namespace

double symbolSide(double pointSize) { return pointSize * 1.25; }

QImage symbolImage(const QString& name, double pointSize, const QColor& tint, qreal devicePixelRatio) {
    const double pixelSide = symbolSide(pointSize) * devicePixelRatio;
    if (!(pixelSide >= 0.5) || !std::isfinite(pixelSide)) return {};
    const int pixels = static_cast<int>(std::lround(pixelSide));
    QColor opaque = tint.toRgb();
    opaque.setAlphaF(1.0);

    // A note row redraws one glyph per word at every keystroke, in a handful
    // of colours and sizes; the cache stays as small as that variety.
    using Key = std::tuple<QString, int, QRgb, qreal>;
    static std::map<Key, QImage> cache;
    const Key key{name, pixels, opaque.rgba(), devicePixelRatio};
    if (const auto found = cache.find(key); found != cache.end()) return found->second;
    return cache.emplace(key, render(name, pixels, opaque, devicePixelRatio)).first->second;
}

}  // namespace partsong
