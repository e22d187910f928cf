#include "library/LibraryModelServices.h"

#include "scene/data/Asset.h"
#include "scene/data/Document.h"
#include "store/DocumentAssetStore.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace Vorn {

LibraryModelServices &libraryModelServices()
{
    static LibraryModelServices services;
    return services;
}

QString storeLibraryModel(DocumentAssetStore *store, const QByteArray &bytes, const QString &extension,
                          const QString &name)
{
    if (!store || bytes.isEmpty())
        return QString();
    const LibraryModelServices &services = libraryModelServices();
    const QString displayName = name.isEmpty() ? QStringLiteral("3D Model") : name;
    if (services.storeModel)
        return services.storeModel(store, bytes, extension, displayName);
    const QString ext = extension.toLower();
    QString mime = QStringLiteral("application/octet-stream");
    if (ext == QLatin1String("glb"))
        mime = QStringLiteral("model/gltf-binary");
    else if (ext == QLatin1String("gltf"))
        mime = QStringLiteral("model/gltf+json");
    else if (ext == QLatin1String("obj"))
        mime = QStringLiteral("model/obj");
    else if (ext == QLatin1String("stl"))
        mime = QStringLiteral("model/stl");
    return store->storeRawAsset(bytes, mime, displayName);
}

Asset *findDocumentGdtfAsset(Document *document, const QString &key)
{
    if (!document || key.isEmpty())
        return nullptr;
    for (const auto &owned : document->objects()) {
        auto *asset = qobject_cast<Asset *>(owned.get());
        if (!asset || asset->gdtfArchiveIdAttribute().get().isEmpty())
            continue;
        if (asset->gdtfArchiveIdAttribute().get() == key)
            return asset;
        const QJsonObject origin = QJsonDocument::fromJson(asset->originRefAttribute().get().toUtf8()).object();
        if (origin.value(QStringLiteral("itemId")).toString() == key)
            return asset;
    }
    return nullptr;
}

} // namespace Vorn
