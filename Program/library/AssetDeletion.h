#pragma once

#include "scene/data/UniqueId.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace Vorn {
class Asset;
class Document;
class DocumentAssetStore;
class SceneGroup;
class SceneObject;
}

// Taking asset definitions and raw 3D mesh assets out of a document together
// with what refers to them, each as one named undo step. Conventions as the
// asset edits: arguments in, result out, no dialogs, GUI thread only; missing
// arguments give an empty result without a transaction.
namespace Vorn::Ops {

// What happens to an asset's placed instances when it is deleted.
enum class DeleteAssetChoice : int {
    DeleteInstances = 0,  // the definition and every placed instance go
    ConvertToGroups = 1,  // each actor becomes a group of copies; other instances go
    ReplaceInstances = 2, // instances and tags follow a replacement asset
};

// "Delete Asset": the groups made for the convert-to-groups choice.
QList<SceneGroup *> deleteAsset(Document *document, Asset *asset, DeleteAssetChoice choice, Asset *replacement);
// "Purge Unused Assets": removes the listed assets and their direct children
// (whether they are unused is the caller's judgment).
void purgeUnusedAssets(Document *document, const QList<Asset *> &assets);
// "Delete 3D Mesh Asset": removes the mesh objects that use the meshes, notes
// the mesh keys in GDTF fixtures' "GdtfDeletedMeshes" and sets the raw assets
// aside in the store (outside the undo step; the document source brings them
// back when an undo returns their objects). The number of distinct outermost
// owners that lost a mesh object.
int deleteMeshAssets(Document *document, DocumentAssetStore *store, const QStringList &meshAssetIds);
int deleteMeshAsset(Document *document, DocumentAssetStore *store, const QString &meshAssetId);
// How many distinct outermost owners use the mesh (reads only).
int meshOwnerCount(Document *document, const QString &meshAssetId);

// The outermost group around the object (following "ParentGroup" while it
// names a group), the object itself when it is in none.
SceneObject *outermostOwner(SceneObject *object);

// The object's subtree, children before parents.
void collectSubtreeIds(SceneObject *object, QList<UniqueId> &ids);
// The asset's direct children, then the asset.
void collectAssetIds(Asset *asset, QList<UniqueId> &ids);

} // namespace Vorn::Ops
