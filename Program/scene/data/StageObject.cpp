#include "scene/data/StageObject.h"

#include "scene/data/Document.h"
#include "scene/data/EquipmentAssembly.h"
#include "scene/data/EquipmentFootprint.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/ProceduralMesh.h"
#include "scene/data/SceneObject3D.h"

#include <array>

namespace Vorn {

StageObject::StageObject()
{
    registerAttribute(&m_planObject, QStringLiteral("PlanObject"));
    registerAttribute(&m_deckMesh, QStringLiteral("DeckMesh"));
    registerAttribute(&m_legsMesh, QStringLiteral("LegsMesh"));
    registerAttribute(&m_railingMesh, QStringLiteral("RailingMesh"));
    registerAttribute(&m_facadeMesh, QStringLiteral("FacadeMesh"));
}

StageObject::~StageObject() = default;

QString StageObject::typeName() const
{
    return QStringLiteral("StageObject");
}

EquipmentObject *StageObject::planEquipment() const
{
    return qobject_cast<EquipmentObject *>(m_planObject.target());
}

SceneObject3D *StageObject::deckMesh() const
{
    return qobject_cast<SceneObject3D *>(m_deckMesh.target());
}

SceneObject3D *StageObject::legsMesh() const
{
    return qobject_cast<SceneObject3D *>(m_legsMesh.target());
}

SceneObject3D *StageObject::railingMesh() const
{
    return qobject_cast<SceneObject3D *>(m_railingMesh.target());
}

SceneObject3D *StageObject::facadeMesh() const
{
    return qobject_cast<SceneObject3D *>(m_facadeMesh.target());
}

void StageObject::recompute()
{
    CompositeObject::recompute();
    watchPlanEquipment();
    rebuildMeshes();
}

quint8 StageObject::loadFollowUps() const
{
    return quint8(CompositeObject::loadFollowUps() | DerivedStateFollowUp);
}

void StageObject::restoreDerivedState()
{
    rebuildMeshes();
}

void StageObject::watchPlanEquipment()
{
    watchEquipmentMember(planEquipment(), this, m_planConnection, &StageObject::rebuildMeshes);
}

void StageObject::rebuildMeshes()
{
    if (m_rebuilding)
        return;
    m_rebuilding = true;
    watchPlanEquipment();
    StageParameters parameters;
    if (EquipmentObject *plan = planEquipment())
        parameters = stageParameters(plan);
    if (SceneObject3D *mesh = deckMesh())
        mesh->setMesh(deckSlabTriangles(parameters), deckSlabEdges(parameters));
    if (SceneObject3D *mesh = legsMesh())
        mesh->setMesh(legTriangles(parameters), {});
    if (SceneObject3D *mesh = railingMesh())
        mesh->setMesh(railingTriangles(parameters), {});
    if (SceneObject3D *mesh = facadeMesh())
        mesh->setMesh(facadeTriangles(parameters), facadeEdges(parameters));
    m_rebuilding = false;
}

StageObject *StageObject::create(Document *document, EquipmentObject *equipment, const glm::dvec3 &location)
{
    if (!document || !equipment)
        return nullptr;
    DocumentObject *layer = equipment->designLayerLink().target();
    DocumentObject *type = equipment->objectTypeLink().target();
    auto *stage = document->createObject<StageObject>(layer, type);
    stage->locationAttribute().set(location);
    equipment->locationAttribute().set(0.0, 0.0, 0.0);
    stage->appendChild(equipment);
    stage->m_planObject.set(equipment);
    for (AttributeLink *link : {&stage->m_deckMesh, &stage->m_legsMesh, &stage->m_railingMesh, &stage->m_facadeMesh}) {
        auto *mesh = document->createObject<SceneObject3D>(layer, type);
        stage->appendChild(mesh);
        link->set(mesh);
    }
    stage->rebuildMeshes();
    stage->watchPlanEquipment();
    return stage;
}

SceneObject *StageObject::clone(Document *document)
{
    SceneGroup *made = cloneWithMembers(document, nullptr);
    auto *copy = qobject_cast<StageObject *>(made);
    if (!copy)
        return made;
    DocumentObject *plan = nullptr;
    std::vector<DocumentObject *> meshes;
    for (DocumentObject *member : copy->childrenLinks().targets()) {
        if (qobject_cast<EquipmentObject *>(member))
            plan = member;
        else if (qobject_cast<SceneObject3D *>(member))
            meshes.push_back(member);
    }
    relinkMember(copy->m_planObject, plan);
    const std::array<AttributeLink *, 4> links{&copy->m_deckMesh, &copy->m_legsMesh, &copy->m_railingMesh,
                                               &copy->m_facadeMesh};
    for (size_t i = 0; i < links.size(); ++i)
        relinkMember(*links[i], i < meshes.size() ? meshes[i] : nullptr);
    copy->watchPlanEquipment();
    copy->rebuildMeshes();
    return copy;
}

} // namespace Vorn
