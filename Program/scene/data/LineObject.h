#pragma once

#include "scene/data/SceneObject2D.h"

namespace Vorn {

// LineObject: a straight segment between two local points. The drawing command
// puts the origin at the midpoint; recenterOrigin restores that after an edit.
// The z of each end is carried but never read, and edits keep it as it was.
class LineObject : public SceneObject2D
{
    Q_OBJECT

public:
    LineObject();
    ~LineObject() override;

    QString typeName() const override;
    QRectF boundingRect() const override;
    // The two ends in scene coordinates, start first.
    QList<QPointF> keyPoints() const override;
    QList<EditHandle> editHandles() const override;
    QList<QLineF> edgeSegments() const override;
    bool moveHandle(int index, QPointF position) override;
    bool moveEdge(int edge, QPointF start, QPointF end) override;
    void recenterOrigin() override;

    AttributeVector &startPointAttribute() { return m_startPoint; }
    AttributeVector &endPointAttribute() { return m_endPoint; }
    const AttributeVector &startPointAttribute() const { return m_startPoint; }
    const AttributeVector &endPointAttribute() const { return m_endPoint; }

private:
    AttributeVector m_startPoint;
    AttributeVector m_endPoint;
};

} // namespace Vorn
