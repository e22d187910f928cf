#pragma once

#include <QByteArray>
#include <QVector3D>

namespace Vorn {

class EdgeQuadAccum;
class MeshBuffer3D;
class SceneGeometry3D;

// uploadMeshBuffer3D: hands a buffer to a geometry item as triangles or
// lines; a buffer without indices clears it; a null item is left alone.
void uploadMeshBuffer3D(SceneGeometry3D *geometry, const MeshBuffer3D &buffer, bool lines);

// uploadEdgeQuads: the same for hidden-line edge quads.
void uploadEdgeQuads(SceneGeometry3D *geometry, const EdgeQuadAccum &quads);

// MeshUploadBytes: the bytes of a buffer ready for a geometry item, made on
// any thread; empty when the buffer has no indices.
struct MeshUploadBytes
{
    QByteArray vertices;
    QByteArray indices;
    QVector3D boundsMin;
    QVector3D boundsMax;
};
MeshUploadBytes meshUploadBytesOf(const MeshBuffer3D &buffer);
MeshUploadBytes meshUploadBytesOf(const EdgeQuadAccum &quads);
// uploadMeshBytes: hands prepared bytes to an item (GUI thread): triangles or
// lines, or edge quads; empty bytes clear it.
void uploadMeshBytes(SceneGeometry3D *geometry, const MeshUploadBytes &bytes, bool lines);
void uploadEdgeQuadBytes(SceneGeometry3D *geometry, const MeshUploadBytes &bytes);

} // namespace Vorn
