#include "scene/data/SceneObject3D.h"

namespace Vorn {

SceneObject3D::SceneObject3D()
{
    registerAttribute(&m_meshVertices, QStringLiteral("MeshVertices"));
    registerAttribute(&m_meshEdges, QStringLiteral("MeshEdges"));
    registerAttribute(&m_meshAssetId, QStringLiteral("MeshAssetId"));
}

SceneObject3D::~SceneObject3D() = default;

QString SceneObject3D::typeName() const
{
    return QStringLiteral("SceneObject3D");
}

void SceneObject3D::setMesh(const std::vector<glm::dvec3> &triangles, const std::vector<glm::dvec3> &edges)
{
    m_meshVertices.set(triangles);
    m_meshEdges.set(edges);
}

} // namespace Vorn
