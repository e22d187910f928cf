#include "scene/data/SpeakerArrayObject.h"

#include "scene/data/Document.h"
#include "scene/data/EquipmentAssembly.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/ObjectType.h"
#include "scene/data/SceneObject3D.h"
#include "scene/data/SpeakerArrayLayout.h"
#include "scene/data/SpeakerObject.h"

#include <algorithm>
#include <cmath>

namespace Vorn {

namespace {

// Writes the float attribute only when it exists and differs by more than 1e-9.
void speakerArrayObjectSetWeight(EquipmentObject &equipment, const QString &key, double value)
{
    auto *number = dynamic_cast<AttributeFloat *>(equipment.attribute(key));
    if (number && !(std::abs(number->get() - value) <= 1e-9))
        number->set(value);
}

} // namespace

SpeakerArrayObject::SpeakerArrayObject() = default;

SpeakerArrayObject::~SpeakerArrayObject() = default;

QString SpeakerArrayObject::typeName() const
{
    return QStringLiteral("SpeakerArrayObject");
}

void SpeakerArrayObject::recompute()
{
    rebuildGeometry();
}

SceneObject *SpeakerArrayObject::clone(Document *document)
{
    return cloneRebuilt<SpeakerArrayObject>(document);
}

void SpeakerArrayObject::watchEquipment()
{
    watchEquipmentMember(equipment(), this, m_equipmentConnection, &SpeakerArrayObject::rebuildGeometry);
}

void SpeakerArrayObject::rebuildGeometry()
{
    if (m_rebuilding)
        return;
    watchEquipment();
    EquipmentObject *equip = equipment();
    SceneObject3D *mesh = object3D();
    if (!equip || !mesh)
        return;
    std::vector<glm::dvec3> triangles, edges;
    speakerArrayMesh(speakerArrayLayout(equip), triangles, edges);
    mesh->setMesh(triangles, edges);
    m_rebuilding = true;
    updateWeights();
    m_rebuilding = false;
}

void SpeakerArrayObject::updateWeights()
{
    EquipmentObject *equip = equipment();
    if (!equip)
        return;
    const SpeakerArraySpec layout = speakerArrayLayout(equip);
    const double flybar = layout.hasFlybar ? equip->numberParameter(QStringLiteral("flybarWeight"), 0.0) : 0.0;
    const double cabinet = equip->numberParameter(QStringLiteral("cabinetWeight"), 0.0);
    speakerArrayObjectSetWeight(*equip, QStringLiteral("selfWeight"), flybar);
    speakerArrayObjectSetWeight(*equip, QStringLiteral("totalWeight"), double(layout.cabinetCount) * cabinet + flybar);
}

SpeakerArrayObject *SpeakerArrayObject::create(Document *document, ObjectType *type,
                                               const SpeakerArrayRequest &request, const glm::dvec3 &location,
                                               double rotation)
{
    if (!document || !type)
        return nullptr;
    const QString label = QStringLiteral("%1 x %2")
                              .arg(std::max(request.cabinetCount, 1))
                              .arg(request.cabinet.name.isEmpty() ? QStringLiteral("Speaker") : request.cabinet.name);
    return createEquipmentComposite<SpeakerArrayObject>(*document, type, label, location, rotation,
                                                        [&request](EquipmentObject *equipment) {
                                                            applyRequest(equipment, request);
                                                        });
}

void SpeakerArrayObject::applyRequest(EquipmentObject *equipment, const SpeakerArrayRequest &request)
{
    if (!equipment)
        return;
    const SpeakerProfile &cabinet = request.cabinet;
    equipment->setStringParameter(QStringLiteral("manufacturer"), cabinet.manufacturer);
    equipment->setStringParameter(QStringLiteral("cabinetModel"), cabinet.model.isEmpty() ? cabinet.name : cabinet.model);
    equipment->setStringParameter(QStringLiteral("deployment"), QStringLiteral("Flown"));
    equipment->setNumberParameter(QStringLiteral("cabinetWeight"), cabinet.weightKg);
    equipment->setStringParameter(QStringLiteral("cabinetKind"), speakerCabinetKindLabel(cabinet.cabinetKind));
    equipment->setStringParameter(QStringLiteral("family"), cabinet.family);
    equipment->setNumberParameter(QStringLiteral("width"), cabinet.width);
    equipment->setNumberParameter(QStringLiteral("height"), cabinet.height);
    equipment->setNumberParameter(QStringLiteral("rearHeight"), cabinet.rearHeight);
    equipment->setNumberParameter(QStringLiteral("depth"), cabinet.depth);
    const qint32 count = std::max(request.cabinetCount, 1);
    if (auto *number = dynamic_cast<AttributeInt *>(equipment->attribute(QStringLiteral("cabinetCount"))))
        number->set(count);
    if (auto *angle = dynamic_cast<AttributeFloat *>(equipment->attribute(QStringLiteral("topAngle"))))
        angle->set(request.topAngle);
    const int gaps = std::max(0, request.cabinetCount - 1);
    equipment->setStringParameter(QStringLiteral("splayAngles"),
                                  formatSplayAngles(parseSplayAngles(formatSplayAngles(request.splayAngles), gaps)));
    if (const std::optional<SpeakerProfile> &flybar = request.flybar) {
        equipment->setStringParameter(QStringLiteral("flybarModel"), flybar->model.isEmpty() ? flybar->name : flybar->model);
        equipment->setNumberParameter(QStringLiteral("flybarWidth"), flybar->width);
        equipment->setNumberParameter(QStringLiteral("flybarHeight"), flybar->height);
        equipment->setNumberParameter(QStringLiteral("flybarDepth"), flybar->depth);
        equipment->setNumberParameter(QStringLiteral("flybarWeight"), flybar->weightKg);
    }
}

} // namespace Vorn
