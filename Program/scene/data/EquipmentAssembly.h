#pragma once

#include "scene/data/Document.h"
#include "scene/data/ObjectType.h"

#include <QString>

#include <glm/vec3.hpp>

namespace Vorn {

class ComputedGeometryObject;
class EquipmentObject;
class SceneObject3D;

// The shared build of the equipment composites (speakers, arrays): an equipment
// object and a mesh object, each added the standard way for new objects, then
// the composite placed and given both as its members. Nothing here opens a
// transaction.

// createEquipmentMember: a new equipment object of the type with its "Label" and
// the type's schema applied; "Representation2D" 3 (parametric) where the schema
// has it.
EquipmentObject *createEquipmentMember(Document &document, ObjectType *type, const QString &label);

// finishEquipmentComposite: "Label", "Location", "Rotation" (0, 0, heading), then
// the two members adopted and the geometry rebuilt.
void finishEquipmentComposite(ComputedGeometryObject &composite, EquipmentObject *equipment, SceneObject3D *mesh,
                              const QString &label, const glm::dvec3 &location, double heading);

// createMeshMember: a new mesh object of the type, added the standard way.
SceneObject3D *createMeshMember(Document &document, ObjectType *type);

// createEquipmentComposite: the whole build: equipment member (then `fill` on
// it), mesh member and composite of class `Composite`, placed and assembled.
template <typename Composite, typename Fill>
Composite *createEquipmentComposite(Document &document, ObjectType *type, const QString &label,
                                    const glm::dvec3 &location, double heading, Fill fill)
{
    EquipmentObject *equipment = createEquipmentMember(document, type, label);
    fill(equipment);
    SceneObject3D *mesh = createMeshMember(document, type);
    auto *composite = document.createObject<Composite>(nullptr, type);
    finishEquipmentComposite(*composite, equipment, mesh, label, location, heading);
    return composite;
}

} // namespace Vorn
