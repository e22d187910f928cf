// Invariants checked here:
// - Each organisation kind goes to its own list by type name, in add order, with
//   duplicates kept; other type names are never listed; removal takes out the
//   first occurrence and ignores unlisted pointers.
// - Listing a design layer sets its "StackOrder" to its position through the
//   recording setter (undoable; nothing recorded or modified when already equal);
//   removal leaves the other layers' numbers alone.
// - assetsChanged fires once per asset add and per asset removal, listed or not;
//   the other lists touch no attribute and emit nothing.

#include "scene/data/Asset.h"
#include "scene/data/Connection.h"
#include "scene/data/Department.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/Document.h"
#include "scene/data/ObjectType.h"
#include "scene/data/PaperProperties.h"
#include "scene/data/ProceduralActor.h"
#include "scene/data/Scene.h"
#include "scene/data/SceneObject2D.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace Vorn {
namespace {

template <typename T>
T *sceneListsAdd(Document &doc)
{
    return static_cast<T *>(doc.addObject(std::make_unique<T>()));
}

DesignLayer *sceneListsLayer(Document &doc, qint32 stackOrder)
{
    auto owned = std::make_unique<DesignLayer>();
    owned->stackOrderAttribute().set(stackOrder); // silent: in no document yet
    return static_cast<DesignLayer *>(doc.addObject(std::move(owned)));
}

TEST(SceneListsTest, EntriesGoToTheListOfTheirTypeName)
{
    Document doc;
    Scene scene;
    struct Case
    {
        const char *kind;
        DocumentObject *object;
        const Scene::EntryList &list;
    };
    const Case cases[] = {
        {"DesignLayer", sceneListsAdd<DesignLayer>(doc), scene.designLayers()},
        {"ProceduralActor", sceneListsAdd<ProceduralActor>(doc), scene.proceduralActors()},
        {"Asset", sceneListsAdd<Asset>(doc), scene.assets()},
        {"ObjectType", sceneListsAdd<ObjectType>(doc), scene.objectTypes()},
        {"Department", sceneListsAdd<Department>(doc), scene.departments()},
        {"Connection", sceneListsAdd<Connection>(doc), scene.connections()},
    };
    DocumentObject *unlisted[] = {sceneListsAdd<SceneObject2D>(doc), sceneListsAdd<PaperProperties>(doc), nullptr};

    for (const Case &c : cases)
        scene.addEntryFor(c.object);
    for (DocumentObject *object : unlisted)
        scene.addEntryFor(object);

    const Scene::EntryList *lists[] = {&scene.designLayers(), &scene.proceduralActors(), &scene.assets(),
                                       &scene.objectTypes(),  &scene.departments(),      &scene.connections()};
    for (const Case &c : cases) {
        EXPECT_EQ(c.list, Scene::EntryList{c.object}) << c.kind;
        for (const Scene::EntryList *list : lists) {
            if (list != &c.list) {
                EXPECT_FALSE(list->contains(c.object)) << c.kind;
            }
        }
    }

    for (const Case &c : cases)
        scene.removeEntryFor(c.object);
    for (const Scene::EntryList *list : lists)
        EXPECT_TRUE(list->isEmpty());
}

TEST(SceneListsTest, ListsKeepDuplicatesAndRemoveTheFirstOccurrence)
{
    Document doc;
    Scene scene;
    auto *first = sceneListsAdd<Department>(doc);
    auto *second = sceneListsAdd<Department>(doc);
    scene.addDepartmentEntry(first);
    scene.addDepartmentEntry(second);
    scene.addDepartmentEntry(first);
    EXPECT_EQ(scene.departments(), (Scene::EntryList{first, second, first}));

    scene.removeDepartmentEntry(first);
    EXPECT_EQ(scene.departments(), (Scene::EntryList{second, first}));
    scene.removeDepartmentEntry(sceneListsAdd<Department>(doc)); // not listed
    EXPECT_EQ(scene.departments(), (Scene::EntryList{second, first}));
}

TEST(SceneListsTest, LayersAreNumberedByListPositionAndRemovalLeavesAGap)
{
    Document doc;
    Scene scene;
    DesignLayer *layers[] = {sceneListsLayer(doc, 7), sceneListsLayer(doc, 7), sceneListsLayer(doc, 7)};
    for (DesignLayer *layer : layers)
        scene.addDesignLayerEntry(layer);
    EXPECT_EQ(layers[0]->stackOrder(), 0);
    EXPECT_EQ(layers[1]->stackOrder(), 1);
    EXPECT_EQ(layers[2]->stackOrder(), 2);

    scene.removeDesignLayerEntry(layers[1]);
    DesignLayer *fourth = sceneListsLayer(doc, 7);
    scene.addDesignLayerEntry(fourth);
    EXPECT_EQ(fourth->stackOrder(), 2);
    EXPECT_EQ(layers[2]->stackOrder(), 2);
    EXPECT_EQ(layers[1]->stackOrder(), 1);
    EXPECT_EQ(scene.designLayers(), (Scene::EntryList{layers[0], layers[2], fourth}));
}

TEST(SceneListsTest, RenumberingALayerIsRecordedAndUndone)
{
    Document doc;
    Scene scene;
    DesignLayer *layer = sceneListsLayer(doc, 4);
    doc.setModified(false);

    doc.openTransaction(QStringLiteral("Load"));
    scene.addDesignLayerEntry(layer);
    doc.commitTransaction();
    EXPECT_EQ(layer->stackOrder(), 0);
    EXPECT_TRUE(doc.isModified());

    doc.undo();
    EXPECT_EQ(layer->stackOrder(), 4);
}

TEST(SceneListsTest, ALayerAlreadyInPlaceRecordsNothing)
{
    Document doc;
    Scene scene;
    DesignLayer *layer = sceneListsLayer(doc, 0);
    doc.setModified(false);
    int changes = 0;
    QObject::connect(layer, &DocumentObject::objectChanged, [&changes] { ++changes; });

    doc.openTransaction(QStringLiteral("Load"));
    scene.addDesignLayerEntry(layer);
    EXPECT_TRUE(doc.openTransactionRecord()->isEmpty());
    doc.abortTransaction();
    EXPECT_FALSE(doc.isModified());
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(scene.designLayers(), Scene::EntryList{layer});
}

TEST(SceneListsTest, AssetEntriesAnnounceEveryAddAndRemoval)
{
    Document doc;
    Scene scene;
    int announced = 0;
    QObject::connect(&scene, &Scene::assetsChanged, [&announced] { ++announced; });
    auto *asset = sceneListsAdd<Asset>(doc);
    auto *stranger = sceneListsAdd<Asset>(doc);

    scene.addAssetEntry(asset);
    EXPECT_EQ(announced, 1);
    scene.removeAssetEntry(stranger);
    EXPECT_EQ(announced, 2);
    EXPECT_EQ(scene.assets(), Scene::EntryList{asset});
    scene.removeAssetEntry(asset);
    EXPECT_EQ(announced, 3);
    EXPECT_TRUE(scene.assets().isEmpty());
}

TEST(SceneListsTest, OtherListsTouchNoAttributeAndEmitNothing)
{
    Document doc;
    Scene scene;
    int announced = 0;
    QObject::connect(&scene, &Scene::assetsChanged, [&announced] { ++announced; });
    // Departments and object types carry a "StackOrder" too; only layers are renumbered.
    auto department = std::make_unique<Department>();
    department->stackOrderAttribute().set(5);
    auto *dept = static_cast<Department *>(doc.addObject(std::move(department)));
    auto type = std::make_unique<ObjectType>();
    type->stackOrderAttribute().set(6);
    auto *cls = static_cast<ObjectType *>(doc.addObject(std::move(type)));
    auto *connection = sceneListsAdd<Connection>(doc);
    auto *procedural = sceneListsAdd<ProceduralActor>(doc);
    doc.setModified(false);

    doc.openTransaction(QStringLiteral("List"));
    scene.addDepartmentEntry(dept);
    scene.addObjectTypeEntry(cls);
    scene.addConnectionEntry(connection);
    scene.addProceduralActorEntry(procedural);
    EXPECT_TRUE(doc.openTransactionRecord()->isEmpty());
    doc.abortTransaction();

    EXPECT_FALSE(doc.isModified());
    EXPECT_EQ(dept->stackOrderAttribute().get(), 5);
    EXPECT_EQ(cls->stackOrderAttribute().get(), 6);
    EXPECT_EQ(announced, 0);
}

} // namespace
} // namespace Vorn
