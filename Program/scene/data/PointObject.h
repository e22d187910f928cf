#pragma once

#include "scene/data/SceneObject2D.h"

namespace Vorn {

// PointObject: a marker at the object's origin. "MarkerSize" is the side of the
// marker's square in scene units; the object's scale does not change its size.
class PointObject : public SceneObject2D
{
    Q_OBJECT

public:
    PointObject();
    ~PointObject() override;

    QString typeName() const override;
    QList<EditableAttribute> editableAttributes() const override;
    QRectF boundingRect() const override;
    QList<QPointF> keyPoints() const override;

    AttributeFloat &markerSizeAttribute() { return m_markerSize; }
    const AttributeFloat &markerSizeAttribute() const { return m_markerSize; }

private:
    AttributeFloat m_markerSize;
};

} // namespace Vorn
