#include "view3d/assets/workers/ModelToGlbInProcess.h"

#include <QDebug>
#include <QtEndian>

#include <assimp/Exporter.hpp>
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cmath>

namespace Vorn {

namespace {

// The exporter writes names as UTF-8; readers of this program take the JSON
// as plain ASCII, so every byte of 0x80 or above becomes '?' (the chunk
// keeps its length, the file stays valid).
void modelToGlbInProcessAsciiJson(QByteArray &glb)
{
    if (glb.size() <= 11 || qFromLittleEndian<quint32>(glb.constData()) != 0x46546C67u)
        return;
    const qint64 size = glb.size();
    for (qint64 p = 12; size - p >= 8;) {
        const qint64 length = qFromLittleEndian<quint32>(glb.constData() + p);
        const quint32 type = qFromLittleEndian<quint32>(glb.constData() + p + 4);
        if (p + 8 + length > size)
            return;
        if (type == 0x4E4F534Au) {
            char *data = glb.data() + p + 8;
            for (qint64 i = 0; i < length; ++i)
                if (static_cast<unsigned char>(data[i]) >= 0x80)
                    data[i] = '?';
            return;
        }
        p += 8 + length;
    }
}

} // namespace

QByteArray convertModelToGlbInProcess(const QByteArray &bytes, const QString &extension, double unitScale)
{
    if (bytes.isEmpty())
        return {};
    QByteArray result;
    {
        Assimp::Importer importer;
        const QByteArray hint = extension.toLower().toUtf8();
        const aiScene *scene = importer.ReadFileFromMemory(
            bytes.constData(), size_t(bytes.size()),
            aiProcess_Triangulate | aiProcess_JoinIdenticalVertices | aiProcess_GenSmoothNormals
                | aiProcess_PreTransformVertices,
            hint.constData());
        if (!scene || (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE) || !scene->mRootNode || scene->mNumMeshes == 0)
            return {};
        // The import library hands the scene out as const; this converter owns
        // it until the importer goes, and scaling in place avoids a copy.
        aiScene *owned = importer.GetOrphanedScene();
        float lo[3] = {3e38f, 3e38f, 3e38f};
        float hi[3] = {-3e38f, -3e38f, -3e38f};
        for (unsigned m = 0; m < owned->mNumMeshes; ++m) {
            const aiMesh *mesh = owned->mMeshes[m];
            for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
                const float c[3] = {mesh->mVertices[v].x, mesh->mVertices[v].y, mesh->mVertices[v].z};
                for (int k = 0; k < 3; ++k) {
                    if (std::isnan(c[k]))
                        continue;
                    lo[k] = std::min(lo[k], c[k]);
                    hi[k] = std::max(hi[k], c[k]);
                }
            }
        }
        qDebug() << "[gdtf3ds] toGlb ext=" << extension << "numMeshes=" << owned->mNumMeshes << "authored AABB lo="
                 << lo[0] << lo[1] << lo[2] << "hi=" << hi[0] << hi[1] << hi[2] << "(no recenter)";
        if (unitScale > 0.0 && unitScale != 1.0) {
            const float scale = float(unitScale);
            for (unsigned m = 0; m < owned->mNumMeshes; ++m) {
                aiMesh *mesh = owned->mMeshes[m];
                for (unsigned v = 0; v < mesh->mNumVertices; ++v)
                    mesh->mVertices[v] *= scale;
            }
        }
        {
            Assimp::Exporter exporter;
            const aiExportDataBlob *blob = exporter.ExportToBlob(owned, "glb2");
            if (blob && blob->data && blob->size > 0)
                result = QByteArray(static_cast<const char *>(blob->data), qsizetype(blob->size));
        }
        delete owned;
    }
    modelToGlbInProcessAsciiJson(result);
    return result;
}

} // namespace Vorn
