#include "devtools/selftests/GdtfMeshDeleteTest.h"

#include "io/gdtf/fixture/GdtfArchiveLoader.h"
#include "io/gdtf/fixture/GdtfFixtureDevice.h"
#include "scene/data/Document.h"
#include "scene/data/LightingDevice.h"
#include "scene/data/SceneObject3D.h"
#include "store/DocumentStore.h"

#include <QSet>
#include <QTextStream>

#include <functional>

namespace Vorn {

namespace {

// A device's subtree: every object id, and the ids of its mesh parts that
// name a blob the store holds.
struct GdtfMeshDeleteTree
{
    QList<UniqueId> all;
    QList<UniqueId> meshParts;
};

GdtfMeshDeleteTree gdtfMeshDeleteTree(SceneObject *root, const DocumentAssetStore &assets)
{
    GdtfMeshDeleteTree tree;
    const std::function<void(SceneObject *, int)> visit = [&](SceneObject *node, int depth) {
        if (!node || depth > 64)
            return;
        tree.all.append(node->id());
        if (auto *mesh = qobject_cast<SceneObject3D *>(node)) {
            const QString blob = mesh->meshAssetIdAttribute().get();
            if (!blob.isEmpty() && assets.hasBlob(blob))
                tree.meshParts.append(node->id());
        }
        if (auto *group = qobject_cast<SceneGroup *>(node)) {
            for (DocumentObject *child : group->childrenLinks().targets())
                visit(qobject_cast<SceneObject *>(child), depth + 1);
        }
    };
    visit(root, 0);
    return tree;
}

// The mesh parts of the list that exist in the document and name a held blob.
int gdtfMeshDeleteBacked(Document *document, const QList<UniqueId> &parts, const DocumentAssetStore &assets)
{
    int backed = 0;
    for (const UniqueId &id : parts) {
        auto *mesh = qobject_cast<SceneObject3D *>(document->findObject(id));
        if (mesh && assets.hasBlob(mesh->meshAssetIdAttribute().get()))
            ++backed;
    }
    return backed;
}

} // namespace

bool runGdtfMeshDeleteTest(Document *document, DocumentStore *store, const GdtfImporter::GdtfFixture &fixture,
                           QTextStream &out)
{
    const DocumentAssetStore &assets = store->assetStore();
    LightingDevice *device = nullptr;
    for (const auto &object : document->objects()) {
        if (auto *candidate = qobject_cast<LightingDevice *>(object.get()))
            device = candidate;
    }
    if (!device || gdtfMeshDeleteTree(device, assets).meshParts.isEmpty()) {
        out << "SKIP: no SceneObject3D mesh part references a store blob (fixture may be primitive-only)\n";
        return true;
    }
    bool ok = true;
    for (int round = 1; round <= 3; ++round) {
        if (round == 3) {
            // A second placement of the same fixture, its meshes in the same store.
            document->openTransaction(QStringLiteral("Place Fixture"));
            const FixtureBuild again = buildFixtureInDocument(document, fixture, QPointF(20000, 0),
                                                              &store->assetStore(), true, nullptr, nullptr, -1);
            document->commitTransaction();
            if (!again.device) {
                out << "MESH-DELETE (round 3)  no second placement\n";
                ok = false;
                break;
            }
            device = again.device;
        }
        const GdtfMeshDeleteTree tree = gdtfMeshDeleteTree(device, assets);
        const qsizetype blobsBefore = assets.assetIds().size();
        document->openTransaction(QStringLiteral("Delete"));
        document->removeObjects(tree.all);
        document->commitTransaction();
        const int leftAfterDelete = gdtfMeshDeleteBacked(document, tree.meshParts, assets);
        const qsizetype blobsAfterDelete = assets.assetIds().size();
        document->undo();
        const int back = gdtfMeshDeleteBacked(document, tree.meshParts, assets);
        device = qobject_cast<LightingDevice *>(document->findObject(tree.all.first()));
        const bool roundOk = !tree.meshParts.isEmpty() && leftAfterDelete == 0 && blobsAfterDelete == blobsBefore
                             && back == tree.meshParts.size() && device;
        out << "MESH-DELETE (round " << round << ")  blobs=" << blobsBefore << "->" << blobsAfterDelete
            << "  meshParts=" << tree.meshParts.size() << "  deleted=" << (tree.meshParts.size() - leftAfterDelete)
            << "  undoRestored=" << back << "  " << (roundOk ? "ok" : "LOST") << "\n";
        ok = ok && roundOk;
        if (!device)
            break;
    }
    out << (ok ? "OK" : "FAIL: round-3 mesh-delete semantics incomplete") << "\n";
    return ok;
}

} // namespace Vorn
