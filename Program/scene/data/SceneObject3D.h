#pragma once

#include "scene/data/ListAttributes.h"
#include "scene/data/SceneObject.h"

#include <vector>

namespace Vorn {

// SceneObject3D: a placed triangle mesh. The composites that generate geometry
// hand their mesh to it through setMesh; "MeshAssetId" names an embedded model
// when the mesh comes from an asset instead.
class SceneObject3D : public SceneObject
{
    Q_OBJECT

public:
    SceneObject3D();
    ~SceneObject3D() override;

    QString typeName() const override;

    // Replaces the triangle list (three points per triangle) and the edge list
    // (two points per edge), both local; recorded.
    void setMesh(const std::vector<glm::dvec3> &triangles, const std::vector<glm::dvec3> &edges);

    AttributeVectorList &meshVerticesAttribute() { return m_meshVertices; }
    AttributeVectorList &meshEdgesAttribute() { return m_meshEdges; }
    AttributeString &meshAssetIdAttribute() { return m_meshAssetId; }

private:
    AttributeVectorList m_meshVertices;
    AttributeVectorList m_meshEdges;
    AttributeString m_meshAssetId;
};

} // namespace Vorn
