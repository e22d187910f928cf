#pragma once

#include "scene/data/SceneObject2D.h"

namespace Vorn {

// ConstructionLineObject: a guide line through the object's origin, unbounded both
// ways or, when not infinite, a ray along "Direction". It has no extent of its own:
// the view clips it, and only its origin counts for bounds and snapping.
class ConstructionLineObject : public SceneObject2D
{
    Q_OBJECT

public:
    ConstructionLineObject();
    ~ConstructionLineObject() override;

    QString typeName() const override;
    // The zero-size box at the scene point of the origin.
    QRectF boundingRect() const override;
    QList<QPointF> keyPoints() const override;

    AttributeVector &directionAttribute() { return m_direction; }
    AttributeBool &infiniteAttribute() { return m_infinite; }
    const AttributeVector &directionAttribute() const { return m_direction; }
    const AttributeBool &infiniteAttribute() const { return m_infinite; }

private:
    AttributeVector m_direction;
    AttributeBool m_infinite;
};

} // namespace Vorn
