#pragma once

#include "scene/data/ComputedGeometryObject.h"

#include <QMetaObject>

#include <glm/vec3.hpp>

namespace Vorn {

class EquipmentObject;
class ObjectType;
struct SpeakerArrayRequest;

// SpeakerArrayObject: a flown line array hung from one pickup point (its
// "Location"), optionally from a flybar. Its equipment member of the "Speaker
// Array" type holds the parameters; the composite regenerates the flybar and
// cabinet bodies from them on every change of that member and keeps the
// member's "selfWeight" and "totalWeight" current.
class SpeakerArrayObject : public ComputedGeometryObject
{
    Q_OBJECT

public:
    SpeakerArrayObject();
    ~SpeakerArrayObject() override;

    QString typeName() const override;
    void recompute() override;
    SceneObject *clone(Document *document) override;
    void rebuildGeometry() override;

    void watchEquipment();
    // "selfWeight" := the flybar weight (0 without a flybar) and "totalWeight" :=
    // cabinets x cabinet weight + that; an unchanged value is not written.
    void updateWeights();

    // A new array (equipment, mesh and composite, each inserted the standard
    // way) labelled "<count> x <cabinet name>"; null, creating nothing, for a null
    // document or type. Opens no transaction.
    static SpeakerArrayObject *create(Document *document, ObjectType *type, const SpeakerArrayRequest &request,
                                      const glm::dvec3 &location, double rotation);
    // Writes the request into the equipment's parameters that its schema has.
    static void applyRequest(EquipmentObject *equipment, const SpeakerArrayRequest &request);

private:
    QMetaObject::Connection m_equipmentConnection;
    bool m_rebuilding = false;
};

} // namespace Vorn
