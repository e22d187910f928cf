#pragma once

#include "scene/data/ListAttributes.h"
#include "scene/data/SceneObject2D.h"

#include <QList>
#include <QPointF>

namespace Vorn {

// BulgeArc: the circular arc of one polyline segment from `from` to `to` with
// bulge b = tan(theta / 4), in local scene coordinates. A point at angle phi is
// (centre.x + r cos phi, centre.y - r sin phi); the arc runs phi(t) = startAngle
// + direction * sweep * t for t in [0, 1]. `valid` is false for a segment drawn
// straight: |b| <= 1e-9, coincident ends, or a radius that is at most 1e-9 or not
// finite.
struct BulgeArc
{
    bool valid = false;
    QPointF centre;
    double radius = 0.0;
    double sweep = 0.0;       // 4 atan|b|: pi for a semicircle, more past it
    double startAngle = 0.0;  // in [0, 2 pi)
    double direction = 0.0;   // -1 for b > 0 (counter-clockwise with y up), +1 for b < 0

    QPointF pointAt(double angle) const;
    // Whether `angle` lies on the arc between its ends, ends included.
    bool containsAngle(double angle) const;
    static BulgeArc fromBulge(QPointF from, QPointF to, double bulge);
};

// bulgeArcAngle: the angle of `point` seen from `centre`, in [0, 2 pi), in the
// frame of BulgeArc (y runs opposite to the usual mathematical sense).
double bulgeArcAngle(QPointF centre, QPointF point);

// PolylineObject: a chain of vertices joined by straight segments or circular
// arcs, open or closed ("IsClosed"). Entry i of "Bulges" is the bulge of the
// segment that starts at vertex i; a missing entry is a straight segment, and
// entries past the last segment are ignored. Bulges are stored in the scene's
// frame; exchange with the plan frame (y the other way) negates them with y.
//
// Two segment counts are both behaviour: the outline closes a closed polyline
// from 2 vertices on (so two vertices give there-and-back), while edges, edge
// moves and insertions count the closing segment only beyond 2 vertices.
// A closed polyline keeps at least 3 vertices, an open one at least 2.
class PolylineObject : public SceneObject2D
{
    Q_OBJECT

public:
    PolylineObject();
    ~PolylineObject() override;

    QString typeName() const override;
    QList<EditableAttribute> editableAttributes() const override;
    // Covers the vertices and the extremes of every arc segment, so what is drawn
    // is inside the box.
    QRectF boundingRect() const override;
    QList<QPointF> keyPoints() const override;

    QList<QPointF> outlinePoints(int segmentsPerTurn) const override;
    QList<EditHandle> editHandles() const override;
    // Chords only: bulges are ignored here.
    QList<QLineF> edgeSegments() const override;
    bool moveHandle(int index, QPointF position) override;
    bool moveEdge(int edge, QPointF newStart, QPointF newEnd) override;
    // Splits a segment; on an arc the point is first taken onto the circle and the
    // two halves get bulges that trace the same arc.
    bool insertVertex(int segment, QPointF position) override;
    bool removeVertex(int index) override;

    // The number of edges that edgeSegments, moveEdge and insertVertex know.
    int edgeCount() const;
    // The arc of outline segment `segment` (invalid when it is drawn straight).
    BulgeArc segmentArc(int segment) const;

    AttributeVectorList &pointsAttribute() { return m_points; }
    AttributeFloatList &bulgesAttribute() { return m_bulges; }
    const AttributeVectorList &pointsAttribute() const { return m_points; }
    const AttributeFloatList &bulgesAttribute() const { return m_bulges; }

private:
    AttributeVectorList m_points;
    AttributeFloatList m_bulges;
};

} // namespace Vorn
