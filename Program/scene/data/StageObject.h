#pragma once

#include "scene/data/CompositeObject.h"

#include <QMetaObject>

#include <glm/vec3.hpp>

namespace Vorn {

class EquipmentObject;
class SceneObject3D;

// StageObject: one placed stage deck: a group holding the deck's plan equipment
// ("PlanObject", a "Stage Deck" or a custom stage piece with its own footprint)
// at the group's origin and four generated meshes ("DeckMesh", "LegsMesh",
// "RailingMesh", "FacadeMesh") in the group's frame. The equipment is the single
// source of truth: every change of it rebuilds all four meshes.
class StageObject : public CompositeObject
{
    Q_OBJECT

public:
    StageObject();
    ~StageObject() override;

    QString typeName() const override;
    void recompute() override;
    // rebuildMeshes: generated meshes are not stored.
    void restoreDerivedState() override;
    quint8 loadFollowUps() const override;
    // The group clone with the copy's links pointed at its own children, rebuilt.
    SceneObject *clone(Document *document) override;

    // A new stage object around the equipment (moved to the group's origin) at
    // `location`, with its four mesh members, each inserted the standard way;
    // null for a null document or equipment. Opens no transaction.
    static StageObject *create(Document *document, EquipmentObject *equipment, const glm::dvec3 &location);

    // Regenerates the four meshes from the plan equipment (four empty meshes
    // without one). Ignores nested calls.
    void rebuildMeshes();
    // Keeps one live connection from the plan equipment's objectChanged to
    // rebuildMeshes; drops it without plan equipment.
    void watchPlanEquipment();
    // The "PlanObject" target when it is an equipment object.
    EquipmentObject *planEquipment() const;

    AttributeLink &planObjectLink() { return m_planObject; }
    AttributeLink &deckMeshLink() { return m_deckMesh; }
    AttributeLink &legsMeshLink() { return m_legsMesh; }
    AttributeLink &railingMeshLink() { return m_railingMesh; }
    AttributeLink &facadeMeshLink() { return m_facadeMesh; }
    SceneObject3D *deckMesh() const;
    SceneObject3D *legsMesh() const;
    SceneObject3D *railingMesh() const;
    SceneObject3D *facadeMesh() const;

private:
    AttributeLink m_planObject;
    AttributeLink m_deckMesh;
    AttributeLink m_legsMesh;
    AttributeLink m_railingMesh;
    AttributeLink m_facadeMesh;
    QMetaObject::Connection m_planConnection;
    bool m_rebuilding = false;
};

} // namespace Vorn
