#pragma once

#include "scene/data/Document.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/ObjectType.h"

#include <QMetaObject>
#include <QString>

#include <glm/vec3.hpp>

namespace Vorn {

class ComputedGeometryObject;
class SceneObject3D;

// The shared build of the equipment composites (speakers, arrays): an equipment
// object and a mesh object, each added the standard way for new objects, then
// the composite placed and given both as its members. Nothing here opens a
// transaction.

// createEquipmentMember: a new equipment object of the type with its "Label",
// the type's schema applied and "Representation2D" 3 (parametric footprint).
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

// watchEquipmentMember: keeps one live connection from the equipment's
// objectChanged to `rebuild` of the receiver, so that every change of the
// parameters (inspector, script, undo, redo) regenerates the geometry. A live
// connection is kept as it is; without equipment it is dropped.
template <typename Receiver>
void watchEquipmentMember(EquipmentObject *equipment, Receiver *receiver, QMetaObject::Connection &connection,
                          void (Receiver::*rebuild)())
{
    if (!equipment) {
        QObject::disconnect(connection);
        connection = QMetaObject::Connection();
        return;
    }
    if (!connection)
        connection = QObject::connect(equipment, &DocumentObject::objectChanged, receiver, rebuild);
}

} // namespace Vorn
