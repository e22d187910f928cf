#pragma once

#include "scene/data/CompositeObject.h"

namespace Vorn {

class SceneObject2D;

// ComputedGeometryObject: a composite that owns two generated members, a 2D
// object that is its plan representation and holds its parameters ("Object2D"),
// and a mesh object whose mesh the composite computes from it ("Object3D"). Both
// are also entries of "Children" (2D first) and name the composite as their
// "ParentGroup". The composite, not its members, is what users select and move.
//
// The mesh is state of the 3D member that is regenerated, not saved; the member
// receives it through its "MeshVertices" (triangle list) and "MeshEdges" (segment
// list) vector-list attributes. Nothing rebuilds on attribute changes by itself:
// callers run rebuildGeometry after they assembled or changed a composite.
class ComputedGeometryObject : public CompositeObject
{
    Q_OBJECT

public:
    ComputedGeometryObject();
    ~ComputedGeometryObject() override;

    QString typeName() const override;
    // The group clone, then the copy's "Object2D" and "Object3D" are pointed at
    // the copies of this object's members (empty where a member was not copied).
    SceneObject *clone(Document *document) override;

    // Regenerates the generated members. Here: the 2D member's outline (48
    // segments per turn) extruded by its "ExtrudeHeight" from z 0, placed by the
    // 2D member's local placement, becomes the 3D member's mesh; no outline of two
    // points or a height of exactly 0 gives an empty mesh. Nothing happens while
    // either member is missing.
    virtual void rebuildGeometry();

    // The "Object2D" target when it is a 2D object; null otherwise.
    SceneObject2D *object2D() const;
    // The "Object3D" target when it is a scene object; null otherwise.
    SceneObject *object3DMember() const;
    // Adopts each non-null member (appendChild) and points its link at it; a null
    // argument leaves its link alone. Recorded.
    void setGeometryChildren(SceneObject2D *object2D, SceneObject *object3D);

    AttributeLink &object2DLink() { return m_object2D; }
    AttributeLink &object3DLink() { return m_object3D; }
    const AttributeLink &object2DLink() const { return m_object2D; }
    const AttributeLink &object3DLink() const { return m_object3D; }

private:
    AttributeLink m_object2D;
    AttributeLink m_object3D;
};

} // namespace Vorn
