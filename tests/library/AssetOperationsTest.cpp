// The asset edits as undo steps: each edit is one named step that undo
// reverses exactly and that survives saving and reopening the project file;
// edits with nothing to do leave no step. Export collects assets in a project
// file; refresh rebuilds an asset from the user-library row or the library
// file it came from and refuses, leaving the asset as it was, when the source
// is gone.

#include "LibraryTestSupport.h"
#include "library/AssetFromSelection.h"
#include "library/AssetOperations.h"
#include "library/LibraryAssetJson.h"
#include "library/UserLibraryStore.h"
#include "scene/data/Actor.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/SceneObject3D.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace VornLibraryTest;
namespace Ops = Vorn::Ops;

namespace {

class AssetOperationsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setUpLibraryTest();
        ASSERT_TRUE(dir.isValid());
    }

    Vorn::Actor *addActor(Vorn::Asset *asset, double x)
    {
        document.openTransaction(QStringLiteral("Place"));
        auto *actor = document.createObject<Vorn::Actor>();
        actor->assetDefLink().set(asset);
        actor->locationAttribute().set(x, 0.0, 0.0);
        document.commitTransaction();
        return actor;
    }

    QTemporaryDir dir;
    Vorn::Document document;
};

TEST_F(AssetOperationsTest, EditsAreSingleUndoStepsThatSurviveTheProjectFile)
{
    Vorn::Asset *chair = addAsset(document, QStringLiteral("Chair"));
    Vorn::Asset *table = addAsset(document, QStringLiteral("Table"));
    Vorn::Actor *a = addActor(chair, 0);
    Vorn::Actor *b = addActor(chair, 100);
    const int steps = int(document.undoTexts().size());

    // Nothing to do: no step.
    EXPECT_FALSE(Ops::renameAsset(&document, chair, QStringLiteral("   ")));
    EXPECT_FALSE(Ops::setAssetObjectType(&document, chair, QString()));
    EXPECT_EQ(Ops::replaceSymbol(&document, {}, table), 0);
    EXPECT_EQ(int(document.undoTexts().size()), steps);

    EXPECT_TRUE(Ops::renameAsset(&document, chair, QStringLiteral("  Arm Chair ")));
    EXPECT_EQ(chair->name(), "Arm Chair");
    EXPECT_TRUE(Ops::setAssetObjectType(&document, chair, QStringLiteral("Furniture")));
    EXPECT_EQ(Ops::replaceSymbol(&document, {a, nullptr, b}, table), 2);
    EXPECT_EQ(Ops::replaceSymbol(&document, {a, b}, table), 0);
    EXPECT_EQ(document.undoText(), "Replace Symbol");
    EXPECT_EQ(int(document.undoTexts().size()), steps + 3);
    EXPECT_TRUE(Ops::actorsUsingAsset(&document, chair).isEmpty());
    EXPECT_EQ(Ops::actorsUsingAsset(&document, table).size(), 2);

    auto reopened = saveAndReopen(document, dir.filePath(QStringLiteral("edits.VORN")));
    ASSERT_TRUE(reopened);
    auto *chairAgain = qobject_cast<Vorn::Asset *>(reopened->findObject(chair->id()));
    ASSERT_TRUE(chairAgain);
    EXPECT_EQ(chairAgain->name(), "Arm Chair");
    EXPECT_EQ(chairAgain->equipmentTypeAttribute().get(), "Furniture");
    EXPECT_EQ(Ops::actorsUsingAsset(reopened.get(), qobject_cast<Vorn::Asset *>(reopened->findObject(table->id()))).size(), 2);
    // The steps travel with the file: undo there reverses the last one.
    reopened->undo();
    EXPECT_EQ(Ops::actorsUsingAsset(reopened.get(), chairAgain).size(), 2);

    document.undo();
    EXPECT_EQ(Ops::actorsUsingAsset(&document, chair).size(), 2);
    document.undo();
    EXPECT_EQ(chair->equipmentTypeAttribute().get(), "");
    document.undo();
    EXPECT_EQ(chair->name(), "Chair");
    document.redo();
    EXPECT_EQ(chair->name(), "Arm Chair");
}

TEST_F(AssetOperationsTest, DuplicateCopiesOnlyTheNameAndTheDrawnObjects)
{
    Vorn::Asset *empty = addAsset(document, QStringLiteral("Empty"), 0);
    EXPECT_EQ(Ops::duplicateAsset(&document, empty), nullptr);

    Vorn::Asset *source = addAsset(document, QString(), 2);
    document.openTransaction(QStringLiteral("Add Solid"));
    auto *solid = document.createObject<Vorn::SceneObject3D>();
    source->childObjectsAttribute().append(solid);
    source->equipmentTypeAttribute().set(QStringLiteral("Prop"));
    document.commitTransaction();

    const qsizetype before = document.objects().size();
    Vorn::Asset *copy = Ops::duplicateAsset(&document, source);
    ASSERT_TRUE(copy);
    EXPECT_EQ(document.undoText(), "Duplicate Asset");
    EXPECT_EQ(copy->name(), "Unnamed Copy");
    EXPECT_EQ(copy->equipmentTypeAttribute().get(), "");
    const auto children = copy->childObjectsAttribute().targets();
    ASSERT_EQ(children.size(), 3u);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(qobject_cast<Vorn::SceneObject *>(children[i])->parentAssetLink().target(), copy);
    EXPECT_EQ(qobject_cast<Vorn::SceneObject *>(children[2])->parentAssetLink().target(), nullptr);
    EXPECT_NE(children[0], source->childObjectsAttribute().targets()[0]);

    const Vorn::UniqueId copyId = copy->id();
    document.undo();
    EXPECT_EQ(document.objects().size(), before);
    EXPECT_EQ(document.findObject(copyId), nullptr);
}

TEST_F(AssetOperationsTest, ExportCollectsAssetsInOneProjectFile)
{
    QString error;
    EXPECT_FALSE(Ops::exportAssetToFile(nullptr, dir.filePath("x.VORN"), &error));
    EXPECT_EQ(error, "No asset.");
    EXPECT_FALSE(Ops::exportAssetToFile(addAsset(document, "Bare", 0), dir.filePath("x.VORN"), &error));
    EXPECT_EQ(error, "The asset has no geometry.");

    const QString file = dir.filePath(QStringLiteral("lib.VORN"));
    ASSERT_TRUE(Ops::exportAssetToFile(addAsset(document, "Chair", 2), file, &error)) << error.toStdString();
    ASSERT_TRUE(Ops::exportAssetToFile(addAsset(document, "", 1), file, &error)) << error.toStdString();
    EXPECT_FALSE(document.undoText() == "Export");

    Vorn::Document read;
    Vorn::DocumentStore store;
    ASSERT_TRUE(store.open(file));
    ASSERT_TRUE(store.load(&read, true, true));
    QStringList names;
    for (Vorn::Asset *asset : objectsOf<Vorn::Asset>(read))
        names.append(asset->name());
    EXPECT_EQ(names, (QStringList{"Chair", ""}));
    EXPECT_EQ(objectsOf<Vorn::Asset>(read)[0]->childObjectsAttribute().size(), 2);

    // A file that is no project file is refused with its path in the message.
    const QString junk = dir.filePath(QStringLiteral("junk.VORN"));
    {
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(2048, '\x7f'));
    }
    EXPECT_FALSE(Ops::exportAssetToFile(addAsset(document, "Chair", 1), junk, &error));
    EXPECT_TRUE(error.endsWith(junk)) << error.toStdString();
}

TEST_F(AssetOperationsTest, RefreshFromTheUserLibraryAndFromALibraryFile)
{
    Vorn::UserLibraryStore library;
    ASSERT_TRUE(library.open(dir.filePath(QStringLiteral("user.db"))));
    Vorn::Document scratch;
    Vorn::Asset *three = addAsset(scratch, QStringLiteral("Three"), 3);
    ASSERT_TRUE(library.exportAsset("row", "Three", Vorn::serializeLibraryAsset(three), {}, "2d-object", {}, {}, {}));

    Vorn::Asset *asset = addAsset(document, QStringLiteral("Mine"), 1);
    const Vorn::UniqueId oldChild = asset->childObjectsAttribute().targets()[0]->id();
    document.openTransaction(QStringLiteral("Origin"));
    asset->originRefAttribute().set(QStringLiteral("{\"kind\":\"userlib\",\"itemId\":\"row\",\"mtime\":1}"));
    document.commitTransaction();
    EXPECT_TRUE(Ops::hasAssetOrigin(asset));
    EXPECT_TRUE(Ops::isAssetOriginNewer(asset, &library));
    EXPECT_FALSE(Ops::isAssetOriginNewer(asset, nullptr));

    ASSERT_TRUE(Ops::refreshAssetFromSource(&document, asset, &library));
    EXPECT_EQ(document.undoText(), "Refresh Asset from Source");
    EXPECT_EQ(asset->childObjectsAttribute().size(), 3);
    EXPECT_EQ(asset->name(), "Mine");
    const QJsonObject origin = QJsonDocument::fromJson(asset->originRefAttribute().get().toUtf8()).object();
    EXPECT_FALSE(origin.contains("path"));
    EXPECT_EQ(qint64(origin.value("mtime").toDouble()), library.modifiedAt("row"));
    EXPECT_FALSE(Ops::isAssetOriginNewer(asset, &library));

    document.undo();
    EXPECT_EQ(asset->childObjectsAttribute().size(), 1);
    EXPECT_EQ(asset->childObjectsAttribute().targets()[0], document.findObject(oldChild));
    EXPECT_EQ(asset->childObjectsAttribute().targets()[0]->id(), oldChild);
    EXPECT_TRUE(asset->originRefAttribute().get().contains("\"mtime\":1"));

    // A deleted row: false, no step, the asset untouched.
    ASSERT_TRUE(library.deleteAsset("row"));
    const QStringList undoBefore = document.undoTexts();
    EXPECT_FALSE(Ops::refreshAssetFromSource(&document, asset, &library));
    EXPECT_EQ(document.undoTexts(), undoBefore);
    EXPECT_EQ(asset->childObjectsAttribute().size(), 1);

    // From a library project file.
    const QString file = dir.filePath(QStringLiteral("shelf.VORN"));
    Vorn::Asset *shelf = addAsset(scratch, QStringLiteral("Shelf"), 2);
    ASSERT_TRUE(saveAndReopen(scratch, file));
    document.openTransaction(QStringLiteral("Origin"));
    asset->originRefAttribute().set(QStringLiteral("{\"kind\":\"vornlib\",\"path\":\"%1\",\"itemId\":\"%2\",\"mtime\":0}")
                                        .arg(file, shelf->id().toString()));
    document.commitTransaction();
    EXPECT_TRUE(Ops::isAssetOriginNewer(asset, nullptr));
    ASSERT_TRUE(Ops::refreshAssetFromSource(&document, asset, nullptr));
    EXPECT_EQ(asset->childObjectsAttribute().size(), 2);
    EXPECT_EQ(QJsonDocument::fromJson(asset->originRefAttribute().get().toUtf8()).object().value("path").toString(), file);

    // A missing file: false, and no file is created for it.
    const QString gone = dir.filePath(QStringLiteral("gone.VORN"));
    document.openTransaction(QStringLiteral("Origin"));
    asset->originRefAttribute().set(
        QStringLiteral("{\"kind\":\"vornlib\",\"path\":\"%1\",\"itemId\":\"x\",\"mtime\":0}").arg(gone));
    document.commitTransaction();
    EXPECT_FALSE(Ops::isAssetOriginNewer(asset, nullptr));
    EXPECT_FALSE(Ops::refreshAssetFromSource(&document, asset, nullptr));
    EXPECT_FALSE(QFileInfo::exists(gone));
    EXPECT_EQ(asset->childObjectsAttribute().size(), 2);

    // Origins that are no origin.
    for (const QString &text : {QStringLiteral("not json"), QStringLiteral("{\"kind\":\"userlib\"}"), QString()}) {
        document.openTransaction(QStringLiteral("Origin"));
        asset->originRefAttribute().set(text);
        document.commitTransaction();
        EXPECT_FALSE(Ops::hasAssetOrigin(asset)) << text.toStdString();
        EXPECT_FALSE(Ops::refreshAssetFromSource(&document, asset, &library));
    }
}

TEST_F(AssetOperationsTest, SelectionBecomesAnAssetWithAnActorInOneStep)
{
    Vorn::DesignLayer *layerA = document.addDesignLayer(QStringLiteral("A"));
    Vorn::DesignLayer *layerB = document.addDesignLayer(QStringLiteral("B"));
    document.setActiveDesignLayer(layerB);
    document.openTransaction(QStringLiteral("Draw"));
    Vorn::RectangleObject *left = addRectangle(document, 0, 0, 100, 50);
    Vorn::RectangleObject *right = addRectangle(document, 300, 0, 400, 50);
    left->designLayerLink().set(layerA);
    document.commitTransaction();
    EXPECT_EQ(Vorn::saveSelectionAsAsset(document, {}), nullptr);

    Vorn::Asset *asset = Vorn::saveSelectionAsAsset(document, {left, right});
    ASSERT_TRUE(asset);
    EXPECT_EQ(document.undoText(), "Create Actor from Selection");
    EXPECT_EQ(asset->name(), "New Asset");
    EXPECT_EQ(left->locationAttribute().get(), glm::dvec3(-200, -25, 0));
    EXPECT_EQ(left->parentAssetLink().target(), asset);
    const QList<Vorn::Actor *> actors = Ops::actorsUsingAsset(&document, asset);
    ASSERT_EQ(actors.size(), 1);
    EXPECT_EQ(actors[0]->locationAttribute().get(), glm::dvec3(200, 25, 0));
    EXPECT_EQ(actors[0]->designLayerLink().target(), layerA);

    document.undo();
    EXPECT_EQ(left->locationAttribute().get(), glm::dvec3(0, 0, 0));
    EXPECT_EQ(left->parentAssetLink().target(), nullptr);
    EXPECT_TRUE(objectsOf<Vorn::Actor>(document).isEmpty());
}

} // namespace
