#include "io/DxfExportRecords.h"

#include "scene/data/ArcObject.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/EllipseObject.h"
#include "scene/data/HatchObject.h"
#include "scene/data/LineObject.h"
#include "scene/data/ObjectType.h"
#include "scene/data/PolylineObject.h"
#include "scene/data/RectangleObject.h"
#include "scene/data/SplineObject.h"

#include <QColor>
#include <QJsonDocument>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include <cmath>
#include <numbers>

namespace Vorn::DxfRecords {

namespace {

constexpr double kDxfExportRecordsTurn = 2.0 * std::numbers::pi;

double dxfExportRecordsNorm(double angle)
{
    double a = std::fmod(angle, kDxfExportRecordsTurn);
    if (a < 0.0)
        a += kDxfExportRecordsTurn;
    return a;
}

QJsonArray dxfExportRecordsPair(const QPointF &p)
{
    return QJsonArray{p.x(), p.y()};
}

// The world reference point of the placement-valued records.
QPointF dxfExportRecordsReference(const SceneTransform &world, double unitScale)
{
    return {world.location.x / unitScale, -world.location.y / unitScale};
}

// A gradient fill exports as one colour: the mean of its stops.
quint32 dxfExportRecordsFillColour(const SceneObject2D *object)
{
    quint32 colour = quint32(object->strokeFill().fillColor.get());
    if (object->strokeFill().fillType.get() != 2)
        return colour;
    const QJsonArray stops = QJsonDocument::fromJson(object->strokeFill().fillGradient.get().toUtf8())
                                 .object()
                                 .value(QLatin1String("stops"))
                                 .toArray();
    double red = 0.0, green = 0.0, blue = 0.0;
    int count = 0;
    for (const QJsonValue &stop : stops) {
        QString text = stop.toArray().at(1).toString();
        if (text.size() == 9)
            text.chop(2);
        const QColor c = QColor::fromString(text);
        if (!c.isValid())
            continue;
        red += c.red();
        green += c.green();
        blue += c.blue();
        ++count;
    }
    if (count == 0)
        return colour;
    const auto mean = [count](double sum) { return quint32(std::round(sum / count)); };
    return (colour & 0xFF000000u) | (mean(red) << 16) | (mean(green) << 8) | mean(blue);
}

} // namespace

QPointF toDxfPoint(const SceneObject *object, double x, double y, double unitScale)
{
    const glm::dvec4 p = object->worldMatrix() * glm::dvec4(x, y, 0.0, 1.0);
    return {p.x / unitScale, -p.y / unitScale};
}

QString layerNameFor(const SceneObject *object)
{
    if (const auto *type = qobject_cast<const ObjectType *>(object->objectTypeLink().target())) {
        const QString path = type->path();
        if (!path.isEmpty())
            return path;
    }
    if (auto *layer = qobject_cast<DesignLayer *>(object->designLayerLink().target())) {
        const QString name = layer->nameAttribute().get();
        if (!name.isEmpty())
            return name;
    }
    return QStringLiteral("0");
}

void addStyleFields(QJsonObject &record, const SceneObject2D *object, const QString &layer, bool explicitColour,
                    quint32 argb)
{
    record.insert(QLatin1String("layer"), layer);
    if (explicitColour) {
        record.insert(QLatin1String("rgb"), qint64(argb & 0xFFFFFFu));
        if ((argb >> 24) != 255u)
            record.insert(QLatin1String("a"), qint64(argb >> 24));
        return;
    }
    const StrokeFillAttributes &stroke = object->strokeFill();
    if (!stroke.strokeInherited.get())
        record.insert(QLatin1String("rgb"), qint64(quint32(stroke.strokeColor.get()) & 0xFFFFFFu));
    if (stroke.strokeWidth.get() > 0.0)
        record.insert(QLatin1String("lw"), qint64(stroke.strokeWidth.get() * 10.0 + 0.5));
}

QJsonObject lineRecord(const SceneObject2D *object, double unitScale, const QString &layer)
{
    const auto *line = qobject_cast<const LineObject *>(object);
    const glm::dvec3 s = line ? line->startPointAttribute().get() : glm::dvec3();
    const glm::dvec3 e = line ? line->endPointAttribute().get() : glm::dvec3();
    const QPointF p1 = toDxfPoint(object, s.x, s.y, unitScale);
    const QPointF p2 = toDxfPoint(object, e.x, e.y, unitScale);
    QJsonObject record{{QLatin1String("type"), QStringLiteral("LINE")},
                       {QLatin1String("x1"), p1.x()}, {QLatin1String("y1"), p1.y()},
                       {QLatin1String("x2"), p2.x()}, {QLatin1String("y2"), p2.y()}};
    addStyleFields(record, object, layer, false, 0);
    return record;
}

QJsonObject circleRecord(const SceneObject2D *circle, double radius, double unitScale, const QString &layer)
{
    const SceneTransform world = circle->worldTransform();
    const QPointF c = dxfExportRecordsReference(world, unitScale);
    QJsonObject record{{QLatin1String("type"), QStringLiteral("CIRCLE")},
                       {QLatin1String("cx"), c.x()}, {QLatin1String("cy"), c.y()},
                       {QLatin1String("r"), radius * world.scale.x / unitScale}};
    addStyleFields(record, circle, layer, false, 0);
    return record;
}

QJsonObject pointRecord(const SceneObject2D *point, double unitScale, const QString &layer)
{
    const QPointF p = dxfExportRecordsReference(point->worldTransform(), unitScale);
    QJsonObject record{{QLatin1String("type"), QStringLiteral("POINT")}, {QLatin1String("x"), p.x()},
                       {QLatin1String("y"), p.y()}};
    addStyleFields(record, point, layer, false, 0);
    return record;
}

QJsonObject arcRecord(const ArcObject *arc, double unitScale, const QString &layer)
{
    const SceneTransform world = arc->worldTransform();
    const QPointF c = dxfExportRecordsReference(world, unitScale);
    const double rz = world.rotation.z;
    // The Y flip swaps the ends.
    QJsonObject record{{QLatin1String("type"), QStringLiteral("ARC")},
                       {QLatin1String("cx"), c.x()}, {QLatin1String("cy"), c.y()},
                       {QLatin1String("r"), world.scale.x * arc->radiusAttribute().get() / unitScale},
                       {QLatin1String("start"), dxfExportRecordsNorm(-(arc->endAngleAttribute().get() + rz))},
                       {QLatin1String("end"), dxfExportRecordsNorm(-(arc->startAngleAttribute().get() + rz))}};
    addStyleFields(record, arc, layer, false, 0);
    return record;
}

QJsonObject ellipseRecord(const EllipseObject *ellipse, double unitScale, const QString &layer)
{
    const SceneTransform world = ellipse->worldTransform();
    const QPointF c = dxfExportRecordsReference(world, unitScale);
    const double a = ellipse->semiMajorAttribute().get(), b = ellipse->semiMinorAttribute().get();
    const double rz = world.rotation.z, sx = world.scale.x;
    QJsonObject record{{QLatin1String("type"), QStringLiteral("ELLIPSE")},
                       {QLatin1String("cx"), c.x()}, {QLatin1String("cy"), c.y()},
                       {QLatin1String("majorX"), std::cos(rz) * (sx * a) / unitScale},
                       {QLatin1String("majorY"), -(sx * a * std::sin(rz)) / unitScale},
                       {QLatin1String("ratio"), a > 1e-12 ? b / a : 1.0},
                       {QLatin1String("start"), 0.0},
                       {QLatin1String("end"), kDxfExportRecordsTurn}};
    addStyleFields(record, ellipse, layer, false, 0);
    return record;
}

QJsonObject rectangleOutlineRecord(const RectangleObject *rectangle, double unitScale, const QString &layer)
{
    const glm::dvec3 c1 = rectangle->corner1Attribute().get(), c2 = rectangle->corner2Attribute().get();
    QJsonArray verts;
    for (const QPointF &corner : {QPointF(c1.x, c1.y), QPointF(c2.x, c1.y), QPointF(c2.x, c2.y), QPointF(c1.x, c2.y)})
        verts.append(dxfExportRecordsPair(toDxfPoint(rectangle, corner.x(), corner.y(), unitScale)));
    QJsonObject record{{QLatin1String("type"), QStringLiteral("LWPOLYLINE")}, {QLatin1String("closed"), true},
                       {QLatin1String("verts"), verts}};
    addStyleFields(record, rectangle, layer, false, 0);
    return record;
}

QJsonObject polylineRecord(const PolylineObject *polyline, double unitScale, const QString &layer)
{
    const std::vector<glm::dvec3> points = polyline->pointsAttribute().get();
    const std::vector<double> bulges = polyline->bulgesAttribute().get();
    QJsonArray verts;
    for (size_t i = 0; i < points.size(); ++i) {
        const QPointF p = toDxfPoint(polyline, points[i].x, points[i].y, unitScale);
        // The Y flip reverses the turning sense.
        verts.append(QJsonArray{p.x(), p.y(), i < bulges.size() ? -bulges[i] : 0.0});
    }
    QJsonObject record{{QLatin1String("type"), QStringLiteral("LWPOLYLINE")},
                       {QLatin1String("closed"), polyline->strokeFill().isClosed.get()},
                       {QLatin1String("verts"), verts}};
    addStyleFields(record, polyline, layer, false, 0);
    return record;
}

QJsonObject splineRecord(const SplineObject *spline, double unitScale, const QString &layer)
{
    QJsonArray verts;
    for (const QPointF &local : outlinePolygon(spline)) {
        const QPointF p = toDxfPoint(spline, local.x(), local.y(), unitScale);
        verts.append(QJsonArray{p.x(), p.y(), 0.0});
    }
    QJsonObject record{{QLatin1String("type"), QStringLiteral("LWPOLYLINE")},
                       {QLatin1String("closed"), spline->strokeFill().isClosed.get()},
                       {QLatin1String("verts"), verts}};
    addStyleFields(record, spline, layer, false, 0);
    return record;
}

QList<QPointF> outlinePolygon(const SceneObject2D *object)
{
    return object->outlinePoints(72);
}

QJsonObject fillRecord(const SceneObject2D *object, QList<QList<QPointF>> loops, double unitScale,
                       const QString &layer)
{
    for (QList<QPointF> &loop : loops) {
        if (loop.size() >= 2 && std::abs(loop.last().x() - loop.first().x()) <= 1e-6
            && std::abs(loop.last().y() - loop.first().y()) <= 1e-6)
            loop.removeLast();
    }
    QJsonObject record{{QLatin1String("layer"), layer},
                       {QLatin1String("rgb"), qint64(dxfExportRecordsFillColour(object) & 0xFFFFFFu)}};
    const double opacity = object->strokeFill().fillOpacity.get();
    if (opacity < 0.0) {
        record.insert(QLatin1String("a"), 0);
    } else if (opacity <= 1.0) {
        const int alpha = int(std::round(opacity * 255.0));
        if (alpha <= 254)
            record.insert(QLatin1String("a"), alpha);
    }
    if (loops.size() == 1 && (loops.first().size() == 3 || loops.first().size() == 4)) {
        QJsonArray pts;
        for (const QPointF &p : loops.first())
            pts.append(dxfExportRecordsPair(toDxfPoint(object, p.x(), p.y(), unitScale)));
        record.insert(QLatin1String("type"), QStringLiteral("SOLID"));
        record.insert(QLatin1String("pts"), pts);
        return record;
    }
    QJsonArray flat;
    for (const QList<QPointF> &loop : loops) {
        if (loop.size() <= 2)
            continue;
        QJsonArray numbers;
        for (const QPointF &local : loop) {
            const QPointF p = toDxfPoint(object, local.x(), local.y(), unitScale);
            numbers.append(p.x());
            numbers.append(p.y());
        }
        flat.append(numbers);
    }
    record.insert(QLatin1String("type"), QStringLiteral("HATCH"));
    record.insert(QLatin1String("loops"), flat);
    return record;
}

QJsonObject hatchRecord(const HatchObject *hatch, double unitScale, const QString &layer)
{
    const std::vector<glm::dvec3> points = hatch->pointsAttribute().get();
    QList<QList<QPointF>> loops;
    size_t start = 0;
    for (const double size : hatch->loopSizesAttribute().get()) {
        const double whole = std::trunc(size);
        if (!(whole >= 1.0) || start + size_t(whole) > points.size())
            break;
        QList<QPointF> loop;
        for (size_t i = start; i < start + size_t(whole); ++i)
            loop.append(QPointF(points[i].x, points[i].y));
        loops.append(loop);
        start += size_t(whole);
    }
    if (loops.isEmpty() && !points.empty()) {
        QList<QPointF> loop;
        for (const glm::dvec3 &p : points)
            loop.append(QPointF(p.x, p.y));
        loops.append(loop);
    }
    return fillRecord(hatch, loops, unitScale, layer);
}

} // namespace Vorn::DxfRecords
