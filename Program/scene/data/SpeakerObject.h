#pragma once

#include "scene/data/ComputedGeometryObject.h"

#include <QMetaObject>

#include <glm/vec3.hpp>

namespace Vorn {

class EquipmentObject;
class ObjectType;
struct SpeakerProfile;

// SpeakerObject: one loudspeaker cabinet. Its equipment member of the "Speaker"
// type holds the cabinet's parameters (written from a SpeakerProfile); the body
// mesh is regenerated from them on every change of that member, also after undo,
// redo, loading and paste (the watch is renewed at each rebuild). The cabinet
// faces +X.
class SpeakerObject : public ComputedGeometryObject
{
    Q_OBJECT

public:
    SpeakerObject();
    ~SpeakerObject() override;

    QString typeName() const override;
    void recompute() override;
    SceneObject *clone(Document *document) override;
    void rebuildGeometry() override;

    // Keeps one live connection from the equipment member's objectChanged to
    // rebuildGeometry; drops it when there is no equipment member.
    void watchEquipment();

    // A new cabinet (equipment, mesh and composite, each inserted the standard
    // way) at `location` turned by `rotation` about the vertical; null, creating
    // nothing, for a null document or type. Opens no transaction.
    static SpeakerObject *create(Document *document, ObjectType *type, const SpeakerProfile &profile,
                                 const glm::dvec3 &location, double rotation);
    // Writes the profile into the equipment's parameters that its schema has.
    static void applyProfile(EquipmentObject *equipment, const SpeakerProfile &profile);

private:
    QMetaObject::Connection m_equipmentConnection;
};

} // namespace Vorn
