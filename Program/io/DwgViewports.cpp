#include "io/DwgLayouts.h"

#include "scene/data/Document.h"
#include "scene/data/ObjectType.h"
#include "scene/data/Viewport.h"

#include <QJsonDocument>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Vorn {

namespace {

constexpr double kDwgViewportsArcStep = std::numbers::pi / 90.0; // 2 degrees

double dwgViewportsNumber(const QJsonObject &record, const char *key, double fallback = 0.0)
{
    const QJsonValue value = record.value(QLatin1String(key));
    return value.isDouble() ? value.toDouble() : fallback;
}

// Appends the points of the arc from a to b with the bulge (drawing axes,
// counter-clockwise for a positive bulge), a included and b left out.
void dwgViewportsBulgeSegment(QList<QPointF> &out, const QPointF &a, const QPointF &b, double bulge)
{
    out.append(a);
    const QPointF chord = b - a;
    const double c = std::hypot(chord.x(), chord.y());
    if (bulge == 0.0 || c < 1e-12)
        return;
    const double sweep = 4.0 * std::atan(bulge);
    const QPointF middle = (a + b) / 2.0;
    const QPointF normal(-chord.y() / c, chord.x() / c);
    const QPointF centre = middle + normal * (c / 2.0 / std::tan(sweep / 2.0));
    const double radius = std::hypot(a.x() - centre.x(), a.y() - centre.y());
    const double start = std::atan2(a.y() - centre.y(), a.x() - centre.x());
    const int steps = std::max(2, int(std::floor(std::abs(sweep) / kDwgViewportsArcStep)));
    for (int i = 1; i < steps; ++i) {
        const double t = start + sweep * i / steps;
        out.append(centre + QPointF(radius * std::cos(t), radius * std::sin(t)));
    }
}

// The clip boundary in the viewport's own coordinates, its bulged segments
// sampled so the crop polygon follows the curve.
QList<QPointF> dwgViewportsCrop(const QJsonObject &clip, double cx, double cy, double k)
{
    QList<QPointF> drawing;
    QList<double> bulges;
    const QString type = clip.value(QLatin1String("type")).toString();
    if (type == QLatin1String("LWPOLYLINE") || type == QLatin1String("POLYLINE_2D")) {
        const QJsonArray points = clip.value(QLatin1String("points")).toArray();
        const QJsonArray given = clip.value(QLatin1String("bulges")).toArray();
        for (qsizetype i = 0; i < points.size(); ++i) {
            const QJsonArray p = points.at(i).toArray();
            drawing.append(QPointF(p.at(0).toDouble(), p.at(1).toDouble()));
            bulges.append(i < given.size() ? given.at(i).toDouble() : 0.0);
        }
    } else if (type == QLatin1String("CIRCLE")) {
        const double ccx = dwgViewportsNumber(clip, "cx"), ccy = dwgViewportsNumber(clip, "cy");
        const double r = dwgViewportsNumber(clip, "radius");
        drawing = {QPointF(ccx + r, ccy), QPointF(ccx - r, ccy)};
        bulges = {1.0, 1.0};
    }
    if (drawing.size() < 2)
        return {};
    QList<QPointF> sampled;
    for (qsizetype i = 0; i < drawing.size(); ++i)
        dwgViewportsBulgeSegment(sampled, drawing.at(i), drawing.at((i + 1) % drawing.size()), bulges.at(i));
    QList<QPointF> local;
    local.reserve(sampled.size());
    for (const QPointF &p : sampled)
        local.append(QPointF((p.x() - cx) * k, -(p.y() - cy) * k));
    return local;
}

} // namespace

Viewport *importViewport(const QJsonObject &record, double unitScale, const DwgEntityTarget &sheet, int number,
                         int *twistedCount)
{
    const double k = sheet.scale, m = unitScale;
    const double width = dwgViewportsNumber(record, "width") * k;
    const double height = dwgViewportsNumber(record, "height") * k;
    if (width <= 0.0 || height <= 0.0)
        return nullptr;
    auto *viewport = sheet.document->createObject<Viewport>(nullptr, nullptr);
    viewport->labelAttribute().set(QStringLiteral("Viewport %1").arg(number));
    const double cx = dwgViewportsNumber(record, "cx"), cy = dwgViewportsNumber(record, "cy");
    viewport->locationAttribute().set(cx * k, -cy * k, 0.0);
    viewport->widthAttribute().set(width);
    viewport->heightAttribute().set(height);
    applyDwgStroke(viewport, record, *sheet.tables);
    const double viewSize = dwgViewportsNumber(record, "viewSize");
    viewport->sourceScaleAttribute().set(viewSize > 0.0 ? viewSize * m / height : 1.0);

    double dx = dwgViewportsNumber(record, "dirX"), dy = dwgViewportsNumber(record, "dirY");
    double dz = dwgViewportsNumber(record, "dirZ", 1.0);
    double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (length < 1e-12) {
        dx = dy = 0.0;
        dz = length = 1.0;
    }
    if (std::abs(dwgViewportsNumber(record, "twist")) > 1e-6 && twistedCount)
        ++*twistedCount;
    const double tx = dwgViewportsNumber(record, "targetX"), ty = dwgViewportsNumber(record, "targetY");
    const double tz = dwgViewportsNumber(record, "targetZ");
    const double vx = dwgViewportsNumber(record, "viewCtrX"), vy = dwgViewportsNumber(record, "viewCtrY");
    const double nz = dz / length;
    if (nz > 0.999999999) {
        viewport->sourceKindAttribute().set(QStringLiteral("2d"));
        viewport->sourceCenterAttribute().set((tx + vx) * m, -(ty + vy) * m, 0.0);
    } else {
        const double pitch = std::asin(std::max(-1.0, nz));
        const double yaw = std::atan2(dx / length, -dy / length);
        const bool perspective = (dwgStatusFlags(dwgViewportsNumber(record, "status")) & 1) != 0;
        viewport->sourceKindAttribute().set(QStringLiteral("3d"));
        viewport->cameraTargetAttribute().set(
            m * (tx + vx * std::cos(yaw) - vy * std::sin(yaw) * std::sin(pitch)),
            -m * (ty + vx * std::sin(yaw) + vy * std::cos(yaw) * std::sin(pitch)), m * (tz + vy * std::cos(pitch)));
        viewport->projectionAttribute().set(perspective ? QStringLiteral("perspective") : QStringLiteral("orthographic"));
        viewport->cameraYawAttribute().set(yaw * 180.0 / std::numbers::pi);
        // A camera above the target looks down.
        viewport->cameraPitchAttribute().set(-pitch * 180.0 / std::numbers::pi);
        viewport->cameraDistanceAttribute().set(perspective ? std::max(1.0, length * m)
                                                            : std::max(1.0, viewSize * m / 0.828));
        viewport->cameraRevisionAttribute().set(1);
    }

    QJsonObject frozen;
    for (const QJsonValue &name : record.value(QLatin1String("frozenLayers")).toArray()) {
        if (ObjectType *type = sheet.tables->types.value(name.toString()))
            frozen.insert(type->id().toString(), 0);
    }
    if (!frozen.isEmpty())
        viewport->objectTypeVisibilityAttribute().set(
            QString::fromUtf8(QJsonDocument(frozen).toJson(QJsonDocument::Compact)));

    const QList<QPointF> crop = dwgViewportsCrop(record.value(QLatin1String("clip")).toObject(), cx, cy, k);
    // A shape the viewport refuses leaves it uncropped.
    if (crop.size() >= 3 && Viewport::validateCrop(crop).isEmpty()) {
        viewport->beginCropEdit();
        if (!viewport->applyCropShape(1, crop, nullptr) || !viewport->finishCropEdit(true, nullptr))
            viewport->finishCropEdit(false, nullptr);
    }
    return viewport;
}

} // namespace Vorn
