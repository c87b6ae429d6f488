#include "platform/qt/AppIcon.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include "base/Resources.h"

namespace partsong {

// Drawn here rather than left to Qt's SVG icon plugin, which a system may
// lack: every size is then a plain pixmap.
QIcon appIcon() {
    const QString file = QString::fromStdString(resourcePath("icons/partsong.svg"));
    if (!QFileInfo(file).isFile()) return {};
    QSvgRenderer renderer(file);
    if (!renderer.isValid()) return {};
    QIcon icon;
    for (const int side : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, side, side));
        painter.end();
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

}  // namespace partsong
