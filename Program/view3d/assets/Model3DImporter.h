#pragma once

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QString>

namespace Vorn {

class Document;
class DocumentAssetStore;
class SceneObject;

// Model3DImporter: how a stored 3D model becomes a raw asset of the document
// and a placed object. Used by the model import and by library imports.
namespace Model3DImporter {

// isGltfExtension: exactly "glb" or "gltf" (callers pass lower case).
[[nodiscard]] bool isGltfExtension(const QString &extension);

// storeModel: a new raw asset holding the bytes, its MIME type chosen by the
// extension; empty id for a null store or empty bytes. An empty display name
// becomes "3D Model".
[[nodiscard]] QString storeModel(DocumentAssetStore *store, const QByteArray &bytes, const QString &extension,
                                 const QString &displayName);

// storedModelExtension: "glb" or "gltf" when the store holds a glTF model
// under the id, otherwise empty (other stored models are not placed by drops).
[[nodiscard]] QString storedModelExtension(const DocumentAssetStore *store, const QString &assetId);

// UnitGuess: metres per model unit and how that was found ("FBX header",
// "assumed for FBX", "glTF spec", "estimated from model size" or "assumed for
// <EXT>").
struct UnitGuess
{
    double scale = 1.0;
    QString source;
};

// detectUnitScale: the length unit a model file was most likely written in,
// from an FBX header's unit factor, a GLB's size, or the habit of its format.
// Any thread may call it.
[[nodiscard]] UnitGuess detectUnitScale(const QByteArray &bytes, const QString &extension);

// PlaceResult: the outcome of placing a stored model; `object` is the top
// object created (the mesh object, or the group of its parts), `objects`
// everything created, top first.
struct PlaceResult
{
    bool ok = false;
    QString error;
    QString assetId;
    SceneObject *object = nullptr;
    QList<SceneObject *> objects;
};

// missingTarget: fills result.error with "No document" or "No asset store"
// when one is missing, in that order, and says whether it did.
[[nodiscard]] bool missingTarget(const Document *document, const DocumentAssetStore *store, PlaceResult &result);

// placeStoredModel: places the stored model at the position (scene units) in
// one "Import 3D Model" step: one mesh object, or a group of one mesh object
// per converted mesh file, centred on the position from the model's bounds
// (model metres with y up become scene units with z up).
[[nodiscard]] PlaceResult placeStoredModel(Document *document, DocumentAssetStore *store, const QString &assetId,
                                           const QString &extension, const QPointF &position,
                                           const QString &displayName, double unitScale);

} // namespace Model3DImporter

} // namespace Vorn
