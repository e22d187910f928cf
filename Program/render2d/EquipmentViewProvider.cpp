#include "render2d/EquipmentViewProvider.h"

#include "scene/data/EquipmentFootprint.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/SpeakerArrayLayout.h"

#include <algorithm>

namespace Vorn {

EquipmentViewProvider::EquipmentViewProvider(DocumentObject *object, Scene2DRenderer *renderer, QObject *parent)
    : AssetInstanceViewProvider(object, renderer, parent)
{
    // The base's build drew with the base's fallback: build again with the footprint.
    update2DRepresentation();
}

EquipmentViewProvider::~EquipmentViewProvider() = default;

QPainterPath EquipmentViewProvider::fallbackSymbolPath(AssetInstance *object)
{
    return equipmentFootprintPath(qobject_cast<const EquipmentObject *>(object));
}

QPainterPath equipmentFootprintPath(const EquipmentObject *object)
{
    QPainterPath path;
    if (!object)
        return path;
    const QList<QPointF> outline = stageDeckFootprint(object, 64);
    if (outline.size() >= 3) {
        path.moveTo(outline.first());
        for (qsizetype i = 1; i < outline.size(); ++i)
            path.lineTo(outline[i]);
        path.closeSubpath();
        return path;
    }
    const QRectF r = equipmentFootprint(object);
    const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    const QString kind = object->objectTypeName();
    if (kind == QLatin1String("Straight Truss")) {
        path.addRect(r);
        if (h > 1e-6 && h < w) {
            path.moveTo(x, y);
            bool far = true;
            for (double px = x + h; px <= x + w + 1e-6; px += h) {
                path.lineTo(px, far ? y + h : y);
                far = !far;
            }
        }
    } else if (kind == QLatin1String("Speaker")) {
        path.addRect(r);
        path.moveTo(x + 0.88 * w, y);
        path.lineTo(x + 0.88 * w, y + h);
        const double f = std::min(0.3 * w, 0.25 * h);
        path.moveTo(x + 0.76 * w - f, -f);
        path.lineTo(x + 0.76 * w, 0.0);
        path.lineTo(x + 0.76 * w - f, f);
    } else if (kind == QLatin1String("Speaker Array")) {
        path.addRect(r);
        for (double cabinetX : speakerArrayOutline(speakerArrayLayout(object))) {
            path.moveTo(cabinetX, y);
            path.lineTo(cabinetX, y + h);
        }
        const double f = std::min(0.3 * w, 0.25 * h);
        const double m = x + 0.95 * w;
        path.moveTo(m - f, -f);
        path.lineTo(m, 0.0);
        path.lineTo(m - f, f);
    } else if (kind == QLatin1String("Hoist")) {
        path.addRoundedRect(QRectF(x, y, w, 0.45 * h), 0.18 * w, 0.18 * w);
        path.moveTo(x, y + 0.225 * h);
        path.lineTo(x + w, y + 0.225 * h);
        const QRectF hook(-0.16 * w, y + h - 0.32 * w, 0.32 * w, 0.32 * w);
        const double v = y + 0.45 * h;
        const double t = y + h - 0.32 * w;
        const double step = (t - v) / 4.0;
        const double g = 0.12 * w;
        path.moveTo(0.0, v);
        for (int i = 0; i < 4; ++i) {
            path.lineTo(i % 2 == 0 ? g : -g, v + (i + 0.5) * step);
            path.lineTo(0.0, v + (i + 1) * step);
        }
        path.arcMoveTo(hook, 60.0);
        path.arcTo(hook, 60.0, 240.0);
    } else if (kind == QLatin1String("Lighting Device")) {
        const double radius = 0.42 * w;
        path.addEllipse(QRectF(-radius, y, 2.0 * radius, 2.0 * radius));
        path.moveTo(-0.85 * radius, y + 1.55 * radius);
        path.lineTo(-0.5 * w, y + h);
        path.lineTo(0.5 * w, y + h);
        path.lineTo(0.85 * radius, y + 1.55 * radius);
        path.moveTo(0.0, y + 0.88 * h);
        path.lineTo(0.0, y + h);
    } else {
        path.addRect(r);
        path.moveTo(x, y);
        path.lineTo(x + w, y + h);
        path.moveTo(x + w, y);
        path.lineTo(x, y + h);
    }
    return path;
}

} // namespace Vorn
