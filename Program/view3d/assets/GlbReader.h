#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QMatrix4x4>
#include <QString>
#include <QVector3D>

#include <cstdint>
#include <vector>

namespace Vorn {

// GlbMeshData: the triangles of a binary glTF file flattened into one mesh in
// model space (node transforms applied, glTF units), positions only. `ok` is
// true when at least one triangle was read; otherwise `error` says why. The
// generator text is kept even when the read fails after the JSON parsed.
struct GlbMeshData
{
    bool ok = false;
    QString error;
    QString generator;
    std::vector<float> positions;   // x, y, z per vertex
    std::vector<uint32_t> indices;  // three per triangle
    QVector3D boundsMin;            // valid only when ok
    QVector3D boundsMax;
};

// parseGlbMesh: reads every triangle primitive that the selected scene's node
// tree reaches (or, when that scene lists no nodes, every node) from the GLB's
// own BIN chunk; external buffers are not followed. A pure function: it never
// throws, never reads outside the bytes, and bounds what one file can claim
// (6,291,456 elements per accessor, 2,097,152 triangles per result). Bad
// nodes, primitives, accessors and views are skipped without a message.
[[nodiscard]] GlbMeshData parseGlbMesh(const QByteArray &bytes);

// gltfNodeMatrix: a node's local matrix: its 16-number column-major `matrix`
// (identity for any other length), else translation × rotation × scale.
[[nodiscard]] QMatrix4x4 gltfNodeMatrix(const QJsonObject &node);

// GlbReader: the working state of one parseGlbMesh call.
class GlbReader
{
public:
    struct BufferViewSlice
    {
        const unsigned char *data = nullptr;
        qint64 length = 0;
        qint32 stride = 0;
    };

    GlbReader(const QJsonObject &root, const unsigned char *bin, qint64 binLength, GlbMeshData &out);

    // bufferView: the view's bytes inside the BIN chunk; false when unusable.
    bool bufferView(qint64 index, BufferViewSlice &slice) const;
    // appendMesh: the accepted triangle primitives of one mesh, mapped by world.
    void appendMesh(qint64 mesh, const QMatrix4x4 &world);
    // walkNode: the depth-first node walk (depth 0 to 64; each node once).
    void walkNode(qint64 node, const QMatrix4x4 &parentWorld, int depth, std::vector<bool> &visited);

private:
    QJsonArray m_accessors;
    QJsonArray m_bufferViews;
    QJsonArray m_meshes;
    QJsonArray m_nodes;
    const unsigned char *m_bin = nullptr;
    qint64 m_binLength = 0;
    GlbMeshData &m_out;
};

} // namespace Vorn
