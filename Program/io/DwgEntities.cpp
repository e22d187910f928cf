#include "io/DwgEntities.h"

#include "io/DwgColour.h"
#include "io/DwgEntityContext.h"
#include "scene/data/ArcObject.h"
#include "scene/data/Asset.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/CircleObject.h"
#include "scene/data/ConstructionLineObject.h"
#include "scene/data/Document.h"
#include "scene/data/EllipseObject.h"
#include "scene/data/LineObject.h"
#include "scene/data/ObjectType.h"
#include "scene/data/PointObject.h"
#include "scene/data/PolylineObject.h"
#include "scene/data/SplineObject.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace Vorn {

namespace {

constexpr double kDwgEntitiesTurn = 2.0 * std::numbers::pi;

PolylineObject *dwgEntitiesPolyline(const DwgEntityContext &c, std::vector<glm::dvec3> points, bool closed)
{
    auto *polyline = c.create<PolylineObject>();
    const glm::dvec3 centre = dwgBoundsCentre(points);
    polyline->locationAttribute().set(centre.x, centre.y, centre.z);
    polyline->pointsAttribute().set(points);
    polyline->strokeFill().isClosed.set(closed);
    polyline->strokeFill().fillOpacity.set(0.0);
    return polyline;
}

double dwgEntitiesTurnAngle(double angle)
{
    double a = std::fmod(angle, kDwgEntitiesTurn);
    if (a < 0.0)
        a += kDwgEntitiesTurn;
    return a;
}

// Kinds with a single defining point: it becomes the object's location.
SceneObject2D *dwgEntitiesPlaced(const QString &type, const DwgEntityContext &c)
{
    if (type == QLatin1String("POINT")) {
        auto *point = c.create<PointObject>();
        const glm::dvec3 at = c.point(c.number("x"), c.number("y"));
        point->locationAttribute().set(at.x, at.y, 0.0);
        return point;
    }
    if (type == QLatin1String("RAY") || type == QLatin1String("XLINE")) {
        auto *guide = c.create<ConstructionLineObject>();
        const glm::dvec3 at = c.point(c.number("x"), c.number("y"));
        guide->locationAttribute().set(at.x, at.y, 0.0);
        const double dx = c.number("dx"), dy = c.number("dy");
        const double length = std::hypot(dx, dy);
        // A direction only: not scaled, Y flipped.
        if (length > 1e-12)
            guide->directionAttribute().set(dx / length, -dy / length, 0.0);
        else
            guide->directionAttribute().set(1.0, 0.0, 0.0);
        guide->infiniteAttribute().set(type == QLatin1String("XLINE"));
        return guide;
    }
    return nullptr;
}

SceneObject2D *dwgEntitiesLineWork(const QString &type, const DwgEntityContext &c)
{
    if (type == QLatin1String("LINE")) {
        const glm::dvec3 s = c.point(c.number("startX"), c.number("startY"));
        const glm::dvec3 e = c.point(c.number("endX"), c.number("endY"));
        const glm::dvec3 m = (s + e) / 2.0;
        auto *line = c.create<LineObject>();
        line->locationAttribute().set(m.x, m.y, 0.0);
        line->startPointAttribute().set(s.x - m.x, s.y - m.y, 0.0);
        line->endPointAttribute().set(e.x - m.x, e.y - m.y, 0.0);
        return line;
    }
    if (type == QLatin1String("CIRCLE") || type == QLatin1String("ARC")) {
        const glm::dvec3 centre = c.point(c.number("cx"), c.number("cy"));
        SceneObject2D *object = nullptr;
        if (type == QLatin1String("CIRCLE")) {
            auto *circle = c.create<CircleObject>();
            circle->radiusAttribute().set(c.number("radius") * c.k());
            object = circle;
        } else {
            auto *arc = c.create<ArcObject>();
            arc->radiusAttribute().set(c.number("radius") * c.k());
            const double a0 = dwgEntitiesTurnAngle(c.number("startAngleRad"));
            double a1 = dwgEntitiesTurnAngle(c.number("endAngleRad"));
            if (a0 >= a1)
                a1 += kDwgEntitiesTurn;
            arc->startAngleAttribute().set(a0);
            arc->endAngleAttribute().set(a1);
            arc->strokeFill().isClosed.set(false);
            object = arc;
        }
        object->locationAttribute().set(centre.x, centre.y, 0.0);
        object->strokeFill().fillOpacity.set(0.0);
        return object;
    }
    if (type == QLatin1String("ELLIPSE")) {
        const double cx = c.number("cx"), cy = c.number("cy");
        const double ux0 = c.number("smAxisX"), uy0 = c.number("smAxisY");
        const double a = c.number("semiMajor"), ratio = c.number("axisRatio");
        const double t0 = c.number("startAngleRad");
        double t1 = c.number("endAngleRad", kDwgEntitiesTurn);
        if (t0 >= t1)
            t1 += kDwgEntitiesTurn;
        const double sweep = t1 - t0;
        const double length = std::hypot(ux0, uy0);
        if (sweep < kDwgEntitiesTurn - 1e-6 && a * c.k() > 1e-12 && length > 0.0) {
            const double ux = ux0 / length, uy = uy0 / length, b = a * ratio;
            const int n = std::max(16, int(std::ceil(sweep / kDwgEntitiesTurn * 64.0)));
            std::vector<glm::dvec3> points;
            points.reserve(size_t(n) + 1);
            for (int i = 0; i <= n; ++i) {
                const double t = t0 + sweep * i / n;
                points.push_back(c.point(cx + a * std::cos(t) * ux - b * std::sin(t) * uy,
                                         cy + a * std::cos(t) * uy + b * std::sin(t) * ux));
            }
            return dwgEntitiesPolyline(c, std::move(points), false);
        }
        auto *ellipse = c.create<EllipseObject>();
        const glm::dvec3 centre = c.point(cx, cy);
        ellipse->locationAttribute().set(centre.x, centre.y, 0.0);
        ellipse->semiMajorAttribute().set(a * c.k());
        ellipse->semiMinorAttribute().set(a * ratio * c.k());
        if (a * c.k() > 1e-12)
            ellipse->rotationAttribute().set(0.0, 0.0, std::atan2(-uy0, ux0));
        ellipse->strokeFill().fillOpacity.set(0.0);
        return ellipse;
    }
    if (type == QLatin1String("LWPOLYLINE") || type == QLatin1String("POLYLINE_2D")
        || type == QLatin1String("POLYLINE_3D")) {
        std::vector<glm::dvec3> points;
        const QJsonArray vertices = c.entity.value(QLatin1String("points")).toArray();
        points.reserve(size_t(vertices.size()));
        for (const QJsonValue &vertex : vertices)
            points.push_back(c.arrayPoint(vertex));
        PolylineObject *polyline =
            dwgEntitiesPolyline(c, std::move(points), c.entity.value(QLatin1String("closed")).toBool());
        const QJsonArray bulges = c.entity.value(QLatin1String("bulges")).toArray();
        if (!bulges.isEmpty()) {
            std::vector<double> flipped;
            flipped.reserve(size_t(bulges.size()));
            for (const QJsonValue &bulge : bulges)
                flipped.push_back(-bulge.toDouble());
            polyline->bulgesAttribute().set(flipped);
        }
        return polyline;
    }
    if (type == QLatin1String("SPLINE")) {
        std::vector<glm::dvec3> points;
        for (const QJsonValue &fit : c.entity.value(QLatin1String("fit_pts")).toArray())
            points.push_back(c.arrayPoint(fit));
        auto *spline = c.create<SplineObject>();
        const glm::dvec3 centre = dwgBoundsCentre(points);
        spline->locationAttribute().set(centre.x, centre.y, 0.0);
        spline->fitPointsAttribute().set(points);
        spline->strokeFill().isClosed.set(c.entity.value(QLatin1String("closed")).toBool());
        if (c.entity.contains(QLatin1String("beg_tan"))) {
            const glm::dvec3 t = c.arrayPoint(c.entity.value(QLatin1String("beg_tan")));
            spline->beginTangentAttribute().set(t.x, t.y, 0.0);
        }
        if (c.entity.contains(QLatin1String("end_tan"))) {
            const glm::dvec3 t = c.arrayPoint(c.entity.value(QLatin1String("end_tan")));
            spline->endTangentAttribute().set(t.x, t.y, 0.0);
        }
        return spline;
    }
    return nullptr;
}

} // namespace

ObjectType *DwgLayerTables::typeOf(const QString &layer) const
{
    const auto found = types.constFind(layer);
    if (found != types.constEnd())
        return found.value();
    return types.isEmpty() ? nullptr : types.first();
}

double dwgEntityAlpha(const QJsonValue &colour, const QString &layer, const DwgLayerTables &tables)
{
    if (colour.isObject() && colour.toObject().contains(QLatin1String("a")))
        return colour.toObject().value(QLatin1String("a")).toInt(255) / 255.0;
    return tables.alphas.value(layer, 1.0);
}

void applyDwgStroke(SceneObject2D *object, const QJsonObject &entity, const DwgLayerTables &tables)
{
    const QString layer = entity.value(QLatin1String("layer")).toString();
    const QJsonValue colourValue = entity.value(QLatin1String("color"));
    bool byBlock = false;
    QColor colour = readDwgColour(colourValue, layer, tables.colours, &byBlock);
    object->strokeFill().strokeInherited.set(byBlock);
    if (!byBlock) {
        if (!colour.isValid())
            colour = QColor(0, 0, 0, 0);
        colour.setAlphaF(float(dwgEntityAlpha(colourValue, layer, tables)));
        object->strokeFill().strokeColor.set(static_cast<qint32>(colour.rgba()));
    }
    const QJsonValue lw = entity.value(QLatin1String("lw"));
    object->strokeFill().strokeWidth.set(lw.isDouble() ? std::trunc(lw.toDouble()) / 10.0
                                                       : tables.lineWeights.value(layer, 1.0));
}

glm::dvec3 dwgBoundsCentre(std::vector<glm::dvec3> &points)
{
    if (points.empty())
        return {};
    double x0 = points.front().x, x1 = x0, y0 = points.front().y, y1 = y0;
    for (const glm::dvec3 &p : points) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    const glm::dvec3 centre((x0 + x1) / 2.0, (y0 + y1) / 2.0, 0.0);
    for (glm::dvec3 &p : points) {
        p.x -= centre.x;
        p.y -= centre.y;
    }
    return centre;
}

SceneObject *importEntities(const QJsonObject &entity, const DwgEntityTarget &target, Asset *ownerAsset)
{
    const QString type = entity.value(QLatin1String("type")).toString();
    const QString layer = entity.value(QLatin1String("layer")).toString();
    const DwgEntityContext context{entity, target, target.tables->typeOf(layer), ownerAsset};
    // The kinds converted in files of their own set their owner link themselves.
    if (type == QLatin1String("TEXT") || type == QLatin1String("MTEXT"))
        return importDwgText(context, type == QLatin1String("MTEXT"));
    if (type == QLatin1String("DYNTEXT"))
        return importDwgDynamicText(context);
    if (type == QLatin1String("DIMENSION_LINEAR") || type == QLatin1String("DIMENSION_ALIGNED")
        || type == QLatin1String("DIMENSION_RADIUS"))
        return importDwgDimension(context, type);
    if (type == QLatin1String("LEADER") || type == QLatin1String("MULTILEADER"))
        return importDwgLeader(context, type == QLatin1String("MULTILEADER"));
    if (type == QLatin1String("WIPEOUT") || type == QLatin1String("SOLID") || type == QLatin1String("HATCH"))
        return importDwgArea(context, type);
    if (type == QLatin1String("IMAGE"))
        return importDwgImage(context);
    if (type == QLatin1String("PDFUNDERLAY"))
        return importDwgPdfUnderlay(context);
    SceneObject2D *lineWork = dwgEntitiesPlaced(type, context);
    if (!lineWork)
        lineWork = dwgEntitiesLineWork(type, context);
    if (!lineWork)
        return nullptr;
    applyDwgStroke(lineWork, entity, *target.tables);
    if (ownerAsset)
        lineWork->parentAssetLink().set(ownerAsset);
    return lineWork;
}

} // namespace Vorn
