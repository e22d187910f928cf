#pragma once

#include "scene/data/ListAttributes.h"
#include "scene/data/SceneObject.h"

#include <vector>

namespace Vorn {

// SceneObject3D: a placed triangle mesh. The mesh is held in the object itself
// ("MeshVertices" three points per triangle, "MeshEdges" two points per edge
// line, both in mesh coordinates) or taken from a model asset ("MeshAssetId").
// "PivotOffset" is the mesh point that sits at the object's origin.
//
// A generated mesh (under a computed-geometry composite or a stage object, with
// no model asset) is left out of the saved attribute map: its parent regenerates
// it after loading. The mesh hash that views key their caches on is computed on
// request and kept until the vertex list changes by any path.
class SceneObject3D : public SceneObject
{
    Q_OBJECT

public:
    SceneObject3D();
    ~SceneObject3D() override;

    QString typeName() const override;
    void recompute() override;
    QVariantMap properties() const override;
    // The plan box of the vertices mapped through the world matrix (after the
    // pivot offset); (0, 0, 0, 0) without vertices.
    QRectF boundingRect() const override;
    // None: a mesh offers no defining points of its own.
    QList<QPointF> keyPoints() const override;

    // Replaces the triangle list and the edge list (recorded). The only way the
    // generators write meshes.
    void setMesh(const std::vector<glm::dvec3> &triangles, const std::vector<glm::dvec3> &edges);
    // The SplitMix64-based hash of the vertex list; the edges do not enter it.
    quint64 meshHash() const;

    AttributeVectorList &meshVerticesAttribute() { return m_meshVertices; }
    AttributeVectorList &meshEdgesAttribute() { return m_meshEdges; }
    AttributeString &meshAssetIdAttribute() { return m_meshAssetId; }
    AttributeString &meshFormatAttribute() { return m_meshFormat; }
    AttributeString &meshPartKeyAttribute() { return m_meshPartKey; }
    AttributeVector &pivotOffsetAttribute() { return m_pivotOffset; }
    AttributeInt &materialColorAttribute() { return m_materialColor; }
    AttributeVector &meshLocalMinAttribute() { return m_meshLocalMin; }
    AttributeVector &meshLocalMaxAttribute() { return m_meshLocalMax; }
    const AttributeVectorList &meshVerticesAttribute() const { return m_meshVertices; }
    const AttributeVectorList &meshEdgesAttribute() const { return m_meshEdges; }
    const AttributeString &meshAssetIdAttribute() const { return m_meshAssetId; }
    const AttributeVector &pivotOffsetAttribute() const { return m_pivotOffset; }

private:
    AttributeVectorList m_meshVertices;
    AttributeVectorList m_meshEdges;
    AttributeString m_meshAssetId;
    AttributeString m_meshFormat;
    AttributeString m_meshPartKey;
    AttributeVector m_pivotOffset;
    AttributeInt m_materialColor;
    AttributeVector m_meshLocalMin;
    AttributeVector m_meshLocalMax;

    mutable quint64 m_hash = 0;
    // The vertex list revision the hash was taken from; none until first asked.
    mutable quint64 m_hashRevision = 0;
    mutable bool m_hashValid = false;
};

} // namespace Vorn
