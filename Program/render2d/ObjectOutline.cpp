#include "render2d/ObjectOutline.h"

#include "scene/data/ArcObject.h"
#include "scene/data/CircleObject.h"
#include "scene/data/CubicSpline.h"
#include "scene/data/EllipseObject.h"
#include "scene/data/HatchObject.h"
#include "scene/data/LineObject.h"
#include "scene/data/PointObject.h"
#include "scene/data/PolylineObject.h"
#include "scene/data/RectangleObject.h"
#include "scene/data/SplineObject.h"

#include <cmath>
#include <numbers>

namespace Vorn {

namespace {

constexpr double kOutlineDegrees = 57.29577951308232;
constexpr double kOutlineTwoPi = 2.0 * std::numbers::pi;

QPointF outlinePlan(const glm::dvec3 &v)
{
    return QPointF(v.x, v.y);
}

double outlineAngle(QPointF centre, QPointF p)
{
    double a = std::atan2(-(p.y() - centre.y()), p.x() - centre.x());
    if (a < 0.0)
        a += kOutlineTwoPi;
    return a;
}

// A segment of a polyline: an arc when the bulge at `index` exists and is not
// 0 (a NaN counts as not 0), else a straight line.
void outlineSegment(QPainterPath &path, QPointF from, QPointF to, const std::vector<double> &bulges, size_t index)
{
    if (index < bulges.size() && bulges[index] != 0.0)
        addBulgeArc(path, from, to, bulges[index]);
    else
        path.lineTo(to);
}

template <typename T>
QPainterPath outlineOf(const DocumentObject *object, QPainterPath (*build)(const T &))
{
    const T *typed = qobject_cast<const T *>(object);
    return typed ? build(*typed) : QPainterPath();
}

} // namespace

void addBulgeArc(QPainterPath &path, QPointF start, QPointF end, double bulge)
{
    const double dx = end.x() - start.x();
    const double dy = end.y() - start.y();
    const double d = std::hypot(dx, dy);
    if (!(d > 0.0) || !std::isfinite(bulge)) {
        path.lineTo(end);
        return;
    }
    const double b = bulge;
    const double r = (b * b + 1.0) * d / (4.0 * std::abs(b));
    const double offset = (1.0 - b * b) * d / (4.0 * b);
    const QPointF centre = (start + end) / 2.0 + QPointF(-dy / d, dx / d) * offset;
    const double a0 = outlineAngle(centre, start);
    const double a1 = outlineAngle(centre, end);
    double w = a1 - a0;
    while (w < 0.0)
        w += kOutlineTwoPi;
    const double alpha = 4.0 * std::atan(std::abs(b));
    double sweep = std::abs(w - (kOutlineTwoPi - alpha)) >= std::abs(w - alpha) ? alpha : -alpha;
    if (std::abs(alpha - std::numbers::pi) < 1e-9)
        sweep = b >= 0.0 ? alpha : -alpha;
    path.arcTo(QRectF(centre.x() - r, centre.y() - r, 2.0 * r, 2.0 * r), a0 * kOutlineDegrees,
               sweep * kOutlineDegrees);
}

bool isClosedShapeObject(const DocumentObject *object)
{
    if (!object)
        return false;
    const QString type = object->typeName();
    if (type == QLatin1String("RectangleObject") || type == QLatin1String("CircleObject")
        || type == QLatin1String("EllipseObject") || type == QLatin1String("HatchObject"))
        return true;
    if (type == QLatin1String("SplineObject") || type == QLatin1String("PolylineObject")) {
        const auto *shape = qobject_cast<const SceneObject2D *>(object);
        return shape && shape->strokeFill().isClosed.get();
    }
    return false;
}

QPainterPath lineOutline(const LineObject &line)
{
    QPainterPath path;
    path.moveTo(outlinePlan(line.startPointAttribute().get()));
    path.lineTo(outlinePlan(line.endPointAttribute().get()));
    return path;
}

QPainterPath rectangleOutline(const RectangleObject &rectangle)
{
    const QPointF a = outlinePlan(rectangle.corner1Attribute().get());
    const QPointF b = outlinePlan(rectangle.corner2Attribute().get());
    QPainterPath path;
    path.addRect(QRectF(a, b).normalized());
    return path;
}

QPainterPath circleOutline(const CircleObject &circle)
{
    QPainterPath path;
    const double r = circle.radiusAttribute().get();
    if (r > 1e-6)
        path.addEllipse(QRectF(-r, -r, 2.0 * r, 2.0 * r));
    return path;
}

QPainterPath arcOutline(const ArcObject &arc)
{
    QPainterPath path;
    const double r = arc.radiusAttribute().get();
    if (!(r > 0.0))
        return path;
    const QRectF square(-r, -r, 2.0 * r, 2.0 * r);
    const double start = arc.startAngleAttribute().get() * kOutlineDegrees;
    const double sweep = (arc.endAngleAttribute().get() - arc.startAngleAttribute().get()) * kOutlineDegrees;
    path.arcMoveTo(square, start);
    path.arcTo(square, start, sweep);
    return path;
}

QPainterPath ellipseOutline(const EllipseObject &ellipse)
{
    QPainterPath path;
    const double a = ellipse.semiMajorAttribute().get();
    const double b = ellipse.semiMinorAttribute().get();
    if (a > 1e-6 && b > 1e-6)
        path.addEllipse(QRectF(-a, -b, 2.0 * a, 2.0 * b));
    return path;
}

QPainterPath polylineOutline(const PolylineObject &polyline)
{
    QPainterPath path;
    const std::vector<glm::dvec3> &points = polyline.pointsAttribute().get();
    if (points.empty())
        return path;
    const std::vector<double> &bulges = polyline.bulgesAttribute().get();
    path.moveTo(outlinePlan(points.front()));
    for (size_t i = 0; i + 1 < points.size(); ++i)
        outlineSegment(path, outlinePlan(points[i]), outlinePlan(points[i + 1]), bulges, i);
    if (polyline.strokeFill().isClosed.get()) {
        if (points.size() >= 2)
            outlineSegment(path, outlinePlan(points.back()), outlinePlan(points.front()), bulges, points.size() - 1);
        path.closeSubpath();
    }
    return path;
}

QPainterPath splineOutline(const SplineObject &spline)
{
    QPainterPath path;
    const bool closed = spline.strokeFill().isClosed.get();
    QList<QPointF> kept;
    for (const glm::dvec3 &v : spline.fitPointsAttribute().get()) {
        const QPointF p = outlinePlan(v);
        if (kept.isEmpty() || std::hypot(p.x() - kept.last().x(), p.y() - kept.last().y()) > 1e-6)
            kept.append(p);
    }
    if (closed && kept.size() >= 2
        && std::hypot(kept.last().x() - kept.first().x(), kept.last().y() - kept.first().y()) <= 1e-6)
        kept.removeLast();
    if (kept.isEmpty())
        return path;
    path.moveTo(kept.first());
    const std::vector<SplineSegment> segments
        = interpolatingCubicSpline(kept, closed, outlinePlan(spline.beginTangentAttribute().get()),
                                   outlinePlan(spline.endTangentAttribute().get()));
    for (const SplineSegment &s : segments)
        path.cubicTo(s.control1, s.control2, s.end);
    if (closed && kept.size() >= 2)
        path.closeSubpath();
    return path;
}

QPainterPath pointOutline(const PointObject &point)
{
    QPainterPath path;
    const double h = point.markerSizeAttribute().get() / 2.0;
    if (!(h > 1e-6))
        return path;
    path.moveTo(-h, 0.0);
    path.lineTo(h, 0.0);
    path.moveTo(0.0, -h);
    path.lineTo(0.0, h);
    return path;
}

QPainterPath hatchOutline(const HatchObject &hatch)
{
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    const std::vector<glm::dvec3> &points = hatch.pointsAttribute().get();
    size_t start = 0;
    for (double v : hatch.loopSizesAttribute().get()) {
        if (!(v > 0.0))
            continue;
        // Far beyond any real loop; also keeps the conversion defined.
        const size_t n = v < 1e15 ? size_t(v) : size_t(1e15);
        if (n > 2 && start + n <= points.size()) {
            path.moveTo(outlinePlan(points[start]));
            for (size_t i = start + 1; i < start + n; ++i)
                path.lineTo(outlinePlan(points[i]));
            path.closeSubpath();
        }
        start += n;
        if (start > points.size())
            break;
    }
    return path;
}

QPainterPath objectOutlinePath(const DocumentObject *object)
{
    if (!object)
        return {};
    const QString type = object->typeName();
    if (type == QLatin1String("LineObject"))
        return outlineOf<LineObject>(object, &lineOutline);
    if (type == QLatin1String("RectangleObject"))
        return outlineOf<RectangleObject>(object, &rectangleOutline);
    if (type == QLatin1String("CircleObject"))
        return outlineOf<CircleObject>(object, &circleOutline);
    if (type == QLatin1String("ArcObject"))
        return outlineOf<ArcObject>(object, &arcOutline);
    if (type == QLatin1String("EllipseObject"))
        return outlineOf<EllipseObject>(object, &ellipseOutline);
    if (type == QLatin1String("PolylineObject"))
        return outlineOf<PolylineObject>(object, &polylineOutline);
    if (type == QLatin1String("HatchObject"))
        return outlineOf<HatchObject>(object, &hatchOutline);
    if (type == QLatin1String("SplineObject"))
        return outlineOf<SplineObject>(object, &splineOutline);
    if (type == QLatin1String("PointObject"))
        return outlineOf<PointObject>(object, &pointOutline);
    return {};
}

} // namespace Vorn
