#include "scene/data/SceneObject3D.h"

#include "scene/data/ComputedGeometryObject.h"
#include "scene/data/PlanBounds.h"
#include "scene/data/StageObject.h"

#include <bit>

namespace Vorn {

namespace {

quint64 sceneObject3DMix(quint64 x)
{
    quint64 z = x + 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

} // namespace

SceneObject3D::SceneObject3D()
{
    registerAttribute(&m_meshVertices, QStringLiteral("MeshVertices"));
    registerAttribute(&m_meshEdges, QStringLiteral("MeshEdges"));
    registerAttribute(&m_meshAssetId, QStringLiteral("MeshAssetId"));
    registerAttribute(&m_meshFormat, QStringLiteral("MeshFormat"));
    registerAttribute(&m_meshPartKey, QStringLiteral("MeshPartKey"));
    registerAttribute(&m_pivotOffset, QStringLiteral("PivotOffset"));
    registerAttribute(&m_materialColor, QStringLiteral("MaterialColor"));
    registerAttribute(&m_meshLocalMin, QStringLiteral("MeshLocalMin"));
    registerAttribute(&m_meshLocalMax, QStringLiteral("MeshLocalMax"));
}

SceneObject3D::~SceneObject3D() = default;

QString SceneObject3D::typeName() const
{
    return QStringLiteral("SceneObject3D");
}

void SceneObject3D::recompute()
{
    m_hashValid = false;
    SceneObject::recompute();
}

QVariantMap SceneObject3D::properties() const
{
    QVariantMap map = SceneObject::properties();
    if (!m_meshAssetId.get().isEmpty())
        return map;
    DocumentObject *parent = parentGroupLink().target();
    if (qobject_cast<ComputedGeometryObject *>(parent) || qobject_cast<StageObject *>(parent)) {
        map.remove(QStringLiteral("MeshVertices"));
        map.remove(QStringLiteral("MeshEdges"));
    }
    return map;
}

QRectF SceneObject3D::boundingRect() const
{
    const std::vector<glm::dvec3> &vertices = m_meshVertices.get();
    if (vertices.empty())
        return QRectF(0.0, 0.0, 0.0, 0.0);
    const glm::dmat4 world = worldMatrix();
    const glm::dvec3 pivot = m_pivotOffset.get();
    QPointF lo, hi;
    bool first = true;
    for (const glm::dvec3 &v : vertices) {
        const glm::dvec3 q(world * glm::dvec4(v - pivot, 1.0));
        if (first) {
            lo = hi = planPoint(q);
            first = false;
        } else {
            extendPlanBounds(planPoint(q), lo, hi);
        }
    }
    return QRectF(lo, hi);
}

QList<QPointF> SceneObject3D::keyPoints() const
{
    return {};
}

void SceneObject3D::setMesh(const std::vector<glm::dvec3> &triangles, const std::vector<glm::dvec3> &edges)
{
    m_meshVertices.set(triangles);
    m_meshEdges.set(edges);
    m_hashValid = false;
}

quint64 SceneObject3D::meshHash() const
{
    // Loading, undo and scripts write the vertices without setMesh: the revision
    // of the list tells that the cached hash belongs to an older list.
    if (m_hashValid && m_hashRevision == m_meshVertices.revision())
        return m_hash;
    const std::vector<glm::dvec3> &vertices = m_meshVertices.get();
    quint64 h = sceneObject3DMix(quint64(vertices.size()) ^ 0x5eed0002ULL);
    for (const glm::dvec3 &v : vertices) {
        h = sceneObject3DMix(h ^ std::bit_cast<quint64>(v.x));
        h = sceneObject3DMix(h ^ std::bit_cast<quint64>(v.y));
        h = sceneObject3DMix(h ^ std::bit_cast<quint64>(v.z));
    }
    m_hash = h;
    m_hashRevision = m_meshVertices.revision();
    m_hashValid = true;
    return h;
}

} // namespace Vorn
