#pragma once

#include "scene/data/SceneObject2D.h"

namespace Vorn {

// EllipseObject: an ellipse about the local origin with "Semi-Major" along local X
// and "Semi-Minor" along local Y (either may be the larger); its orientation
// comes from "Rotation".
class EllipseObject : public SceneObject2D
{
    Q_OBJECT

public:
    EllipseObject();
    ~EllipseObject() override;

    QString typeName() const override;
    // The exact box of the placed ellipse under any plan rotation and scale.
    QRectF boundingRect() const override;
    QList<QPointF> keyPoints() const override;
    QList<QPointF> outlinePoints(int segmentsPerTurn) const override;
    // The axis ends: 0 (A, 0), 1 (−A, 0), 2 (0, B), 3 (0, −B).
    QList<EditHandle> editHandles() const override;
    // Handles 0 and 1 set "Semi-Major" from |x|, handles 2 and 3 "Semi-Minor" from |y|.
    bool moveHandle(int index, QPointF position) override;

    AttributeFloat &semiMajorAttribute() { return m_semiMajor; }
    AttributeFloat &semiMinorAttribute() { return m_semiMinor; }
    const AttributeFloat &semiMajorAttribute() const { return m_semiMajor; }
    const AttributeFloat &semiMinorAttribute() const { return m_semiMinor; }

private:
    AttributeFloat m_semiMajor;
    AttributeFloat m_semiMinor;
};

} // namespace Vorn
