#include "scene/data/SpeakerObject.h"

#include "scene/data/Document.h"
#include "scene/data/EquipmentAssembly.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/ObjectType.h"
#include "scene/data/SceneObject3D.h"
#include "scene/data/SpeakerCabinet.h"
#include "scene/data/SpeakerProfile.h"

namespace Vorn {

SpeakerObject::SpeakerObject() = default;

SpeakerObject::~SpeakerObject() = default;

QString SpeakerObject::typeName() const
{
    return QStringLiteral("SpeakerObject");
}

void SpeakerObject::recompute()
{
    rebuildGeometry();
}

SceneObject *SpeakerObject::clone(Document *document)
{
    return cloneRebuilt<SpeakerObject>(document);
}

void SpeakerObject::watchEquipment()
{
    watchEquipmentMember(equipment(), this, m_equipmentConnection, &SpeakerObject::rebuildGeometry);
}

void SpeakerObject::rebuildGeometry()
{
    watchEquipment();
    EquipmentObject *equip = equipment();
    SceneObject3D *mesh = object3D();
    if (!equip || !mesh)
        return;
    std::vector<glm::dvec3> triangles, edges;
    speakerCabinetMesh(speakerCabinetSpec(equip), CabinetPose(), triangles, edges);
    mesh->setMesh(triangles, edges);
}

SpeakerObject *SpeakerObject::create(Document *document, ObjectType *type, const SpeakerProfile &profile,
                                     const glm::dvec3 &location, double rotation)
{
    if (!document || !type)
        return nullptr;
    const QString label = profile.name.isEmpty() ? QStringLiteral("Speaker") : profile.name;
    return createEquipmentComposite<SpeakerObject>(*document, type, label, location, rotation,
                                                   [&profile](EquipmentObject *equipment) {
                                                       applyProfile(equipment, profile);
                                                   });
}

void SpeakerObject::applyProfile(EquipmentObject *equipment, const SpeakerProfile &profile)
{
    if (!equipment)
        return;
    equipment->setStringParameter(QStringLiteral("manufacturer"), profile.manufacturer);
    equipment->setStringParameter(QStringLiteral("model"), profile.model.isEmpty() ? profile.name : profile.model);
    equipment->setStringParameter(QStringLiteral("cabinetKind"), speakerCabinetKindLabel(profile.cabinetKind));
    equipment->setStringParameter(QStringLiteral("family"), profile.family);
    equipment->setNumberParameter(QStringLiteral("width"), profile.width);
    equipment->setNumberParameter(QStringLiteral("height"), profile.height);
    equipment->setNumberParameter(QStringLiteral("rearHeight"), profile.rearHeight);
    equipment->setNumberParameter(QStringLiteral("depth"), profile.depth);
    equipment->setNumberParameter(QStringLiteral("weight"), profile.weightKg);
    equipment->setNumberParameter(QStringLiteral("wattage"), profile.powerRating);
    equipment->setNumberParameter(QStringLiteral("coverageH"), profile.coverageH);
    equipment->setNumberParameter(QStringLiteral("coverageV"), profile.coverageV);
    equipment->setNumberParameter(QStringLiteral("maxSPL"), profile.maxSPL);
    equipment->setNumberParameter(QStringLiteral("impedance"), profile.impedance);
}

} // namespace Vorn
