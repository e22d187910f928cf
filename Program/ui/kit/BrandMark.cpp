#include "ui/kit/BrandMark.h"

#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

namespace Vorn {

QPixmap brandMarkPixmap(int side, qreal devicePixelRatio)
{
    const int deviceSide = int(std::lround(side * devicePixelRatio));
    QPixmap pixmap(deviceSide, deviceSide);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(QStringLiteral(":/brand/Vorn-icon-master.svg"));
    if (renderer.isValid()) {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        renderer.render(&painter, QRectF(0, 0, side, side));
    }
    return pixmap;
}

} // namespace Vorn
