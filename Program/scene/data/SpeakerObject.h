#pragma once

#include "scene/data/ComputedGeometryObject.h"

#include <glm/vec3.hpp>

namespace Vorn {

class EquipmentObject;
class ObjectType;
struct SpeakerProfile;

// SpeakerObject: one loudspeaker cabinet; its equipment member of the "Speaker"
// type holds the cabinet's parameters, written from a SpeakerProfile.
class SpeakerObject : public ComputedGeometryObject
{
    Q_OBJECT

public:
    SpeakerObject();
    ~SpeakerObject() override;

    QString typeName() const override;

    // A new cabinet (composite, equipment and mesh members) registered in the
    // document; null, creating nothing, for a null document or type.
    static SpeakerObject *create(Document *document, ObjectType *type, const SpeakerProfile &profile,
                                 const glm::dvec3 &location, double heading);
    // Writes the profile into the equipment's parameters that its schema has.
    static void applyProfile(EquipmentObject *equipment, const SpeakerProfile &profile);
};

} // namespace Vorn
