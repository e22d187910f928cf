#pragma once

#include "scene/data/SceneObject2D.h"

namespace Vorn {

// ArcObject: a circular arc about the local origin from "StartAngle" to
// "EndAngle" (radians, counter-clockwise on the plan; the arc runs clockwise when
// the end angle is the smaller). The point at angle t is (r·cos t, −r·sin t),
// because the scene's y axis runs opposite to the plan's.
//
// A closed arc closes through the centre ("FillMode" 0, a pie) or along the chord
// (any other value). Dragging one of its four handles refits the arc through three
// points and moves the origin to the new centre, so that the rest of the drawing
// stays in place; a drag that leaves no arc is refused without a change.
class ArcObject : public SceneObject2D
{
    Q_OBJECT

public:
    ArcObject();
    ~ArcObject() override;

    QString typeName() const override;
    // One row, "Closed", for "IsClosed".
    QList<EditableAttribute> editableAttributes() const override;
    // The box of the whole circle, whatever the sweep.
    QRectF boundingRect() const override;
    // Centre, start point, end point, in scene coordinates.
    QList<QPointF> keyPoints() const override;
    QList<QPointF> outlinePoints(int segmentsPerTurn) const override;
    // 0 start, 1 end, 2 the point at "MidParam" of the sweep, 3 the centre.
    QList<EditHandle> editHandles() const override;
    bool moveHandle(int index, QPointF position) override;

    // The local point of the arc's circle at angle t.
    QPointF pointAtAngle(double angle) const;

    AttributeVector &centerAttribute() { return m_center; }
    AttributeFloat &radiusAttribute() { return m_radius; }
    AttributeFloat &startAngleAttribute() { return m_startAngle; }
    AttributeFloat &endAngleAttribute() { return m_endAngle; }
    AttributeFloat &midParamAttribute() { return m_midParam; }
    AttributeInt &fillModeAttribute() { return m_fillMode; }
    const AttributeVector &centerAttribute() const { return m_center; }
    const AttributeFloat &radiusAttribute() const { return m_radius; }
    const AttributeFloat &startAngleAttribute() const { return m_startAngle; }
    const AttributeFloat &endAngleAttribute() const { return m_endAngle; }
    const AttributeFloat &midParamAttribute() const { return m_midParam; }
    const AttributeInt &fillModeAttribute() const { return m_fillMode; }

private:
    AttributeVector m_center;
    AttributeFloat m_radius;
    AttributeFloat m_startAngle;
    AttributeFloat m_endAngle;
    AttributeFloat m_midParam;
    AttributeInt m_fillMode;
};

} // namespace Vorn
