#include "view3d/assets/ModelReader.h"

#include "view3d/assets/Model3dsCheck.h"

#include <QFileInfo>
#include <QStringList>

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace Vorn {

namespace {

bool modelReaderKnownExtension(const QString &ext)
{
    static const QStringList known{QStringLiteral("gltf"), QStringLiteral("glb"), QStringLiteral("obj"),
                                   QStringLiteral("stl"), QStringLiteral("3ds")};
    return known.contains(ext);
}

const aiScene *modelReaderRead(Assimp::Importer &importer, const QByteArray &bytes, const QString &ext)
{
    if (bytes.isEmpty() || !modelReaderKnownExtension(ext))
        return nullptr;
    // What the importer would trust unchecked is checked first.
    QString why;
    if (ext == QLatin1String("3ds") && !check3dsChunks(bytes, &why)) {
        qWarning("Model reader: %s; the model is not read", qPrintable(why));
        return nullptr;
    }
    const QByteArray hint = ext.toLatin1();
    const aiScene *scene = importer.ReadFileFromMemory(bytes.constData(), size_t(bytes.size()),
                                                       aiProcess_Triangulate | aiProcess_SortByPType,
                                                       hint.constData());
    if (!scene || (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE) || !scene->mRootNode)
        return nullptr;
    return scene;
}

// modelReaderSanitised: a mesh name as the converter writes its file name.
QString modelReaderSanitised(const QString &name)
{
    QString out;
    out.reserve(name.size());
    for (QChar c : name)
        out.append(c.isLetterOrNumber() || c == QLatin1Char('-') ? c : QLatin1Char('_'));
    return out.toLower();
}

void modelReaderWalk(const aiScene *scene, const aiNode *node, const aiMatrix4x4 &parent,
                     const std::function<void(const aiMesh *, const aiMatrix4x4 &)> &visit, int depth)
{
    if (!node || depth > 256)
        return;
    const aiMatrix4x4 world = parent * node->mTransformation;
    for (unsigned i = 0; i < node->mNumMeshes; ++i) {
        if (node->mMeshes[i] < scene->mNumMeshes)
            visit(scene->mMeshes[node->mMeshes[i]], world);
    }
    for (unsigned c = 0; c < node->mNumChildren; ++c)
        modelReaderWalk(scene, node->mChildren[c], world, visit, depth + 1);
}

bool modelReaderFinite(const aiVector3D &v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

ModelBounds gltfAccessorBounds(const QByteArray &bytes, const QString &extension)
{
    ModelBounds bounds;
    Assimp::Importer importer;
    const aiScene *scene = modelReaderRead(importer, bytes, extension.toLower());
    if (!scene)
        return bounds;
    float lo[3] = {1e30f, 1e30f, 1e30f};
    float hi[3] = {-1e30f, -1e30f, -1e30f};
    bool any = false;
    modelReaderWalk(scene, scene->mRootNode, aiMatrix4x4(), [&](const aiMesh *mesh, const aiMatrix4x4 &world) {
        for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
            const aiVector3D p = world * mesh->mVertices[v];
            if (!modelReaderFinite(p))
                continue;
            any = true;
            const float c[3] = {p.x, p.y, p.z};
            for (int k = 0; k < 3; ++k) {
                lo[k] = std::min(lo[k], c[k]);
                hi[k] = std::max(hi[k], c[k]);
            }
        }
    }, 0);
    if (!any)
        return bounds;
    bounds.valid = true;
    for (int k = 0; k < 3; ++k) {
        bounds.min[k] = lo[k];
        bounds.max[k] = hi[k];
    }
    return bounds;
}

std::shared_ptr<const std::vector<glm::dvec3>> readModelSoup(const QByteArray &bytes, const QString &extension,
                                                             const QString &partKey)
{
    Assimp::Importer importer;
    const aiScene *scene = modelReaderRead(importer, bytes, extension.toLower());
    if (!scene)
        return nullptr;
    const QString wanted = partKey.isEmpty() ? QString() : modelReaderSanitised(QFileInfo(partKey).completeBaseName());
    auto soup = std::make_shared<std::vector<glm::dvec3>>();
    modelReaderWalk(scene, scene->mRootNode, aiMatrix4x4(), [&](const aiMesh *mesh, const aiMatrix4x4 &world) {
        if (!(mesh->mPrimitiveTypes & aiPrimitiveType_TRIANGLE))
            return;
        if (!wanted.isEmpty() && modelReaderSanitised(QString::fromUtf8(mesh->mName.C_Str())) != wanted)
            return;
        for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
            const aiFace &face = mesh->mFaces[f];
            if (face.mNumIndices != 3)
                continue;
            bool ok = true;
            glm::dvec3 corners[3];
            for (int k = 0; k < 3; ++k) {
                if (face.mIndices[k] >= mesh->mNumVertices) {
                    ok = false;
                    break;
                }
                const aiVector3D p = world * mesh->mVertices[face.mIndices[k]];
                if (!modelReaderFinite(p)) {
                    ok = false;
                    break;
                }
                corners[k] = glm::dvec3(p.x, p.y, p.z);
            }
            if (ok)
                soup->insert(soup->end(), std::begin(corners), std::end(corners));
        }
    }, 0);
    if (soup->empty())
        return nullptr;
    return soup;
}

} // namespace Vorn
