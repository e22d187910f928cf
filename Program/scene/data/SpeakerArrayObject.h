#pragma once

#include "scene/data/ComputedGeometryObject.h"

#include <glm/vec3.hpp>

namespace Vorn {

class ObjectType;
struct SpeakerProfile;

// SpeakerArrayObject: a hang of cabinets of one family; its equipment member of
// the "Speaker Array" type holds the array's parameters.
class SpeakerArrayObject : public ComputedGeometryObject
{
    Q_OBJECT

public:
    SpeakerArrayObject();
    ~SpeakerArrayObject() override;

    QString typeName() const override;

    // A new array of one cabinet of the profile (composite, equipment and mesh
    // members) registered in the document; null, creating nothing, for a null
    // document or type.
    static SpeakerArrayObject *create(Document *document, ObjectType *type, const SpeakerProfile &profile,
                                      const glm::dvec3 &location, double heading);
};

} // namespace Vorn
