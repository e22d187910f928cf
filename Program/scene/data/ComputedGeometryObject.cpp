#include "scene/data/ComputedGeometryObject.h"

#include "scene/data/Document.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/ProceduralMesh.h"
#include "scene/data/SceneObject2D.h"
#include "scene/data/SceneObject3D.h"

#include <vector>

namespace Vorn {

ComputedGeometryObject::ComputedGeometryObject()
{
    registerAttribute(&m_object2D, QStringLiteral("Object2D"));
    registerAttribute(&m_object3D, QStringLiteral("Object3D"));
}

ComputedGeometryObject::~ComputedGeometryObject() = default;

QString ComputedGeometryObject::typeName() const
{
    return QStringLiteral("ComputedGeometryObject");
}

SceneObject2D *ComputedGeometryObject::object2D() const
{
    return qobject_cast<SceneObject2D *>(m_object2D.target());
}

SceneObject3D *ComputedGeometryObject::object3D() const
{
    return qobject_cast<SceneObject3D *>(m_object3D.target());
}

EquipmentObject *ComputedGeometryObject::equipment() const
{
    return qobject_cast<EquipmentObject *>(m_object2D.target());
}

void ComputedGeometryObject::setGeometryChildren(SceneObject2D *object2D, SceneObject3D *object3D)
{
    if (object2D) {
        appendChild(object2D);
        m_object2D.set(object2D);
    }
    if (object3D) {
        appendChild(object3D);
        m_object3D.set(object3D);
    }
}

void ComputedGeometryObject::rebuildGeometry()
{
    SceneObject2D *plan = object2D();
    SceneObject3D *mesh = object3D();
    if (!plan || !mesh)
        return;
    const double height = plan->extrudeHeightAttribute().get();
    const QList<QPointF> outline = plan->outlinePoints(48);
    std::vector<glm::dvec3> triangles;
    std::vector<glm::dvec3> edges;
    if (outline.size() >= 2 && height != 0.0) {
        const bool closed = plan->isClosed();
        triangles = extrudeOutlineTriangles(outline, 0.0, height, closed);
        edges = extrudeOutlineEdges(outline, 0.0, height, closed);
        const glm::dmat4 local = transformMatrix(plan->localTransform());
        for (std::vector<glm::dvec3> *list : {&triangles, &edges}) {
            for (glm::dvec3 &point : *list)
                point = glm::dvec3(local * glm::dvec4(point, 1.0));
        }
    }
    mesh->setMesh(triangles, edges);
}

quint8 ComputedGeometryObject::loadFollowUps() const
{
    return quint8(CompositeObject::loadFollowUps() | DerivedStateFollowUp);
}

void ComputedGeometryObject::restoreDerivedState()
{
    SceneObject3D *mesh = object3D();
    if (mesh && mesh->meshAssetIdAttribute().get().isEmpty())
        rebuildGeometry();
}

ComputedGeometryObject *ComputedGeometryObject::wrap(SceneObject2D *object, Document *document)
{
    if (!object || !document || !object->parentGroupLink().targetId().isNull())
        return nullptr;
    DocumentObject *layer = object->designLayerLink().target();
    DocumentObject *type = object->objectTypeLink().target();
    auto *composite = document->createObject<ComputedGeometryObject>(layer, type);
    auto *mesh = document->createObject<SceneObject3D>(layer, type);
    const glm::dvec3 location = object->locationAttribute().get();
    composite->locationAttribute().set(location.x, location.y, 0.0);
    object->locationAttribute().set(0.0, 0.0, location.z);
    composite->setGeometryChildren(object, mesh);
    composite->rebuildGeometry();
    return composite;
}

SceneObject *ComputedGeometryObject::clone(Document *document)
{
    SceneGroup *made = cloneWithMembers(document, nullptr);
    auto *copy = qobject_cast<ComputedGeometryObject *>(made);
    if (!copy)
        return made;
    DocumentObject *plan = nullptr;
    DocumentObject *mesh = nullptr;
    for (DocumentObject *member : copy->childrenLinks().targets()) {
        if (qobject_cast<SceneObject2D *>(member))
            plan = member;
        else if (qobject_cast<SceneObject3D *>(member))
            mesh = member;
    }
    relinkMember(copy->m_object2D, plan);
    relinkMember(copy->m_object3D, mesh);
    return copy;
}

} // namespace Vorn
