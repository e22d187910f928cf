#include "view3d/assets/ModelToGlb.h"

#include "view3d/assets/ModelImporterCheck.h"
#include "view3d/assets/ModelToGlbWorker.h"

#include "store/DocumentAssetStore.h"

namespace Vorn {

ModelToGlbConversion tryConvertModelToGlb(const QByteArray &bytes, const QString &extension, double unitScale)
{
    if (bytes.isEmpty())
        return {};
    // What the importer would trust unchecked is checked first: a refusal
    // here costs no process.
    if (QString why; !checkModelBeforeImporter(bytes, extension, &why)) {
        qWarning("Model conversion: %s; the model is not converted", qPrintable(why));
        return {};
    }
    const bool scaleApplies = unitScale > 0.0 && unitScale != 1.0;
    ModelToGlbConversion conversion = runModelToGlbWorker(findModelToGlbWorker(), bytes, extension,
                                                          scaleApplies ? unitScale : 1.0, kModelToGlbWorkerTimeoutMs);
    if (!conversion.error.isEmpty())
        qWarning("Model conversion (%s): %s", qPrintable(extension), qPrintable(conversion.error));
    return conversion;
}

QByteArray convertModelToGlb(const QByteArray &bytes, const QString &extension, double unitScale)
{
    return tryConvertModelToGlb(bytes, extension, unitScale).glb;
}

Model3DImporter::PlaceResult importModelBlob(Document *document, DocumentAssetStore *store, const QByteArray &bytes,
                                             const QString &extension, const QPointF &position,
                                             const QString &displayName, double unitScale)
{
    Model3DImporter::PlaceResult result;
    if (Model3DImporter::missingTarget(document, store, result))
        return result;
    if (bytes.isEmpty()) {
        result.error = QStringLiteral("Empty model data");
        return result;
    }
    QString ext = extension.isEmpty() ? QStringLiteral("glb") : extension.toLower();
    const bool scaleApplies = unitScale > 0.0 && unitScale != 1.0;
    QByteArray data = bytes;
    double placementScale = 1.0;
    if (!(Model3DImporter::isGltfExtension(ext) && !scaleApplies)) {
        const ModelToGlbConversion converted = tryConvertModelToGlb(bytes, ext, scaleApplies ? unitScale : 1.0);
        // A model that crashed the converter is not stored as it is either:
        // every later reader of it would go through the same library.
        if (!converted.error.isEmpty()) {
            result.error = converted.error;
            return result;
        }
        if (!converted.glb.isEmpty()) {
            data = converted.glb;
            ext = QStringLiteral("glb");
        } else if (scaleApplies) {
            placementScale = unitScale;
        }
    }
    const QString name = displayName.isEmpty() ? QStringLiteral("3D Model") : displayName;
    const QString assetId = Model3DImporter::storeModel(store, data, ext, name);
    if (assetId.isEmpty()) {
        result.error = store->lastError().isEmpty() ? QStringLiteral("Model import failed") : store->lastError();
        return result;
    }
    return Model3DImporter::placeStoredModel(document, store, assetId, ext, position, displayName, placementScale);
}

} // namespace Vorn
