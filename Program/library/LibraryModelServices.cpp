#include "library/LibraryModelServices.h"

#include "store/DocumentAssetStore.h"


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

} // namespace Vorn
