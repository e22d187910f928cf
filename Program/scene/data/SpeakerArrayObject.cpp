#include "scene/data/SpeakerArrayObject.h"

#include "scene/data/Document.h"
#include "scene/data/EquipmentAssembly.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/ObjectType.h"
#include "scene/data/SceneObject3D.h"
#include "scene/data/SpeakerObject.h"
#include "scene/data/SpeakerProfile.h"

namespace Vorn {

SpeakerArrayObject::SpeakerArrayObject() = default;

SpeakerArrayObject::~SpeakerArrayObject() = default;

QString SpeakerArrayObject::typeName() const
{
    return QStringLiteral("SpeakerArrayObject");
}

SpeakerArrayObject *SpeakerArrayObject::create(Document *document, ObjectType *type, const SpeakerProfile &profile,
                                               const glm::dvec3 &location, double heading)
{
    if (!document || !type)
        return nullptr;
    const QString label = QStringLiteral("%1 x %2")
                              .arg(1)
                              .arg(profile.name.isEmpty() ? QStringLiteral("Speaker") : profile.name);
    return createEquipmentComposite<SpeakerArrayObject>(*document, type, label, location, heading,
                                                        [&profile](EquipmentObject *equipment) {
                                                            SpeakerObject::applyProfile(equipment, profile);
                                                        });
}

} // namespace Vorn
