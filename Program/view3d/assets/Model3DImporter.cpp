#include "view3d/assets/Model3DImporter.h"

#include "scene/data/Document.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/SceneObject3D.h"
#include "store/DocumentAssetStore.h"
#include "store/ImageAsset.h"
#include "view3d/assets/BalsamCache.h"
#include "view3d/assets/ModelBounds.h"

#include <QFileInfo>

namespace Vorn::Model3DImporter {

namespace {

QByteArray model3DImporterBytes(const DocumentAssetStore *store, const QString &assetId)
{
    const auto image = std::dynamic_pointer_cast<ImageAsset>(store->asset(assetId));
    return image ? image->data() : QByteArray();
}

glm::dvec3 model3DImporterPlan(const QVector3D &p, double factor)
{
    return glm::dvec3(double(p.x()), double(p.z()), double(p.y())) * factor;
}

SceneObject3D *model3DImporterMesh(Document *document, const QString &assetId, const QString &format,
                                   const QString &partKey)
{
    auto *mesh = document->createObject<SceneObject3D>();
    mesh->meshAssetIdAttribute().set(assetId);
    mesh->meshFormatAttribute().set(format);
    if (!partKey.isEmpty())
        mesh->meshPartKeyAttribute().set(partKey);
    return mesh;
}

} // namespace

bool isGltfExtension(const QString &extension)
{
    return extension == QLatin1String("glb") || extension == QLatin1String("gltf");
}

QString storeModel(DocumentAssetStore *store, const QByteArray &bytes, const QString &extension,
                   const QString &displayName)
{
    if (!store || bytes.isEmpty())
        return {};
    const QString ext = extension.toLower();
    const QString mime = ext == QLatin1String("glb") ? QStringLiteral("model/gltf-binary")
        : ext == QLatin1String("gltf")               ? QStringLiteral("model/gltf+json")
        : ext == QLatin1String("obj")                ? QStringLiteral("model/obj")
        : ext == QLatin1String("stl")                ? QStringLiteral("model/stl")
                                                     : QStringLiteral("application/octet-stream");
    return store->storeRawAsset(bytes, mime, displayName.isEmpty() ? QStringLiteral("3D Model") : displayName);
}

bool missingTarget(const Document *document, const DocumentAssetStore *store, PlaceResult &result)
{
    if (!document)
        result.error = QStringLiteral("No document");
    else if (!store)
        result.error = QStringLiteral("No asset store");
    return !document || !store;
}

PlaceResult placeStoredModel(Document *document, DocumentAssetStore *store, const QString &assetId,
                             const QString &extension, const QPointF &position, const QString &displayName,
                             double unitScale)
{
    PlaceResult result;
    if (missingTarget(document, store, result))
        return result;
    if (assetId.isEmpty()) {
        result.error = QStringLiteral("No model asset");
        return result;
    }
    const QString format = extension.isEmpty() ? QStringLiteral("glb") : extension.toLower();
    const QByteArray bytes = model3DImporterBytes(store, assetId);
    BalsamCache *converted = BalsamCache::instance();
    QStringList meshFiles;
    if (converted->requestSync(assetId, format, [bytes] { return bytes; }) == BalsamCache::Ready)
        meshFiles = converted->meshFiles(assetId);
    const ModelBounds bounds = modelFileBounds(bytes, format);

    document->openTransaction(QStringLiteral("Import 3D Model"));
    SceneObject *top = nullptr;
    if (meshFiles.size() < 2) {
        auto *mesh = model3DImporterMesh(document, assetId, format, QString());
        if (bounds.valid) {
            mesh->meshLocalMinAttribute().set(model3DImporterPlan(bounds.min, 10000.0));
            mesh->meshLocalMaxAttribute().set(model3DImporterPlan(bounds.max, 10000.0));
        }
        if (!displayName.isEmpty())
            mesh->labelAttribute().set(displayName);
        top = mesh;
        result.objects.append(mesh);
    } else {
        auto *group = document->createObject<SceneGroup>();
        group->labelAttribute().set(displayName.isEmpty() ? QStringLiteral("3D Model") : displayName);
        top = group;
        result.objects.append(group);
        for (const QString &file : std::as_const(meshFiles)) {
            auto *mesh = model3DImporterMesh(document, assetId, format, file);
            QString label = QFileInfo(file).completeBaseName();
            if (label.endsWith(QLatin1String("_mesh")))
                label.chop(5);
            mesh->labelAttribute().set(label);
            group->appendChild(mesh);
            result.objects.append(mesh);
        }
    }
    const bool scaled = unitScale > 0.0 && unitScale != 1.0;
    if (bounds.valid) {
        const double factor = unitScale > 0.0 ? 10000.0 * unitScale : 10000.0;
        const glm::dvec3 centre = model3DImporterPlan((bounds.min + bounds.max) * 0.5f, factor);
        top->locationAttribute().set(glm::dvec3(position.x(), position.y(), 0.0) - centre);
    } else {
        top->locationAttribute().set(glm::dvec3(position.x(), position.y(), 0.0));
    }
    if (scaled)
        top->scaleAttribute().set(unitScale, unitScale, unitScale);
    document->commitTransaction();

    result.ok = true;
    result.assetId = assetId;
    result.object = top;
    return result;
}

} // namespace Vorn::Model3DImporter
