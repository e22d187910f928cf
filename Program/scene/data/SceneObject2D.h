#pragma once

#include "scene/data/EditHandle.h"
#include "scene/data/SceneObject.h"
#include "scene/data/StrokeFillAttributes.h"

#include <QLineF>
#include <QList>
#include <QPointF>
#include <QStringList>

namespace Vorn {

// SceneObject2D: the base of the flat drawing objects. Adds the stroke and fill
// group, the stretch and extrusion settings, and the operations through which
// views, extrusion and editing tools read an outline and change vertices without
// knowing the class. All points are local (before Location, Rotation, Scale).
//
// The defaults offer no outline, handles or edges and refuse every edit: a class
// that keeps them cannot be vertex-edited and gives extrusion nothing. A refused
// edit must change nothing; an accepted one writes through the recording setters
// inside the caller's transaction.
class SceneObject2D : public SceneObject
{
    Q_OBJECT

public:
    // The values of "StretchBehavior": how the object reacts when the part that
    // contains it is stretched by d along one axis across its stretch line.
    enum StretchBehavior : qint32 {
        StretchDefault = 0, // geometry stretched by the general rule of part stretching
        StretchStretch = 1, // the same as the default
        StretchPinToStart = 2, // left as it is
        StretchPinToEnd = 3, // "Location" moves by d
        StretchKeepCentred = 4, // "Location" moves by d / 2
    };

    SceneObject2D();
    ~SceneObject2D() override;

    QString typeName() const override;

    // The drawn outline as one polyline; when closed it runs from the last point
    // back to the first without repeating it. `segmentsPerTurn` is what a full
    // circle would get; straight-edged classes ignore it.
    virtual QList<QPointF> outlinePoints(int segmentsPerTurn) const;
    virtual bool isClosed() const;
    virtual QList<EditHandle> editHandles() const;
    // Draggable straight edges; the position in the list is the edge index.
    virtual QList<QLineF> edgeSegments() const;
    virtual bool moveHandle(int index, QPointF position);
    // Moves edge `edge` so that it runs from `newStart` to `newEnd`.
    virtual bool moveEdge(int edge, QPointF newStart, QPointF newEnd);
    virtual bool insertVertex(int segment, QPointF position);
    virtual bool removeVertex(int index);
    // Moves "Location" to the geometry's natural centre while the drawing stays put.
    // Overrides call shiftOrigin and then subtract the same offset from their
    // local geometry.
    virtual void recenterOrigin();

    // Makes the local point `offset` the new origin: "Location" moves by the
    // offset taken through rotation and scale (recorded). The caller subtracts
    // the offset from its local geometry so that nothing moves on screen. Offsets
    // within 1e-12 in both components are ignored.
    void shiftOrigin(QPointF offset);

    // The choice entries of "StretchBehavior", in value order.
    static QStringList stretchBehaviorLabels();
    // How far "Location" moves along the stretch axis for a stretch by `distance`:
    // d for pin to end, d / 2 for keep centred, 0 otherwise (including the two
    // values whose geometry the general stretch rule handles).
    static double stretchLocationShift(qint32 behavior, double distance);

    StrokeFillAttributes &strokeFill() { return m_strokeFill; }
    const StrokeFillAttributes &strokeFill() const { return m_strokeFill; }
    AttributeInt &stretchBehaviorAttribute() { return m_stretchBehavior; }
    AttributeFloat &extrudeHeightAttribute() { return m_extrudeHeight; }
    const AttributeInt &stretchBehaviorAttribute() const { return m_stretchBehavior; }
    const AttributeFloat &extrudeHeightAttribute() const { return m_extrudeHeight; }

private:
    // Registers its fifteen attributes right after those of SceneObject.
    StrokeFillAttributes m_strokeFill{*this};
    AttributeInt m_stretchBehavior;
    AttributeFloat m_extrudeHeight;
};

} // namespace Vorn
