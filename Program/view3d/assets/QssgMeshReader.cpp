#include "view3d/assets/QssgMeshReader.h"

#include <QFile>

#include <QtQuick3DUtils/private/qssgmesh_p.h>

#include <algorithm>
#include <cstring>

namespace Vorn {

namespace {

std::vector<glm::dvec3> qssgMeshReaderFail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return {};
}

} // namespace

std::vector<glm::dvec3> readQssgMesh(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return qssgMeshReaderFail(error, QStringLiteral("cannot open %1").arg(path));
    const QSSGMesh::Mesh mesh = QSSGMesh::Mesh::loadMesh(&file, 0);
    file.close();
    if (!mesh.isValid())
        return qssgMeshReaderFail(error, QStringLiteral("not a valid QSSGMesh container"));
    if (int(mesh.drawMode()) != 7)
        return qssgMeshReaderFail(error, QStringLiteral("draw mode is not Triangles (%1)").arg(int(mesh.drawMode())));
    const QSSGMesh::Mesh::VertexBuffer vertices = mesh.vertexBuffer();
    if (vertices.data.isEmpty() || vertices.stride == 0)
        return qssgMeshReaderFail(error, QStringLiteral("empty vertex buffer"));
    const auto entry = std::find_if(vertices.entries.cbegin(), vertices.entries.cend(),
                                    [](const QSSGMesh::Mesh::VertexBufferEntry &e) { return e.name == "attr_pos"; });
    if (entry == vertices.entries.cend())
        return qssgMeshReaderFail(error, QStringLiteral("no %1 attribute").arg(QStringLiteral("attr_pos")));
    if (int(entry->componentType) != 10 || entry->componentCount < 3)
        return qssgMeshReaderFail(error, QStringLiteral("position is not 3+ x Float32"));
    const quint32 dataSize = quint32(vertices.data.size());
    const quint32 vertexCount = dataSize / vertices.stride;
    if (dataSize < vertices.stride)
        return qssgMeshReaderFail(error, QStringLiteral("zero vertices"));
    if (quint64(vertices.stride) < quint64(entry->offset) + 12)
        return qssgMeshReaderFail(error, QStringLiteral("position offset overruns the vertex stride"));

    const char *base = vertices.data.constData() + entry->offset;
    const auto position = [&](quint32 v) {
        float xyz[3];
        std::memcpy(xyz, base + quint64(v) * vertices.stride, sizeof xyz);
        return glm::dvec3(xyz[0], xyz[1], xyz[2]);
    };
    std::vector<glm::dvec3> soup;
    const QSSGMesh::Mesh::IndexBuffer indexBuffer = mesh.indexBuffer();
    if (indexBuffer.data.isEmpty()) {
        const quint32 used = 3 * (vertexCount / 3);
        soup.reserve(used);
        for (quint32 v = 0; v < used; ++v)
            soup.push_back(position(v));
        return soup;
    }
    const int type = int(indexBuffer.componentType);
    const quint32 elementSize = type == 3 ? 2 : type == 5 ? 4 : 0;
    if (elementSize == 0)
        return qssgMeshReaderFail(error, QStringLiteral("unsupported index component type (%1)").arg(type));
    const quint32 indexCount = quint32(indexBuffer.data.size()) / elementSize;
    const char *indexData = indexBuffer.data.constData();
    const auto indexAt = [&](quint32 i) -> quint32 {
        if (elementSize == 2) {
            quint16 v;
            std::memcpy(&v, indexData + quint64(i) * 2, 2);
            return v;
        }
        quint32 v;
        std::memcpy(&v, indexData + quint64(i) * 4, 4);
        return v;
    };
    const auto emitRun = [&](quint32 start, quint32 n) {
        for (quint32 i = start; i - start + 2 < n; i += 3) {
            const quint32 a = indexAt(i), b = indexAt(i + 1), c = indexAt(i + 2);
            if (std::max({a, b, c}) >= vertexCount)
                continue;
            soup.push_back(position(a));
            soup.push_back(position(b));
            soup.push_back(position(c));
        }
    };
    bool anySubset = false;
    for (const QSSGMesh::Mesh::Subset &subset : mesh.subsets()) {
        if (subset.count != 0 && subset.offset <= indexCount && subset.count <= indexCount - subset.offset) {
            anySubset = true;
            emitRun(subset.offset, subset.count);
        }
    }
    if (!anySubset)
        emitRun(0, indexCount);
    if (soup.empty())
        return qssgMeshReaderFail(error, QStringLiteral("no triangles decoded"));
    return soup;
}

} // namespace Vorn
