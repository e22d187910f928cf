#include "scene/data/PolylineObject.h"

#include "scene/data/EditableAttribute.h"
#include "scene/data/PlanBounds.h"
#include "scene/data/VertexChain.h"

#include <QLineF>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace Vorn {

namespace {

constexpr double kPolylineStraightBulge = 1e-9;
constexpr double kPolylineTwoPi = 2.0 * std::numbers::pi;

double polylineWrapAngle(double angle)
{
    double a = std::fmod(angle, kPolylineTwoPi);
    if (a < 0.0)
        a += kPolylineTwoPi;
    return a;
}

bool polylineIsArcBulge(double bulge)
{
    return std::abs(bulge) > kPolylineStraightBulge;
}

} // namespace

double bulgeArcAngle(QPointF centre, QPointF point)
{
    const double angle = std::atan2(-(point.y() - centre.y()), point.x() - centre.x());
    return angle < 0.0 ? angle + kPolylineTwoPi : angle;
}

QPointF BulgeArc::pointAt(double angle) const
{
    return QPointF(centre.x() + radius * std::cos(angle), centre.y() - radius * std::sin(angle));
}

bool BulgeArc::containsAngle(double angle) const
{
    return polylineWrapAngle(direction * (angle - startAngle)) <= sweep;
}

BulgeArc BulgeArc::fromBulge(QPointF from, QPointF to, double bulge)
{
    BulgeArc arc;
    if (!polylineIsArcBulge(bulge) || !std::isfinite(bulge))
        return arc;
    const double dx = to.x() - from.x();
    const double dy = to.y() - from.y();
    const double chord = std::hypot(dx, dy);
    if (!(chord > 0.0))
        return arc;
    const double offset = (1.0 - bulge * bulge) * chord / (4.0 * bulge);
    arc.centre = QPointF((from.x() + to.x()) / 2.0 - (dy / chord) * offset,
                         (from.y() + to.y()) / 2.0 + (dx / chord) * offset);
    arc.radius = (1.0 + bulge * bulge) * chord / (4.0 * std::abs(bulge));
    if (!(arc.radius > kPolylineStraightBulge) || arc.radius > std::numeric_limits<double>::max())
        return arc;
    arc.sweep = 4.0 * std::atan(std::abs(bulge));
    arc.startAngle = bulgeArcAngle(arc.centre, from);
    arc.direction = bulge > 0.0 ? -1.0 : 1.0;
    arc.valid = true;
    return arc;
}

PolylineObject::PolylineObject()
{
    labelAttribute().set(QStringLiteral("Polyline"));
    registerAttribute(&m_points, QStringLiteral("Points"));
    registerAttribute(&m_bulges, QStringLiteral("Bulges"));
}

PolylineObject::~PolylineObject() = default;

QString PolylineObject::typeName() const
{
    return QStringLiteral("PolylineObject");
}

QList<EditableAttribute> PolylineObject::editableAttributes() const
{
    EditableAttribute closed;
    closed.label = QStringLiteral("Closed");
    closed.attribute = const_cast<AttributeBool *>(&strokeFill().isClosed);
    closed.kind = EditableAttribute::Default;
    return {closed};
}

QRectF PolylineObject::boundingRect() const
{
    const std::vector<glm::dvec3> &points = m_points.get();
    if (points.empty())
        return QRectF(0.0, 0.0, 0.0, 0.0);

    QPointF lo = mapToScene(planPoint(points.front()));
    QPointF hi = lo;
    for (const glm::dvec3 &v : points)
        extendPlanBounds(mapToScene(planPoint(v)), lo, hi);

    // mapToScene is affine, so an arc maps onto an ellipse arc: each scene axis
    // is extreme where the derivative of its coordinate along the circle is zero.
    const QPointF origin = mapToScene(QPointF(0.0, 0.0));
    const QPointF ex = mapToScene(QPointF(1.0, 0.0)) - origin;
    const QPointF ey = mapToScene(QPointF(0.0, 1.0)) - origin;
    // Scene coordinate k of the circle point at phi: c'_k + r (ex_k cos phi - ey_k sin phi).
    const double candidates[] = {std::atan2(-ey.x(), ex.x()), std::atan2(-ey.y(), ex.y())};
    const int segments = int(points.size()) - (isClosed() ? 0 : 1);
    for (int i = 0; i < segments; ++i) {
        const BulgeArc arc = segmentArc(i);
        if (!arc.valid)
            continue;
        for (double candidate : candidates) {
            for (double angle : {candidate, candidate + std::numbers::pi}) {
                if (arc.containsAngle(polylineWrapAngle(angle)))
                    extendPlanBounds(mapToScene(arc.pointAt(angle)), lo, hi);
            }
        }
    }
    return QRectF(lo, hi);
}

QList<QPointF> PolylineObject::keyPoints() const
{
    return mappedVertices(*this, m_points.get());
}

BulgeArc PolylineObject::segmentArc(int segment) const
{
    const std::vector<glm::dvec3> &points = m_points.get();
    const std::vector<double> &bulges = m_bulges.get();
    const int n = int(points.size());
    if (segment < 0 || segment >= n || size_t(segment) >= bulges.size())
        return {};
    return BulgeArc::fromBulge(planPoint(points[size_t(segment)]),
                               planPoint(points[size_t((segment + 1) % n)]), bulges[size_t(segment)]);
}

QList<QPointF> PolylineObject::outlinePoints(int segmentsPerTurn) const
{
    const std::vector<glm::dvec3> &points = m_points.get();
    const int n = int(points.size());
    QList<QPointF> result;
    if (n < 2)
        return result;
    const int stepsPerTurn = std::max(segmentsPerTurn, 8);
    const bool closed = isClosed();
    const int segments = closed ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        result.append(planPoint(points[size_t(i)]));
        const BulgeArc arc = segmentArc(i);
        if (!arc.valid)
            continue;
        const int steps = std::max(2, int(std::ceil(arc.sweep / kPolylineTwoPi * stepsPerTurn)));
        for (int j = 1; j < steps; ++j)
            result.append(arc.pointAt(arc.startAngle + arc.direction * arc.sweep * j / steps));
    }
    if (!closed)
        result.append(planPoint(points.back()));
    return result;
}

QList<EditHandle> PolylineObject::editHandles() const
{
    return vertexChainHandles(m_points.get(), isClosed());
}

int PolylineObject::edgeCount() const
{
    return vertexChainEdgeCount(m_points.get().size(), isClosed());
}

QList<QLineF> PolylineObject::edgeSegments() const
{
    return vertexChainEdges(m_points.get(), isClosed());
}

bool PolylineObject::moveHandle(int index, QPointF position)
{
    return vertexChainMoveHandle(m_points, index, position);
}

bool PolylineObject::moveEdge(int edge, QPointF newStart, QPointF newEnd)
{
    return vertexChainMoveEdge(m_points, isClosed(), edge, newStart, newEnd);
}

bool PolylineObject::insertVertex(int segment, QPointF position)
{
    const int m = edgeCount();
    if (segment < 0 || segment >= m)
        return false;
    std::vector<glm::dvec3> points = m_points.get();
    std::vector<double> bulges = m_bulges.get();
    const size_t s = size_t(segment);

    double first = 0.0;
    double second = 0.0;
    if (s < bulges.size() && polylineIsArcBulge(bulges[s])) {
        const double b = bulges[s];
        const BulgeArc arc = BulgeArc::fromBulge(planPoint(points[s]),
                                                 planPoint(points[(s + 1) % points.size()]), b);
        if (arc.valid) {
            const QPointF offset = position - arc.centre;
            const double distance = std::hypot(offset.x(), offset.y());
            if (distance > kPolylineStraightBulge)
                position = arc.centre + offset * (arc.radius / distance);
            const double along = polylineWrapAngle(arc.direction * (bulgeArcAngle(arc.centre, position) - arc.startAngle));
            if (along > arc.sweep) {
                first = b;
            } else {
                const double sign = b > 0.0 ? 1.0 : -1.0;
                first = sign * std::tan(along / 4.0);
                second = sign * std::tan((arc.sweep - along) / 4.0);
            }
        }
    }

    if (bulges.size() < size_t(m))
        bulges.resize(size_t(m), 0.0);
    points.insert(points.begin() + segment + 1, glm::dvec3(position.x(), position.y(), points[s].z));
    bulges[s] = first;
    bulges.insert(bulges.begin() + segment + 1, second);
    m_points.set(points);
    m_bulges.set(bulges);
    return true;
}

bool PolylineObject::removeVertex(int index)
{
    std::vector<glm::dvec3> points = m_points.get();
    const int n = int(points.size());
    const bool closed = isClosed();
    if (index < 0 || index >= n || !vertexChainRemovable(size_t(n), closed))
        return false;

    std::vector<double> bulges = m_bulges.get();
    if (size_t(index) < bulges.size())
        bulges.erase(bulges.begin() + index);
    if (index > 0 && size_t(index - 1) < bulges.size()) {
        bulges[size_t(index - 1)] = 0.0;
    } else if (index == 0 && closed) {
        // The former closing arc led into the removed vertex: its entry, now at
        // the new last segment, becomes straight. Entries of other segments stay.
        const size_t closing = size_t(n - 2);
        if (closing < bulges.size())
            bulges[closing] = 0.0;
    }
    points.erase(points.begin() + index);
    m_points.set(points);
    m_bulges.set(bulges);
    return true;
}

} // namespace Vorn
