#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <functional>

namespace Vorn {

class Asset;
class Document;
class DocumentAssetStore;
class DocumentObject;

// LibraryModelServices: what the library's imports and asset operations need
// from the 3D model side and the GDTF fixture side, which sit above or beside
// the library. Those areas install their functions at start-up; a missing
// function makes its road fall back as described, never fail hard.
struct LibraryModelServices
{
    // Converted files keyed by file path (the meshes of one mesh key).
    using MeshFiles = QHash<QString, QByteArray>;

    // A raw model asset was removed, set aside or replaced: drop converted
    // models, triangle soups and projected art made from it. Optional.
    std::function<void(const QString &assetId)> modelAssetChanged;

    // Stores model bytes as a raw 3D model asset of the store; the new id or
    // empty. Missing: the bytes are stored as they are (storeLibraryModel).
    std::function<QString(DocumentAssetStore *, const QByteArray &, const QString &extension, const QString &name)>
        storeModel;

    // GDTF: the document's "Lighting Device" library asset for a fixture
    // archive of the user library (made from the archive, registered under
    // the item id; `glbSources` are pre-converted models by model name).
    // Missing, or null: the item is imported from its geometry instead.
    std::function<Asset *(Document *, const QByteArray &archive, const QString &itemId, DocumentAssetStore *,
                          const MeshFiles &glbSources)>
        addFixtureToLibrary;
    // GDTF: builds the lighting device of a fixture asset at (x, y, 0) inside
    // the caller's step, with the item's converted meshes; null on failure.
    std::function<DocumentObject *(Document *, Asset *, double x, double y, DocumentAssetStore *,
                                   const QHash<QString, MeshFiles> &meshes)>
        placeFixture;

    // GDTF: the user-library rows may have changed (another store attached,
    // rows written by the catalog): drop fixtures parsed from them. Optional.
    std::function<void()> userLibraryRowsChanged;

    void notifyModelAssetChanged(const QString &assetId) const
    {
        if (modelAssetChanged)
            modelAssetChanged(assetId);
    }
    void notifyUserLibraryRowsChanged() const
    {
        if (userLibraryRowsChanged)
            userLibraryRowsChanged();
    }
};

LibraryModelServices &libraryModelServices();

// storeLibraryModel: stores the bytes as a raw asset with the MIME type of the
// extension ("glb" model/gltf-binary, "gltf" model/gltf+json, "obj"
// model/obj, "stl" model/stl, else application/octet-stream) and the name
// ("3D Model" when empty); empty for a null store or no bytes. Goes through
// the installed storeModel when there is one.
QString storeLibraryModel(DocumentAssetStore *store, const QByteArray &bytes, const QString &extension,
                          const QString &name);

} // namespace Vorn
