// Deleting assets with a choice for their instances, purging, and removing raw
// 3D mesh assets: each one undo step that undo reverses exactly (objects,
// links and bookkeeping come back, set-aside meshes return to the store
// through the document source), nothing happens for missing arguments, and a
// mesh counts once per outermost owner.

#include "LibraryTestSupport.h"
#include "library/AssetDeletion.h"
#include "library/AssetOperations.h"
#include "library/DocumentSource.h"
#include "scene/data/Actor.h"
#include "scene/data/AssetInstance.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/SceneObject3D.h"
#include "store/DocumentAssetStore.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace VornLibraryTest;
namespace Ops = Vorn::Ops;

namespace {

class AssetDeletionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setUpLibraryTest();
        chair = addAsset(document, QStringLiteral("Chair"), 2);
        stool = addAsset(document, QStringLiteral("Stool"), 1);
        layer = document.addDesignLayer(QStringLiteral("Seating"));
        document.openTransaction(QStringLiteral("Place"));
        actor = document.createObject<Vorn::Actor>();
        actor->assetDefLink().set(chair);
        actor->locationAttribute().set(500, 600, 0);
        actor->rotationAttribute().set(0, 0, 0.5);
        actor->designLayerLink().set(layer);
        group = document.createObject<Vorn::SceneGroup>();
        instance = document.createObject<Vorn::AssetInstance>();
        instance->symbolAssetLink().set(chair);
        instance->parentGroupLink().set(group);
        group->childrenLinks().append(instance);
        document.commitTransaction();
        baseline = document.objects().size();
    }

    bool alive(Vorn::DocumentObject *object) const { return document.findObject(object->id()) == object; }

    Vorn::Document document;
    Vorn::Asset *chair = nullptr;
    Vorn::Asset *stool = nullptr;
    Vorn::DesignLayer *layer = nullptr;
    Vorn::Actor *actor = nullptr;
    Vorn::SceneGroup *group = nullptr;
    Vorn::AssetInstance *instance = nullptr;
    size_t baseline = 0;
};

TEST_F(AssetDeletionTest, MissingArgumentsChangeNothing)
{
    const QStringList steps = document.undoTexts();
    EXPECT_TRUE(Ops::deleteAsset(&document, chair, Ops::DeleteAssetChoice::ReplaceInstances, nullptr).isEmpty());
    EXPECT_TRUE(Ops::deleteAsset(&document, chair, Ops::DeleteAssetChoice::ReplaceInstances, chair).isEmpty());
    EXPECT_TRUE(Ops::deleteAsset(nullptr, chair, Ops::DeleteAssetChoice::DeleteInstances, nullptr).isEmpty());
    Ops::purgeUnusedAssets(&document, {});
    EXPECT_EQ(Ops::deleteMeshAssets(&document, nullptr, {}), 0);
    EXPECT_EQ(document.undoTexts(), steps);
    EXPECT_EQ(document.objects().size(), baseline);
}

TEST_F(AssetDeletionTest, DeleteInstancesRemovesOwnersAndUndoBringsEverythingBack)
{
    const Vorn::UniqueId actorId = actor->id(), chairId = chair->id(), instanceId = instance->id();
    Ops::deleteAsset(&document, chair, Ops::DeleteAssetChoice::DeleteInstances, nullptr);
    EXPECT_EQ(document.undoText(), "Delete Asset");
    // The definition, its two children, the actor, and the group around the instance.
    EXPECT_EQ(document.objects().size(), baseline - 6);
    document.undo();
    EXPECT_EQ(document.objects().size(), baseline);
    auto *restoredActor = qobject_cast<Vorn::Actor *>(document.findObject(actorId));
    ASSERT_TRUE(restoredActor);
    auto *restoredChair = qobject_cast<Vorn::Asset *>(document.findObject(chairId));
    ASSERT_TRUE(restoredChair);
    EXPECT_EQ(restoredActor->assetDefLink().target(), restoredChair);
    EXPECT_EQ(restoredChair->childObjectsAttribute().size(), 2);
    auto *restoredInstance = qobject_cast<Vorn::AssetInstance *>(document.findObject(instanceId));
    ASSERT_TRUE(restoredInstance);
    EXPECT_EQ(restoredInstance->symbolAssetLink().target(), restoredChair);
    document.redo();
    EXPECT_EQ(document.objects().size(), baseline - 6);
}

TEST_F(AssetDeletionTest, ConvertToGroupsKeepsThePlacementAndTheLayer)
{
    const Vorn::UniqueId actorId = actor->id(), instanceId = instance->id();
    const QList<Vorn::SceneGroup *> groups =
        Ops::deleteAsset(&document, chair, Ops::DeleteAssetChoice::ConvertToGroups, nullptr);
    ASSERT_EQ(groups.size(), 1);
    Vorn::SceneGroup *made = groups[0];
    EXPECT_EQ(made->locationAttribute().get(), glm::dvec3(500, 600, 0));
    EXPECT_EQ(made->rotationAttribute().get(), glm::dvec3(0, 0, 0.5));
    EXPECT_EQ(made->designLayerLink().target(), layer);
    ASSERT_EQ(made->childrenLinks().size(), 2);
    for (Vorn::DocumentObject *child : made->childrenLinks().targets()) {
        auto *copy = qobject_cast<Vorn::SceneObject *>(child);
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->parentAssetLink().target(), nullptr);
        EXPECT_EQ(copy->parentGroupLink().target(), made);
        EXPECT_EQ(copy->designLayerLink().target(), layer);
    }
    EXPECT_EQ(document.findObject(actorId), nullptr);
    EXPECT_EQ(document.findObject(instanceId), nullptr);
    const Vorn::UniqueId madeId = made->id();
    document.undo();
    EXPECT_EQ(document.findObject(madeId), nullptr);
    EXPECT_EQ(document.objects().size(), baseline);
}

TEST_F(AssetDeletionTest, ReplaceInstancesRepointsThem)
{
    const Vorn::UniqueId chairId = chair->id();
    Ops::deleteAsset(&document, chair, Ops::DeleteAssetChoice::ReplaceInstances, stool);
    EXPECT_EQ(actor->assetDefLink().target(), stool);
    EXPECT_EQ(instance->symbolAssetLink().target(), stool);
    EXPECT_EQ(document.findObject(chairId), nullptr);
    document.undo();
    ASSERT_TRUE(document.findObject(chairId));
    EXPECT_EQ(actor->assetDefLink().target(), document.findObject(chairId));
}

TEST_F(AssetDeletionTest, PurgeRemovesTheAssetsAndTheirChildren)
{
    Ops::purgeUnusedAssets(&document, {stool, nullptr});
    EXPECT_EQ(document.undoText(), "Purge Unused Assets");
    EXPECT_EQ(document.objects().size(), baseline - 2);
    document.undo();
    EXPECT_EQ(document.objects().size(), baseline);
}

TEST_F(AssetDeletionTest, MeshRemovalCountsOwnersNotesFixtureKeysAndComesBackOnUndo)
{
    Vorn::DocumentAssetStore store;
    const QString mesh = store.storeRawAsset(QByteArray("glTF-mesh"), QStringLiteral("model/gltf-binary"), "Body");
    const QString unused = store.storeRawAsset(QByteArray("glTF-other"), QStringLiteral("model/gltf-binary"), "Lens");
    Vorn::DocumentSource source;
    source.setDocument(&document);
    source.setAssetStore(&store);

    document.openTransaction(QStringLiteral("Fixture"));
    auto *fixture = document.createObject<Vorn::SceneGroup>();
    QList<Vorn::SceneObject3D *> parts;
    for (int i = 0; i < 3; ++i) {
        auto *part = document.createObject<Vorn::SceneObject3D>();
        part->meshAssetIdAttribute().set(i < 2 ? mesh : QString());
        part->parentGroupLink().set(fixture);
        fixture->childrenLinks().append(part);
        parts.append(part);
    }
    auto *lone = document.createObject<Vorn::SceneObject3D>();
    lone->meshAssetIdAttribute().set(mesh);
    auto *gdtf = document.createObject<Vorn::Asset>();
    gdtf->gdtfMeshMapAttribute().set(QStringLiteral("{\"body\":\"%1\",\"lens\":\"%2\",\"n\":3}").arg(mesh, unused));
    gdtf->gdtfDeletedMeshesAttribute().set(QStringLiteral("[\"body\"]"));
    document.commitTransaction();

    EXPECT_EQ(Ops::meshOwnerCount(&document, mesh), 2);
    EXPECT_EQ(source.useCount(mesh), 2);
    EXPECT_TRUE(source.hasMeshUses(mesh));

    // The key already noted is not noted twice and the text is not rewritten.
    const Vorn::UniqueId firstPart = parts[0]->id();
    EXPECT_EQ(Ops::deleteMeshAsset(&document, &store, mesh), 2);
    EXPECT_EQ(document.undoText(), "Delete 3D Mesh Asset");
    EXPECT_EQ(gdtf->gdtfDeletedMeshesAttribute().get(), "[\"body\"]");
    EXPECT_TRUE(alive(fixture));
    EXPECT_TRUE(alive(parts[2]));
    EXPECT_EQ(document.findObject(firstPart), nullptr);
    EXPECT_FALSE(store.hasBlob(mesh));
    EXPECT_TRUE(store.hasAssetEntry(mesh));

    document.undo();
    EXPECT_TRUE(store.hasBlob(mesh)) << "the undo brought the mesh objects back, so their asset returns";
    EXPECT_EQ(Ops::meshOwnerCount(&document, mesh), 2);

    // An unused mesh: no objects, yet set aside; its fixture key is noted.
    EXPECT_EQ(Ops::deleteMeshAsset(&document, &store, unused), 0);
    EXPECT_EQ(gdtf->gdtfDeletedMeshesAttribute().get(), "[\"body\",\"lens\"]");
    EXPECT_TRUE(store.hasAssetEntry(unused));
}

} // namespace
