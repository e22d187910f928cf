#pragma once

#include "scene/data/CompositeObject.h"

namespace Vorn {

class EquipmentObject;
class SceneObject2D;
class SceneObject3D;

// ComputedGeometryObject: a composite that owns two generated members, a 2D
// object that is its plan representation and holds its parameters ("Object2D"),
// and a mesh object whose mesh the composite computes from it ("Object3D"). Both
// are also entries of "Children" (2D first) and name the composite as their
// "ParentGroup". The composite, not its members, is what users select and move;
// the mesh member keeps the identity placement, so mesh coordinates are the
// composite's own.
//
// The mesh is state of the 3D member that is regenerated, not saved. Nothing
// rebuilds on attribute changes by itself here: creators, clones and the loader
// run rebuildGeometry (subclasses also follow their equipment).
class ComputedGeometryObject : public CompositeObject
{
    Q_OBJECT

public:
    ComputedGeometryObject();
    ~ComputedGeometryObject() override;

    QString typeName() const override;
    // The group clone, then the copy's "Object2D" and "Object3D" point at the last
    // 2D and the last other mesh member of the copy (null without one).
    SceneObject *clone(Document *document) override;

    // Regenerates the mesh. Here: the 2D member's outline (48 segments per turn)
    // extruded by its "ExtrudeHeight" from z 0, placed by the 2D member's local
    // placement; no outline of two points or a height of exactly 0 gives an empty
    // mesh. Nothing happens while either member is missing.
    virtual void rebuildGeometry();
    // rebuildGeometry, unless the mesh member shows a model asset (whose mesh is
    // stored with it).
    void restoreDerivedState() override;
    quint8 loadFollowUps() const override;

    // The "Object2D" target when it is a 2D object; null otherwise.
    SceneObject2D *object2D() const;
    // The "Object3D" target when it is a mesh object; null otherwise.
    SceneObject3D *object3D() const;
    // The 2D member when it is an equipment object; every parameter of the
    // subclasses is read through it.
    EquipmentObject *equipment() const;
    // Adopts each non-null member (appendChild) and points its link at it; a null
    // argument leaves its link alone. Recorded.
    void setGeometryChildren(SceneObject2D *object2D, SceneObject3D *object3D);

    // wrap: turns a free-standing 2D object into an extruded composite at its
    // plan position (the 2D object keeps its height as its own z). Null, with
    // nothing changed, for a null object or document, or an object in a group.
    static ComputedGeometryObject *wrap(SceneObject2D *object, Document *document);

    AttributeLink &object2DLink() { return m_object2D; }
    AttributeLink &object3DLink() { return m_object3D; }
    const AttributeLink &object2DLink() const { return m_object2D; }
    const AttributeLink &object3DLink() const { return m_object3D; }

protected:
    // The composite clone, the copy's geometry rebuilt when it is a `T`; null for
    // any other copy.
    template <typename T>
    T *cloneRebuilt(Document *document)
    {
        auto *copy = qobject_cast<T *>(ComputedGeometryObject::clone(document));
        if (copy)
            copy->rebuildGeometry();
        return copy;
    }

private:
    AttributeLink m_object2D;
    AttributeLink m_object3D;
};

} // namespace Vorn
