#pragma once

#include "scene/data/ListAttributes.h"
#include "scene/data/SceneObject2D.h"

#include <QList>
#include <QPointF>

namespace Vorn {

// sampleSplineOutline: the curve of interpolatingCubicSpline sampled at `steps`
// points per Bézier segment, starting with the first segment's start; empty
// when the spline has no segments. A closed curve ends on its first point again.
QList<QPointF> sampleSplineOutline(const QList<QPointF> &points, bool closed, QPointF startTangent,
                                   QPointF endTangent, int steps);

// SplineObject: a smooth curve through fit points ("FitPts"), open or closed
// ("IsClosed"). Only the fit points and the end tangents are stored; the curve is
// computed whenever an outline is asked for, so it always matches what the views
// draw. An open spline's ends follow "BegTanVec" and "EndTanVec" when they are
// longer than 1e-12 (direction only); a closed one ignores both.
//
// Vertex editing works on the fit points with the polyline rules, without
// bulges: edges are the chords between fit points (editing aids only), a closed
// spline keeps at least 3 fit points and an open one at least 2.
class SplineObject : public SceneObject2D
{
    Q_OBJECT

public:
    SplineObject();
    ~SplineObject() override;

    QString typeName() const override;
    QList<EditableAttribute> editableAttributes() const override;
    // The fit points' box: the curve's overshoot between them is not included.
    QRectF boundingRect() const override;
    QList<QPointF> keyPoints() const override;

    QList<QPointF> outlinePoints(int segmentsPerTurn) const override;
    QList<EditHandle> editHandles() const override;
    QList<QLineF> edgeSegments() const override;
    bool moveHandle(int index, QPointF position) override;
    bool moveEdge(int edge, QPointF newStart, QPointF newEnd) override;
    // Takes the point as given (not onto the curve); the tangents stay.
    bool insertVertex(int segment, QPointF position) override;
    bool removeVertex(int index) override;

    int edgeCount() const;

    AttributeVectorList &fitPointsAttribute() { return m_fitPoints; }
    AttributeVector &beginTangentAttribute() { return m_beginTangent; }
    AttributeVector &endTangentAttribute() { return m_endTangent; }
    const AttributeVectorList &fitPointsAttribute() const { return m_fitPoints; }
    const AttributeVector &beginTangentAttribute() const { return m_beginTangent; }
    const AttributeVector &endTangentAttribute() const { return m_endTangent; }

private:
    AttributeVectorList m_fitPoints;
    AttributeVector m_beginTangent;
    AttributeVector m_endTangent;
};

} // namespace Vorn
