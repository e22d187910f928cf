#include "io/DwgCompressImport.h"

#include "scene/data/ArcObject.h"
#include "scene/data/CircleObject.h"
#include "scene/data/CubicSpline.h"
#include "scene/data/Document.h"
#include "scene/data/EllipseObject.h"
#include "scene/data/PolylineObject.h"
#include "scene/data/RectangleObject.h"
#include "scene/data/SplineObject.h"

#include <QHash>
#include <QPainterPath>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Vorn {

namespace {

constexpr double kDwgCompressTurn = 2.0 * std::numbers::pi;
constexpr double kDwgCompressArcStep = std::numbers::pi / 90.0; // 2 degrees
constexpr double kDwgCompressCell = 256.0;                     // 25.6 mm
constexpr int kDwgCompressRoundSamples = 256;

int dwgCompressSteps(double sweep)
{
    return std::max(2, int(std::floor(std::abs(sweep) / kDwgCompressArcStep)));
}

// The arc of a bulged polyline segment from a to b (scene axes, Y down).
struct DwgCompressArc
{
    QPointF centre;
    double radius = 0.0;
    double start = 0.0;
    double sweep = 0.0;

    QPointF at(double angle) const
    {
        return {centre.x() + radius * std::cos(angle), centre.y() - radius * std::sin(angle)};
    }
};

DwgCompressArc dwgCompressBulgeArc(const QPointF &a, const QPointF &b, double bulge)
{
    DwgCompressArc arc;
    const double c = std::hypot(b.x() - a.x(), b.y() - a.y());
    arc.radius = (bulge * bulge + 1.0) * c / (4.0 * std::abs(bulge));
    const double s = (1.0 - bulge * bulge) * c / (4.0 * bulge);
    arc.centre = (a + b) / 2.0 + QPointF(-(b.y() - a.y()), b.x() - a.x()) * (s / c);
    const auto angle = [&arc](const QPointF &p) {
        double t = std::atan2(arc.centre.y() - p.y(), p.x() - arc.centre.x());
        return t < 0.0 ? t + kDwgCompressTurn : t;
    };
    const double thetaA = angle(a), thetaB = angle(b);
    const double phi = 4.0 * std::atan(std::abs(bulge));
    double d = thetaB - thetaA;
    while (d < 0.0)
        d += kDwgCompressTurn;
    if (std::abs(phi - std::numbers::pi) < 1e-9)
        arc.sweep = bulge >= 0.0 ? phi : -phi;
    else
        arc.sweep = std::abs(d - phi) <= std::abs(d - (kDwgCompressTurn - phi)) ? phi : -phi;
    arc.start = thetaA;
    return arc;
}

// Vertex i and, for a bulged segment to j, the points along its arc (local).
void dwgCompressBulgeSegment(QList<QPointF> &out, const PolylineObject *polyline, size_t i, size_t j)
{
    const std::vector<glm::dvec3> &points = polyline->pointsAttribute().get();
    const std::vector<double> &bulges = polyline->bulgesAttribute().get();
    const QPointF a(points[i].x, points[i].y), b(points[j].x, points[j].y);
    const double bulge = i < bulges.size() ? bulges[i] : 0.0;
    if (bulge == 0.0 || a == b) {
        out.append(a);
        return;
    }
    const DwgCompressArc arc = dwgCompressBulgeArc(a, b, bulge);
    const int n = dwgCompressSteps(arc.sweep);
    for (int t = 0; t < n; ++t)
        out.append(arc.at(arc.start + t * arc.sweep / n));
}

QList<QPointF> dwgCompressToScene(const SceneObject *object, const QList<QPointF> &local)
{
    QList<QPointF> scene;
    scene.reserve(local.size());
    for (const QPointF &p : local)
        scene.append(object->mapToScene(p));
    return scene;
}

double dwgCompressDistanceToOutline(const QPointF &q, const QList<QPointF> &outline)
{
    double best = std::numeric_limits<double>::max();
    const qsizetype m = outline.size();
    for (qsizetype i = 0; i < m; ++i) {
        const QPointF a = outline.at(i), b = outline.at((i + 1) % m);
        const QPointF ab = b - a;
        const double length2 = ab.x() * ab.x() + ab.y() * ab.y();
        QPointF closest = a;
        if (length2 > 0.0) {
            const double t = ((q.x() - a.x()) * ab.x() + (q.y() - a.y()) * ab.y()) / length2;
            closest = t < 0.0 ? a : t > 1.0 ? b : a + ab * t;
        }
        best = std::min(best, std::hypot(q.x() - closest.x(), q.y() - closest.y()));
    }
    return best;
}

quint64 dwgCompressCellKey(qint32 x, qint32 y)
{
    return (quint64(quint32(x)) << 32) | quint64(quint32(y));
}

qint32 dwgCompressCell(double value)
{
    const double cell = std::floor(value / kDwgCompressCell);
    return std::isfinite(cell) ? qint32(std::clamp(cell, -2147483648.0, 2147483647.0)) : 0;
}

struct DwgCompressEntry
{
    SceneObject *object = nullptr;
    QRectF rect;
};

// The points of a candidate itself: vertices with the inside of their bulged
// arcs, fit points, or its outline.
QList<QPointF> dwgCompressOwnPoints(const SceneObject *candidate)
{
    if (const auto *polyline = qobject_cast<const PolylineObject *>(candidate)) {
        const std::vector<glm::dvec3> &points = polyline->pointsAttribute().get();
        const std::vector<double> &bulges = polyline->bulgesAttribute().get();
        if (points.size() >= 2) {
            QList<QPointF> local;
            for (size_t i = 0; i < points.size(); ++i) {
                const QPointF a(points[i].x, points[i].y);
                local.append(a);
                const double bulge = i < bulges.size() ? bulges[i] : 0.0;
                if (bulge == 0.0 || i + 1 >= points.size())
                    continue;
                const QPointF b(points[i + 1].x, points[i + 1].y);
                if (a == b)
                    continue;
                const DwgCompressArc arc = dwgCompressBulgeArc(a, b, bulge);
                const int n = dwgCompressSteps(arc.sweep);
                for (int k = 1; k < n; ++k)
                    local.append(arc.at(arc.start + k * arc.sweep / n));
            }
            return dwgCompressToScene(candidate, local);
        }
    }
    if (const auto *spline = qobject_cast<const SplineObject *>(candidate)) {
        const std::vector<glm::dvec3> &fit = spline->fitPointsAttribute().get();
        if (fit.size() >= 2) {
            QList<QPointF> local;
            for (const glm::dvec3 &p : fit)
                local.append(QPointF(p.x, p.y));
            return dwgCompressToScene(candidate, local);
        }
    }
    return sampleOutlinePolygon(candidate);
}

} // namespace

QList<QPointF> sampleArcPoints(const ArcObject *arc)
{
    const double radius = arc->radiusAttribute().get();
    if (radius <= 0.0)
        return {};
    const double start = arc->startAngleAttribute().get(), end = arc->endAngleAttribute().get();
    const int n = dwgCompressSteps(end - start);
    QList<QPointF> local;
    for (int t = 0; t <= n; ++t) {
        const double angle = start + t * (end - start) / n;
        local.append(QPointF(radius * std::cos(angle), -radius * std::sin(angle)));
    }
    return dwgCompressToScene(arc, local);
}

QList<QPointF> sampleOutlinePolygon(const SceneObject *object)
{
    QList<QPointF> local;
    const QString type = object->typeName();
    if (type == QLatin1String("CircleObject")) {
        const double r = static_cast<const CircleObject *>(object)->radiusAttribute().get();
        if (r > 0.0)
            for (int t = 0; t < kDwgCompressRoundSamples; ++t) {
                const double angle = t * kDwgCompressTurn / kDwgCompressRoundSamples;
                local.append(QPointF(r * std::cos(angle), -r * std::sin(angle)));
            }
    } else if (type == QLatin1String("EllipseObject")) {
        const auto *ellipse = static_cast<const EllipseObject *>(object);
        const double a = ellipse->semiMajorAttribute().get(), b = ellipse->semiMinorAttribute().get();
        if (a > 0.0 && b > 0.0)
            for (int t = 0; t < kDwgCompressRoundSamples; ++t) {
                const double angle = t * kDwgCompressTurn / kDwgCompressRoundSamples;
                local.append(QPointF(a * std::cos(angle), -b * std::sin(angle)));
            }
    } else if (type == QLatin1String("PolylineObject")) {
        const auto *polyline = static_cast<const PolylineObject *>(object);
        const size_t count = polyline->pointsAttribute().get().size();
        if (count >= 3)
            for (size_t i = 0; i < count; ++i)
                dwgCompressBulgeSegment(local, polyline, i, (i + 1) % count);
    } else if (type == QLatin1String("SplineObject")) {
        const auto *spline = static_cast<const SplineObject *>(object);
        if (spline->fitPointsAttribute().get().size() >= 3) {
            QList<QPointF> fit;
            for (const glm::dvec3 &p : spline->fitPointsAttribute().get()) {
                const QPointF q(p.x, p.y);
                if (fit.isEmpty() || std::hypot(q.x() - fit.last().x(), q.y() - fit.last().y()) > 1e-6)
                    fit.append(q);
            }
            if (fit.size() > 1 && std::hypot(fit.last().x() - fit.first().x(), fit.last().y() - fit.first().y()) <= 1e-6)
                fit.removeLast();
            const glm::dvec3 t0 = spline->beginTangentAttribute().get(), t1 = spline->endTangentAttribute().get();
            const std::vector<SplineSegment> segments =
                interpolatingCubicSpline(fit, true, QPointF(t0.x, t0.y), QPointF(t1.x, t1.y));
            if (!segments.empty()) {
                QPainterPath path(segments.front().start);
                for (const SplineSegment &segment : segments)
                    path.cubicTo(segment.control1, segment.control2, segment.end);
                if (fit.size() > 1)
                    path.closeSubpath();
                for (const QPolygonF &polygon : path.toFillPolygons())
                    for (const QPointF &p : polygon)
                        local.append(p);
            }
        }
    } else if (type == QLatin1String("RectangleObject")) {
        const auto *rectangle = static_cast<const RectangleObject *>(object);
        const glm::dvec3 c1 = rectangle->corner1Attribute().get(), c2 = rectangle->corner2Attribute().get();
        local = {QPointF(c1.x, c1.y), QPointF(c2.x, c1.y), QPointF(c2.x, c2.y), QPointF(c1.x, c2.y)};
    }
    return dwgCompressToScene(object, local);
}

QList<QPointF> keyPointSignature(const SceneObject *object)
{
    QList<QPointF> rounded;
    for (const QPointF &p : object->keyPoints())
        rounded.append(QPointF(std::round(p.x()), std::round(p.y())));
    std::sort(rounded.begin(), rounded.end(), [](const QPointF &a, const QPointF &b) {
        return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y());
    });
    rounded.erase(std::unique(rounded.begin(), rounded.end()), rounded.end());
    return rounded;
}

bool pointsWithinOutline(const QList<QPointF> &points, const QList<QPointF> &outline, double tolerance)
{
    if (outline.size() < 3)
        return false;
    return std::all_of(points.begin(), points.end(), [&](const QPointF &q) {
        return dwgCompressDistanceToOutline(q, outline) <= tolerance;
    });
}

QRectF pointBounds(const QList<QPointF> &points)
{
    if (points.isEmpty())
        return {};
    double x0 = points.first().x(), x1 = x0, y0 = points.first().y(), y1 = y0;
    for (const QPointF &p : points) {
        x0 = std::min(x0, p.x());
        x1 = std::max(x1, p.x());
        y0 = std::min(y0, p.y());
        y1 = std::max(y1, p.y());
    }
    return QRectF(x0, y0, x1 - x0, y1 - y0);
}

int compressDwgImport(Document *document, const QList<SceneObject *> &wipeouts, const QList<SceneObject *> &others)
{
    if (!document || wipeouts.isEmpty() || others.isEmpty())
        return 0;
    QHash<quint64, QList<DwgCompressEntry>> index;
    index.reserve(others.size() * 2);
    const auto file = [&index](SceneObject *object, const QRectF &rect) {
        const QPointF c = rect.center();
        index[dwgCompressCellKey(dwgCompressCell(c.x()), dwgCompressCell(c.y()))].append({object, rect});
    };
    for (SceneObject *object : others) {
        if (auto *arc = qobject_cast<ArcObject *>(object)) {
            const QList<QPointF> samples = sampleArcPoints(arc);
            if (samples.isEmpty()) {
                file(object, object->boundingRect());
                continue;
            }
            QList<QPointF> withCentre = samples;
            withCentre.append(arc->mapToScene(QPointF(0.0, 0.0)));
            file(object, pointBounds(withCentre));
            file(object, pointBounds(samples));
        } else if (qobject_cast<EllipseObject *>(object)) {
            const QList<QPointF> outline = sampleOutlinePolygon(object);
            file(object, outline.isEmpty() ? object->boundingRect() : pointBounds(outline));
        } else {
            file(object, object->boundingRect());
        }
    }

    QSet<SceneObject *> consumed;
    QList<UniqueId> removals;
    int merged = 0;
    for (SceneObject *wipeout : wipeouts) {
        const QRectF r = wipeout->boundingRect();
        const double tolerance = std::max(0.01 * std::hypot(r.width(), r.height()), 4.0);
        const QPointF centre = r.center();
        const qint32 cx = dwgCompressCell(centre.x()), cy = dwgCompressCell(centre.y());
        QList<SceneObject *> candidates;
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                for (const DwgCompressEntry &entry : index.value(dwgCompressCellKey(cx + dx, cy + dy))) {
                    const QRectF &e = entry.rect;
                    const double u = std::max(
                        0.05 * std::hypot(std::max(r.width(), e.width()), std::max(r.height(), e.height())), 64.0);
                    if (std::abs(e.center().x() - centre.x()) > u || std::abs(e.center().y() - centre.y()) > u
                        || std::abs(e.width() - r.width()) > u || std::abs(e.height() - r.height()) > u)
                        continue;
                    if (!consumed.contains(entry.object) && !candidates.contains(entry.object))
                        candidates.append(entry.object);
                }
            }
        }
        if (candidates.isEmpty())
            continue;

        SceneObject *match = nullptr;
        int arcFillMode = -1;
        const QList<QPointF> signature = keyPointSignature(wipeout);
        for (SceneObject *candidate : std::as_const(candidates)) {
            if (keyPointSignature(candidate) == signature) {
                match = candidate;
                break;
            }
        }
        const QList<QPointF> outline = wipeout->keyPoints();
        for (qsizetype i = 0; !match && i < candidates.size(); ++i) {
            SceneObject *candidate = candidates.at(i);
            if (auto *arc = qobject_cast<ArcObject *>(candidate)) {
                const QList<QPointF> samples = sampleArcPoints(arc);
                if (samples.size() < 2)
                    continue;
                QList<QPointF> sector{arc->mapToScene(QPointF(0.0, 0.0))};
                sector.append(samples);
                // A pie covers the centre too; a segment only the arc and its chord.
                if (pointsWithinOutline(outline, sector, tolerance)) {
                    match = candidate;
                    arcFillMode = 0;
                } else if (pointsWithinOutline(outline, samples, tolerance)) {
                    match = candidate;
                    arcFillMode = 1;
                }
                continue;
            }
            if (pointsWithinOutline(outline, sampleOutlinePolygon(candidate), tolerance)) {
                match = candidate;
                continue;
            }
            const QList<QPointF> own = dwgCompressOwnPoints(candidate);
            if (!own.isEmpty() && pointsWithinOutline(own, outline, tolerance))
                match = candidate;
        }
        auto *from = qobject_cast<SceneObject2D *>(wipeout);
        auto *to = qobject_cast<SceneObject2D *>(match);
        if (!from || !to)
            continue;
        const StrokeFillAttributes &source = from->strokeFill();
        StrokeFillAttributes &target = to->strokeFill();
        target.fillColor.set(source.fillColor.get());
        target.fillOpacity.set(source.fillOpacity.get());
        target.fillType.set(source.fillType.get());
        target.fillTextureId.set(source.fillTextureId.get());
        target.fillTextureFit.set(source.fillTextureFit.get());
        target.useClassFillColor.set(source.useClassFillColor.get());
        target.isClosed.set(true);
        consumed.insert(match);
        if (arcFillMode >= 0)
            static_cast<ArcObject *>(to)->fillModeAttribute().set(arcFillMode);
        removals.append(wipeout->id());
        ++merged;
    }
    if (!removals.isEmpty())
        document->removeObjects(removals);
    return merged;
}

} // namespace Vorn
