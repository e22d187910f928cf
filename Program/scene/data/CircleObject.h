#pragma once

#include "scene/data/SceneObject2D.h"

namespace Vorn {

// CircleObject: a circle of "Radius" about the local origin; the placement is the
// transform. "Center" is kept with the object for files and scripts but no
// geometry reads it. The outline runs from local +X towards local +Y.
class CircleObject : public SceneObject2D
{
    Q_OBJECT

public:
    CircleObject();
    ~CircleObject() override;

    QString typeName() const override;
    // The exact box of the placed circle, an ellipse when scaled unevenly.
    QRectF boundingRect() const override;
    QList<QPointF> keyPoints() const override;
    QList<QPointF> outlinePoints(int segmentsPerTurn) const override;
    // The four quadrant points, counter-clockwise on the plan from local +X.
    QList<EditHandle> editHandles() const override;
    // Any of the four handles sets the radius to the handle's distance from the centre.
    bool moveHandle(int index, QPointF position) override;

    AttributeVector &centerAttribute() { return m_center; }
    AttributeFloat &radiusAttribute() { return m_radius; }
    const AttributeVector &centerAttribute() const { return m_center; }
    const AttributeFloat &radiusAttribute() const { return m_radius; }

private:
    AttributeVector m_center;
    AttributeFloat m_radius;
};

} // namespace Vorn
