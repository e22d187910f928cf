#pragma once

#include "scene/data/SceneObject2D.h"

namespace Vorn {

// RectangleObject: an axis-aligned rectangle in local space between two opposite
// corners; turning and placement come from the transform. The corners may lie in
// any order and may coincide: edits keep them as dragged (a rectangle may cross
// over), and only recenterOrigin puts them in order. Corner order everywhere:
// P0 (x1, y1), P1 (x2, y1), P2 (x2, y2), P3 (x1, y2). The z values are kept.
class RectangleObject : public SceneObject2D
{
    Q_OBJECT

public:
    RectangleObject();
    ~RectangleObject() override;

    QString typeName() const override;
    QRectF boundingRect() const override;
    QList<QPointF> keyPoints() const override;
    QList<QPointF> outlinePoints(int segmentsPerTurn) const override;
    QList<EditHandle> editHandles() const override;
    QList<QLineF> edgeSegments() const override;
    bool moveHandle(int index, QPointF position) override;
    // A side takes the coordinate across it from `start`; `end` is not read.
    bool moveEdge(int edge, QPointF start, QPointF end) override;
    void recenterOrigin() override;

    // P0 … P3 in local coordinates.
    QList<QPointF> corners() const;

    AttributeVector &corner1Attribute() { return m_corner1; }
    AttributeVector &corner2Attribute() { return m_corner2; }
    const AttributeVector &corner1Attribute() const { return m_corner1; }
    const AttributeVector &corner2Attribute() const { return m_corner2; }

private:
    void writeCorners(double x1, double y1, double x2, double y2);

    AttributeVector m_corner1;
    AttributeVector m_corner2;
};

} // namespace Vorn
