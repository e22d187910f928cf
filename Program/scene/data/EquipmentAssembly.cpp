#include "scene/data/EquipmentAssembly.h"

#include "scene/data/ComputedGeometryObject.h"
#include "scene/data/Document.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/ObjectType.h"
#include "scene/data/SceneObject3D.h"

namespace Vorn {

EquipmentObject *createEquipmentMember(Document &document, ObjectType *type, const QString &label)
{
    auto *equipment = document.createObject<EquipmentObject>(nullptr, type);
    equipment->labelAttribute().set(label);
    applyTypeSchema(equipment, type);
    equipment->representation2DAttribute().set(AssetInstance::RepresentationParametric);
    return equipment;
}

SceneObject3D *createMeshMember(Document &document, ObjectType *type)
{
    return document.createObject<SceneObject3D>(nullptr, type);
}

void finishEquipmentComposite(ComputedGeometryObject &composite, EquipmentObject *equipment, SceneObject3D *mesh,
                              const QString &label, const glm::dvec3 &location, double heading)
{
    composite.labelAttribute().set(label);
    composite.locationAttribute().set(location);
    composite.rotationAttribute().set(0.0, 0.0, heading);
    composite.setGeometryChildren(equipment, mesh);
    composite.rebuildGeometry();
}

} // namespace Vorn
