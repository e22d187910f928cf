#include "scene/data/SplineObject.h"

#include "scene/data/CubicSpline.h"
#include "scene/data/EditableAttribute.h"
#include "scene/data/PlanBounds.h"
#include "scene/data/VertexChain.h"

#include <QLineF>
#include <QRectF>

#include <algorithm>

namespace Vorn {

namespace {

QPointF splineBezierPoint(const SplineSegment &s, double t)
{
    const double u = 1.0 - t;
    return u * u * u * s.start + 3.0 * u * u * t * s.control1 + 3.0 * u * t * t * s.control2 + t * t * t * s.end;
}

} // namespace

QList<QPointF> sampleSplineOutline(const QList<QPointF> &points, bool closed, QPointF startTangent,
                                   QPointF endTangent, int steps)
{
    const std::vector<SplineSegment> segments = interpolatingCubicSpline(points, closed, startTangent, endTangent);
    QList<QPointF> result;
    if (segments.empty() || steps < 1)
        return result;
    result.reserve(qsizetype(segments.size()) * steps + 1);
    result.append(segments.front().start);
    for (const SplineSegment &segment : segments) {
        for (int i = 1; i <= steps; ++i)
            result.append(splineBezierPoint(segment, double(i) / steps));
    }
    return result;
}

SplineObject::SplineObject()
{
    labelAttribute().set(QStringLiteral("Spline"));
    registerAttribute(&m_fitPoints, QStringLiteral("FitPts"));
    registerAttribute(&m_beginTangent, QStringLiteral("BegTanVec"));
    registerAttribute(&m_endTangent, QStringLiteral("EndTanVec"));
}

SplineObject::~SplineObject() = default;

QString SplineObject::typeName() const
{
    return QStringLiteral("SplineObject");
}

QList<EditableAttribute> SplineObject::editableAttributes() const
{
    EditableAttribute closed;
    closed.label = QStringLiteral("Closed");
    closed.attribute = const_cast<AttributeBool *>(&strokeFill().isClosed);
    closed.kind = EditableAttribute::Default;
    return {closed};
}

QRectF SplineObject::boundingRect() const
{
    return mappedVertexBounds(*this, m_fitPoints.get());
}

QList<QPointF> SplineObject::keyPoints() const
{
    return mappedVertices(*this, m_fitPoints.get());
}

QList<QPointF> SplineObject::outlinePoints(int segmentsPerTurn) const
{
    const std::vector<glm::dvec3> &fit = m_fitPoints.get();
    const int n = int(fit.size());
    if (n < 2)
        return {};
    const bool closed = isClosed();
    // Derived from the fit point count even where coincident points leave the
    // curve fewer segments, so the sample count does not jump while editing.
    const int spans = std::max(1, closed ? n : n - 1);
    const int perTurn = std::max(segmentsPerTurn, 8);
    const int steps = std::clamp((spans + perTurn - 1) / spans, 3, 32);

    QList<QPointF> points;
    points.reserve(n);
    for (const glm::dvec3 &v : fit)
        points.append(planPoint(v));
    const glm::dvec3 &begin = m_beginTangent.get();
    const glm::dvec3 &end = m_endTangent.get();
    QList<QPointF> result = sampleSplineOutline(points, closed, QPointF(begin.x, begin.y), QPointF(end.x, end.y), steps);
    if (closed && !result.isEmpty())
        result.removeLast();
    return result;
}

QList<EditHandle> SplineObject::editHandles() const
{
    return vertexChainHandles(m_fitPoints.get(), isClosed());
}

int SplineObject::edgeCount() const
{
    return vertexChainEdgeCount(m_fitPoints.get().size(), isClosed());
}

QList<QLineF> SplineObject::edgeSegments() const
{
    return vertexChainEdges(m_fitPoints.get(), isClosed());
}

bool SplineObject::moveHandle(int index, QPointF position)
{
    return vertexChainMoveHandle(m_fitPoints, index, position);
}

bool SplineObject::moveEdge(int edge, QPointF newStart, QPointF newEnd)
{
    return vertexChainMoveEdge(m_fitPoints, isClosed(), edge, newStart, newEnd);
}

bool SplineObject::insertVertex(int segment, QPointF position)
{
    if (segment < 0 || segment >= edgeCount())
        return false;
    std::vector<glm::dvec3> fit = m_fitPoints.get();
    const double z = fit[size_t(segment)].z;
    fit.insert(fit.begin() + segment + 1, glm::dvec3(position.x(), position.y(), z));
    m_fitPoints.set(fit);
    return true;
}

bool SplineObject::removeVertex(int index)
{
    std::vector<glm::dvec3> fit = m_fitPoints.get();
    const int n = int(fit.size());
    const bool closed = isClosed();
    if (index < 0 || index >= n || !vertexChainRemovable(size_t(n), closed))
        return false;
    fit.erase(fit.begin() + index);
    m_fitPoints.set(fit);
    return true;
}

} // namespace Vorn
