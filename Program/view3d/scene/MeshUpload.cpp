#include "view3d/scene/MeshUpload.h"

#include "view3d/scene/MeshBuffer3D.h"
#include "view3d/scene/SceneGeometry3D.h"

#include <QByteArray>
#include <QVector3D>

namespace Vorn {

namespace {

template <typename T>
QByteArray meshUploadBytes(const std::vector<T> &values)
{
    return QByteArray(reinterpret_cast<const char *>(values.data()), qsizetype(values.size() * sizeof(T)));
}

} // namespace

void uploadMeshBuffer3D(SceneGeometry3D *geometry, const MeshBuffer3D &buffer, bool lines)
{
    if (!geometry)
        return;
    if (buffer.indices.empty()) {
        geometry->clearData();
        return;
    }
    geometry->setData(meshUploadBytes(buffer.vertices), meshUploadBytes(buffer.indices), lines,
                      QVector3D(buffer.boundsMin[0], buffer.boundsMin[1], buffer.boundsMin[2]),
                      QVector3D(buffer.boundsMax[0], buffer.boundsMax[1], buffer.boundsMax[2]));
}

void uploadEdgeQuads(SceneGeometry3D *geometry, const EdgeQuadAccum &quads)
{
    if (!geometry)
        return;
    if (quads.indices.empty()) {
        geometry->clearData();
        return;
    }
    geometry->setEdgeQuadData(meshUploadBytes(quads.vertices), meshUploadBytes(quads.indices),
                              QVector3D(quads.boundsMin[0], quads.boundsMin[1], quads.boundsMin[2]),
                              QVector3D(quads.boundsMax[0], quads.boundsMax[1], quads.boundsMax[2]));
}

MeshUploadBytes meshUploadBytesOf(const MeshBuffer3D &buffer)
{
    MeshUploadBytes bytes;
    if (buffer.indices.empty())
        return bytes;
    bytes.vertices = meshUploadBytes(buffer.vertices);
    bytes.indices = meshUploadBytes(buffer.indices);
    bytes.boundsMin = QVector3D(buffer.boundsMin[0], buffer.boundsMin[1], buffer.boundsMin[2]);
    bytes.boundsMax = QVector3D(buffer.boundsMax[0], buffer.boundsMax[1], buffer.boundsMax[2]);
    return bytes;
}

MeshUploadBytes meshUploadBytesOf(const EdgeQuadAccum &quads)
{
    MeshUploadBytes bytes;
    if (quads.indices.empty())
        return bytes;
    bytes.vertices = meshUploadBytes(quads.vertices);
    bytes.indices = meshUploadBytes(quads.indices);
    bytes.boundsMin = QVector3D(quads.boundsMin[0], quads.boundsMin[1], quads.boundsMin[2]);
    bytes.boundsMax = QVector3D(quads.boundsMax[0], quads.boundsMax[1], quads.boundsMax[2]);
    return bytes;
}

void uploadMeshBytes(SceneGeometry3D *geometry, const MeshUploadBytes &bytes, bool lines)
{
    if (!geometry)
        return;
    if (bytes.indices.isEmpty())
        geometry->clearData();
    else
        geometry->setData(bytes.vertices, bytes.indices, lines, bytes.boundsMin, bytes.boundsMax);
}

void uploadEdgeQuadBytes(SceneGeometry3D *geometry, const MeshUploadBytes &bytes)
{
    if (!geometry)
        return;
    if (bytes.indices.isEmpty())
        geometry->clearData();
    else
        geometry->setEdgeQuadData(bytes.vertices, bytes.indices, bytes.boundsMin, bytes.boundsMax);
}

} // namespace Vorn
