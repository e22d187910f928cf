#pragma once

#include "scene/data/ListAttributes.h"
#include "scene/data/SceneObject2D.h"

#include <QList>
#include <QPointF>

namespace Vorn {

// HatchObject: a filled region bounded by closed loops, filled by the even-odd
// rule so a loop inside another is a hole. All loops share one vertex list
// ("Points"), cut into loops by "LoopSizes" (vertex counts stored as doubles).
// Loops close implicitly. A hatch takes no part in vertex editing: it keeps the
// base's empty outline, handles and edges and its refusing edits.
class HatchObject : public SceneObject2D
{
    Q_OBJECT

public:
    HatchObject();
    ~HatchObject() override;

    QString typeName() const override;
    // All vertices, loops not distinguished; with none, a zero-size box at the
    // object's origin, so the hatch still has a place in the scene.
    QRectF boundingRect() const override;

    // The loops that enclose something, in local coordinates, in "LoopSizes"
    // order. An entry <= 0 takes no vertices; any other is truncated to a whole
    // count. A loop of fewer than 3 vertices or one that runs past the end of
    // "Points" is not drawn but still moves on through the vertices; vertices
    // after the last loop belong to none.
    QList<QList<QPointF>> drawnLoops() const;

    AttributeVectorList &pointsAttribute() { return m_points; }
    AttributeFloatList &loopSizesAttribute() { return m_loopSizes; }
    const AttributeVectorList &pointsAttribute() const { return m_points; }
    const AttributeFloatList &loopSizesAttribute() const { return m_loopSizes; }

private:
    AttributeVectorList m_points;
    AttributeFloatList m_loopSizes;
};

} // namespace Vorn
