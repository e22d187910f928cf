// The library sources over the document and over the user library: the
// sorted listing of the interface, the kinds and use counts of the document's
// items and how its watch coalesces bursts of additions, the user library's
// listing, thumbnails and cached previews, and the import of user-library
// rows into a document by each road, as undo steps that survive the project
// file.

#include "LibraryTestSupport.h"
#include "library/AssetOperations.h"
#include "library/DocumentSource.h"
#include "library/GenericLibraryCatalogs.h"
#include "library/GlobalLibrarySource.h"
#include "library/LibraryAssetJson.h"
#include "library/LibraryModelServices.h"
#include "library/LibrarySourceRegistry.h"
#include "library/UserLibraryImport.h"
#include "library/UserLibraryStore.h"
#include "ops/ObjectJson.h"
#include "scene/data/Actor.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/ObjectType.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/SceneObject3D.h"
#include "scene/data/SpeakerProfile.h"
#include "scene/data/TrussProfile.h"
#include "scene/data/TitleBlockLayout.h"
#include "store/DocumentAssetStore.h"
#include "store/LibraryOrganisation.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace VornLibraryTest;

namespace {

// A source that lists fixed names, for the base behaviour.
class LibrarySourcesFixed : public Vorn::LibrarySource
{
public:
    explicit LibrarySourcesFixed(QStringList names)
        : m_names(std::move(names))
    {
    }
    QString id() const override { return QStringLiteral("fixed"); }
    QString displayName() const override { return QStringLiteral("Fixed"); }
    QStringList folders() const override { return {}; }
    QList<Vorn::LibraryItem> items(const QString &folder) const override
    {
        QList<Vorn::LibraryItem> list;
        if (!folder.isEmpty())
            return list;
        for (int i = 0; i < m_names.size(); ++i) {
            Vorn::LibraryItem item;
            item.id = QString::number(i);
            item.name = m_names[i];
            list.append(item);
        }
        return list;
    }

private:
    QStringList m_names;
};

QStringList librarySourcesNames(const QList<Vorn::LibraryItem> &items)
{
    QStringList names;
    for (const Vorn::LibraryItem &item : items)
        names.append(item.name);
    return names;
}

QByteArray librarySourcesPng(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

TEST(LibrarySourceBase, SortedListingIsStableCaseInsensitiveAndLimited)
{
    VornTest::app();
    struct Case
    {
        QStringList listed;
        int limit;
        QStringList expected;
    };
    const Case cases[] = {
        {{"b", "A", "a"}, 10, {"A", "a", "b"}},
        {{"a", "A", "b"}, 3, {"a", "A", "b"}},
        {{"e", "d", "c", "b", "a"}, 2, {"a", "b"}},
        {{"x", "y"}, 0, {}},
        {{}, 5, {}},
    };
    for (const Case &c : cases) {
        LibrarySourcesFixed source(c.listed);
        EXPECT_EQ(librarySourcesNames(source.itemsSortedByName(QString(), c.limit)), c.expected)
            << c.listed.join(',').toStdString();
    }
    LibrarySourcesFixed source({"a"});
    QSignalSpy changed(&source, &Vorn::LibrarySource::itemChanged);
    EXPECT_FALSE(source.setItemTags("0", {"t"}));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(source.thumbnail("0", 64).isNull());
}

class DocumentSourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setUpLibraryTest();
        source.setDocument(&document);
        source.setAssetStore(&store);
        source.setOrganisation(&organisation);
    }

    Vorn::Document document;
    Vorn::DocumentAssetStore store;
    Vorn::LibraryOrganisation organisation;
    Vorn::DocumentSource source;
};

TEST_F(DocumentSourceTest, KindsOfAssetsAndRawAssets)
{
    Vorn::Asset *flat = addAsset(document, QStringLiteral("Flat"), 1);
    Vorn::Asset *mixed = addAsset(document, QStringLiteral("Mixed"), 2);
    Vorn::Asset *empty = addAsset(document, QString(), 0);
    Vorn::Asset *solid = addAsset(document, QStringLiteral("Solid"), 0);
    Vorn::Asset *part = addAsset(document, QStringLiteral("Part"), 0);
    document.openTransaction(QStringLiteral("Shape"));
    qobject_cast<Vorn::SceneObject2D *>(mixed->childObjectsAttribute().targets()[1])->extrudeHeightAttribute().set(50);
    auto *box = document.createObject<Vorn::SceneGroup>();
    auto *mesh = document.createObject<Vorn::SceneObject3D>();
    mesh->parentGroupLink().set(box);
    box->childrenLinks().append(mesh);
    solid->childObjectsAttribute().append(box);
    part->equipmentTypeAttribute().set(QStringLiteral("Lighting Device"));
    part->isTitleBlockPartAttribute().set(true);
    document.commitTransaction();

    const QString gdtf = store.storeRawAsset("zip", QStringLiteral("application/gdtf"), "Spot");
    const QString model = store.storeRawAsset("glb", QStringLiteral("model/gltf-binary"), "Chair");
    const QString raw = store.storeRawAsset("bin", QStringLiteral("application/octet-stream"), "");
    const QString upper = store.storeRawAsset("x", QStringLiteral("Model/obj"), "Odd");

    QHash<QString, Vorn::LibraryItem> byId;
    for (const Vorn::LibraryItem &item : source.items(QString()))
        byId.insert(item.id, item);
    const auto kind = [&byId](const QString &id) { return byId.value(id).kind; };
    EXPECT_EQ(kind(flat->id().toString()), "2d-object");
    EXPECT_EQ(kind(mixed->id().toString()), "2d3d-object");
    EXPECT_EQ(kind(empty->id().toString()), "2d-object");
    EXPECT_EQ(byId.value(empty->id().toString()).name, "Unnamed");
    EXPECT_EQ(kind(solid->id().toString()), "3d-object");
    EXPECT_EQ(kind(part->id().toString()), "title-block-part");
    EXPECT_EQ(kind(gdtf), "gdtf");
    EXPECT_EQ(kind(model), "3d-object");
    EXPECT_EQ(kind(raw), "3d-object");
    EXPECT_EQ(byId.value(raw).name, "asset");
    EXPECT_EQ(kind(upper), "texture");
    EXPECT_NE(byId.value(flat->id().toString()).modified, 0u);
    EXPECT_EQ(source.findAsset(flat->id().toString()), flat);

    const QPixmap badge = source.thumbnail(gdtf, 32);
    EXPECT_EQ(badge.size(), QSize(32, 32));
    int amber = 0;
    const QImage badgeImage = badge.toImage();
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb p = badgeImage.pixel(x, y);
            amber += qAlpha(p) > 200 && qRed(p) > qGreen(p) && qGreen(p) > qBlue(p) ? 1 : 0;
        }
    }
    EXPECT_GT(amber, 10) << "the amber GDTF lettering";
    EXPECT_EQ(source.thumbnail(model, 64).size(), QSize(64, 64));
    EXPECT_TRUE(source.thumbnail(QStringLiteral("nothing"), 64).isNull());
}

TEST_F(DocumentSourceTest, UseCountsFoldersAndTheWatch)
{
    Vorn::Asset *chair = addAsset(document, QStringLiteral("Chair"));
    const QString chairId = chair->id().toString();
    QSignalSpy structure(&source, &Vorn::LibrarySource::structureChanged);

    // A burst of additions, relevant or not, gives one notification on the next pass.
    document.openTransaction(QStringLiteral("Paste"));
    document.beginBulkAdd();
    for (int i = 0; i < 500; ++i) {
        auto *actor = document.createObject<Vorn::Actor>();
        actor->assetDefLink().set(chair);
    }
    document.endBulkAdd();
    document.commitTransaction();
    VORN_ASSERT_SOON(structure.count() >= 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(structure.count(), 1);
    EXPECT_EQ(source.useCount(chair->id().toString()), 500);

    // A plain rectangle is no library matter.
    structure.clear();
    document.openTransaction(QStringLiteral("Draw"));
    addRectangle(document, 0, 0, 10, 10);
    document.commitTransaction();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(structure.count(), 0);
    // One with a texture fill is, on the next pass of the event loop.
    document.openTransaction(QStringLiteral("Draw"));
    Vorn::RectangleObject *textured = addRectangle(document, 0, 0, 10, 10);
    textured->strokeFill().fillTextureId.set(QStringLiteral("tex"));
    document.commitTransaction();
    EXPECT_EQ(structure.count(), 0);
    VORN_ASSERT_SOON(structure.count() == 1);
    EXPECT_EQ(source.useCount(QStringLiteral("tex")), 1);
    structure.clear();

    // Renaming the definition announces at once, through its objectChanged.
    EXPECT_TRUE(source.renameItem(chair->id().toString(), QStringLiteral("Seat")));
    EXPECT_GE(structure.count(), 1);
    EXPECT_EQ(source.items(QString()).value(0).name, "Seat");

    // Folders live in the document's organisation.
    EXPECT_TRUE(source.createFolder(QStringLiteral("Props/Chairs")));
    EXPECT_TRUE(source.moveItem(chair->id().toString(), QStringLiteral("Props/Chairs")));
    EXPECT_TRUE(source.items(QString()).isEmpty());
    EXPECT_EQ(source.items(QStringLiteral("Props/Chairs")).size(), 1);
    EXPECT_TRUE(source.renameFolder(QStringLiteral("Props"), QStringLiteral("Set")));
    EXPECT_EQ(source.folders(), (QStringList{"Set/Chairs"}));
    EXPECT_EQ(source.items(QStringLiteral("Set/Chairs")).size(), 1);
    EXPECT_TRUE(source.deleteFolder(QStringLiteral("Set")));
    EXPECT_EQ(source.items(QString()).size(), 1);

    // Duplicate lands in the same folder; delete takes the instances along.
    ASSERT_TRUE(source.moveItem(chair->id().toString(), QStringLiteral("Mine")));
    const QString copy = source.duplicateItem(chair->id().toString());
    ASSERT_FALSE(copy.isEmpty());
    EXPECT_EQ(organisation.itemFolder(copy), "Mine");
    EXPECT_TRUE(source.deleteItem(chairId));
    EXPECT_EQ(source.findAsset(chairId), nullptr);
    EXPECT_TRUE(objectsOf<Vorn::Actor>(document).isEmpty());
    // Undo brings them back; the source hears of it on the next pass.
    document.undo();
    VORN_ASSERT_SOON(source.useCount(chairId) == 500);

    // Without an organisation everything is in the root and folder edits fail.
    source.setOrganisation(nullptr);
    EXPECT_EQ(source.items(QString()).size(), 2);
    EXPECT_FALSE(source.createFolder(QStringLiteral("X")));
}

class GlobalLibrarySourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setUpLibraryTest();
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(library.open(dir.filePath(QStringLiteral("user.db"))));
        source.setStore(&library);
        source.assetStore = &assets;
    }

    // The geometry JSON of a drawn asset with `rectangles` rectangles.
    QString drawnJson(int rectangles, const QString &name = QStringLiteral("Drawn"))
    {
        Vorn::Document scratch;
        return Vorn::serializeLibraryAsset(addAsset(scratch, name, rectangles));
    }

    QTemporaryDir dir;
    Vorn::UserLibraryStore library;
    Vorn::DocumentAssetStore assets;
    Vorn::GlobalLibrarySource source;
    Vorn::Document document;
};

TEST_F(GlobalLibrarySourceTest, ListsThumbnailsAndCachedPreviews)
{
    Vorn::GlobalLibrarySource empty;
    EXPECT_TRUE(empty.items(QString()).isEmpty());
    EXPECT_FALSE(empty.canRename("x"));
    EXPECT_TRUE(empty.duplicateItem("x").isEmpty());
    EXPECT_FALSE(empty.importItem("x", &document));

    ASSERT_TRUE(library.exportAsset("a", "", drawnJson(2), librarySourcesPng(512, 256), "", "", {}, {}));
    ASSERT_TRUE(library.exportAsset("b", "Chair", drawnJson(1), librarySourcesPng(100, 100), "", "Props/Chairs", {}, {}));
    ASSERT_TRUE(library.exportAsset("c", "Cube", "[]", {}, "3d-object", "Props", {}, {}));
    const QList<Vorn::LibraryItem> root = source.items(QString());
    ASSERT_EQ(root.size(), 1);
    EXPECT_EQ(root[0].name, "Unnamed");
    EXPECT_EQ(root[0].kind, "symbol");
    EXPECT_EQ(root[0].sourceId, "global");
    EXPECT_EQ(source.items(QStringLiteral("Props")).size(), 1);
    EXPECT_EQ(source.availableKinds(), (QStringList{"symbol", "3d-object"}));
    EXPECT_EQ(source.thumbnail("a", 128).size(), QSize(128, 64));
    EXPECT_EQ(source.thumbnail("b", 128).size(), QSize(100, 100));
    EXPECT_TRUE(source.thumbnail("c", 128).isNull());
    EXPECT_EQ(source.itemFilePath("zzz"), library.databasePath());

    EXPECT_EQ(source.previewPaths("a").size(), 2);
    ASSERT_TRUE(library.exportAsset("a", "", drawnJson(3), {}, "", "", {}, {}));
    EXPECT_EQ(source.previewPaths("a").size(), 2) << "served from the cache";
    source.invalidateCache();
    EXPECT_EQ(source.previewPaths("a").size(), 3);

    QSignalSpy structure(&source, &Vorn::LibrarySource::structureChanged);
    QSignalSpy item(&source, &Vorn::LibrarySource::itemChanged);
    EXPECT_TRUE(source.setFolderColour(QStringLiteral("Props"), QColor()));
    EXPECT_FALSE(source.folderColour(QStringLiteral("Props")).isValid());
    EXPECT_TRUE(source.setItemColour("b", QColor(10, 20, 30)));
    EXPECT_EQ(source.items(QStringLiteral("Props/Chairs")).value(0).colour, QColor(10, 20, 30));
    const QString copy = source.duplicateItem("b");
    EXPECT_EQ(copy.size(), 36);
    EXPECT_EQ(structure.count(), 2);
    EXPECT_EQ(item.count(), 1);
}

TEST_F(GlobalLibrarySourceTest, DrawnRowBecomesAnAssetWithAnActorInOneStep)
{
    ASSERT_TRUE(library.exportAsset("row", "Riser", drawnJson(2), {}, "2d-object", {}, {}, {}));
    source.setPlacementPoint(QPointF(5000, 7000));
    ASSERT_TRUE(source.importItem("row", &document));
    EXPECT_EQ(document.undoText(), "Import Asset");
    EXPECT_EQ(int(document.undoTexts().size()), 1);
    const QList<Vorn::Asset *> assetsMade = objectsOf<Vorn::Asset>(document);
    ASSERT_EQ(assetsMade.size(), 1);
    Vorn::Asset *asset = assetsMade[0];
    EXPECT_EQ(asset->name(), "Riser");
    EXPECT_EQ(asset->childObjectsAttribute().size(), 2);
    const Vorn::Ops::AssetOrigin origin = Vorn::Ops::assetOrigin(asset);
    EXPECT_EQ(origin.kind, "userlib");
    EXPECT_EQ(origin.itemId, "row");
    EXPECT_EQ(origin.mtime, library.modifiedAt("row"));
    const QList<Vorn::Actor *> actors = objectsOf<Vorn::Actor>(document);
    ASSERT_EQ(actors.size(), 1);
    EXPECT_EQ(actors[0]->locationAttribute().get(), glm::dvec3(5000, 7000, 0));

    auto reopened = saveAndReopen(document, dir.filePath(QStringLiteral("placed.VORN")));
    ASSERT_TRUE(reopened);
    auto *again = qobject_cast<Vorn::Asset *>(reopened->findObject(asset->id()));
    ASSERT_TRUE(again);
    EXPECT_EQ(Vorn::Ops::assetOrigin(again).itemId, "row");
    EXPECT_EQ(objectsOf<Vorn::Actor>(*reopened).value(0)->assetDefLink().target(), again);

    document.undo();
    EXPECT_TRUE(document.objects().empty() || objectsOf<Vorn::Asset>(document).isEmpty());
    EXPECT_TRUE(objectsOf<Vorn::Actor>(document).isEmpty());
}

TEST_F(GlobalLibrarySourceTest, EquipmentRowGetsItsSymbolTypeAndModel)
{
    Vorn::Document scratch;
    auto *equipment = scratch.createObject<Vorn::EquipmentObject>();
    QJsonArray records{Vorn::ObjectJson::serializeObject(equipment)};
    records.append(Vorn::ObjectJson::serializeObject(addRectangle(scratch, 0, 0, 10, 10)));
    records.append(Vorn::ObjectJson::serializeObject(addRectangle(scratch, 0, 0, 20, 20)));
    const QString json = QString::fromUtf8(QJsonDocument(records).toJson(QJsonDocument::Compact));
    ASSERT_TRUE(library.exportAsset("spot", "Spot 1", json, {}, "Lighting Device", {}, QByteArray("glTF-bytes"), "glb"));

    ASSERT_TRUE(source.importItem("spot", &document));
    const QList<Vorn::EquipmentObject *> placed = objectsOf<Vorn::EquipmentObject>(document);
    ASSERT_EQ(placed.size(), 1);
    Vorn::EquipmentObject *e = placed[0];
    EXPECT_EQ(e->labelAttribute().get(), "Spot 1");
    auto *symbol = qobject_cast<Vorn::Asset *>(e->symbolAssetLink().target());
    ASSERT_TRUE(symbol);
    EXPECT_EQ(symbol->name(), "Spot 1");
    EXPECT_EQ(symbol->childObjectsAttribute().size(), 2);
    auto *type = qobject_cast<Vorn::ObjectType *>(e->objectTypeLink().target());
    ASSERT_TRUE(type);
    EXPECT_EQ(type->name(), "Spot 1");
    const QString modelId = e->model3DAssetIdAttribute().get();
    ASSERT_FALSE(modelId.isEmpty());
    EXPECT_EQ(assets.assetInfo(modelId).mimeType, "model/gltf-binary");

    // With 3D objects in its JSON the row is placed as a group, its model unused.
    auto *mesh = scratch.createObject<Vorn::SceneObject3D>();
    records.append(Vorn::ObjectJson::serializeObject(mesh));
    ASSERT_TRUE(library.exportAsset("spot3d", "Spot 2", QString::fromUtf8(QJsonDocument(records).toJson()), {},
                                    "Lighting Device", {}, QByteArray("glTF-bytes"), "glb"));
    const qsizetype storedBefore = assets.assetIds().size();
    ASSERT_TRUE(source.importItem("spot3d", &document));
    EXPECT_EQ(assets.assetIds().size(), storedBefore);
    bool grouped = false;
    for (Vorn::SceneGroup *group : objectsOf<Vorn::SceneGroup>(document))
        grouped |= group->labelAttribute().get() == "Spot 2" && group->childrenLinks().size() == 2;
    EXPECT_TRUE(grouped);

    // An empty geometry: false before any step opens.
    ASSERT_TRUE(library.exportAsset("empty", "Nothing", "", {}, "Lighting Device", {}, {}, {}));
    const QStringList steps = document.undoTexts();
    EXPECT_FALSE(source.importItem("empty", &document));
    EXPECT_EQ(document.undoTexts(), steps);
}

TEST_F(GlobalLibrarySourceTest, TitleBlockRowsImportOnceAndDamagedRowsImportNothing)
{
    Vorn::Document scratch;
    Vorn::Asset *logo = addAsset(scratch, QStringLiteral("Logo"), 1);
    scratch.openTransaction(QStringLiteral("Layout"));
    auto *layout = scratch.createObject<Vorn::TitleBlockLayout>();
    layout->nameAttribute().set(QString());
    const QString part = logo->id().toString();
    layout->slotsJsonAttribute().set(QStringLiteral("[{\"id\":\"a\",\"part\":\"%1\"},{\"id\":\"b\",\"part\":\"%1\"},"
                                                    "{\"id\":\"c\",\"part\":\"missing\"}]").arg(part));
    logo->tagLeader().strokeColor.set(qint32(0xff000000));
    scratch.commitTransaction();
    const QString json = Vorn::serializeTitleBlockLayout(&scratch, layout);
    EXPECT_EQ(json.count(QStringLiteral("\"@part\"")), 1);
    ASSERT_TRUE(library.exportAsset("tb", "Company Block", json, {}, "title-block", {}, {}, {}));

    ASSERT_TRUE(source.importItem("tb", &document));
    const QList<Vorn::TitleBlockLayout *> layouts = objectsOf<Vorn::TitleBlockLayout>(document);
    ASSERT_EQ(layouts.size(), 1);
    EXPECT_EQ(layouts[0]->nameAttribute().get(), "Company Block");
    const QList<Vorn::Asset *> parts = objectsOf<Vorn::Asset>(document);
    ASSERT_EQ(parts.size(), 1);
    EXPECT_TRUE(parts[0]->isTitleBlockPartAttribute().get());
    EXPECT_EQ(parts[0]->tagLeader().strokeColor.get(), qint32(0xff000000));
    const QList<Vorn::TitleBlockSlot> slotList = layouts[0]->storedSlots();
    ASSERT_EQ(slotList.size(), 3);
    EXPECT_EQ(slotList[0].content.value("part").toString(), parts[0]->id().toString());
    EXPECT_EQ(slotList[1].content.value("part").toString(), parts[0]->id().toString());
    EXPECT_EQ(slotList[2].content.value("part").toString(), "");

    const qsizetype count = document.objects().size();
    EXPECT_TRUE(source.importItem("tb", &document));
    EXPECT_EQ(document.objects().size(), count);

    // Parts without a layout: rolled back, nothing left behind.
    ASSERT_TRUE(library.exportAsset("parts", "Parts", QString(json).replace("\"@layout\"", "\"@other\""), {}, "title-block",
                                    {}, {}, {}));
    const QStringList steps = document.undoTexts();
    EXPECT_FALSE(source.importItem("parts", &document));
    EXPECT_EQ(document.objects().size(), count);
    EXPECT_EQ(document.undoTexts(), steps);
    // Geometry that is not JSON at all.
    ASSERT_TRUE(library.exportAsset("junk", "Junk", "{{{not json", {}, "data-tag-style", {}, {}, {}));
    EXPECT_FALSE(source.importItem("junk", &document));
    ASSERT_TRUE(library.exportAsset("junk2", "Junk", "\x01\x02 garbage", {}, "2d-object", {}, {}, {}));
    EXPECT_FALSE(source.importItem("junk2", &document));
    EXPECT_EQ(document.objects().size(), count);
}

} // namespace

namespace {

// The generic entries reach the truss and speaker pickers through the
// registry of sources, as profiles the tools read back, and a drawn row is
// placed at the point the registry is given.
TEST_F(GlobalLibrarySourceTest, GenericEntriesReachThePickersAndRowsPlaceThroughTheRegistry)
{
    ASSERT_EQ(Vorn::installGenericTrussCatalog(&library), 80);
    ASSERT_EQ(Vorn::installGenericSpeakerCatalog(&library), 11);
    Vorn::LibrarySourceRegistry registry;
    registry.addSource(&source);
    const QList<Vorn::SourcedLibraryItem> truss =
        Vorn::importableItemsOfKind(registry.sources(), QStringLiteral("Straight Truss"));
    EXPECT_EQ(truss.size(), 80);
    const auto profile = Vorn::TrussProfile::fromJson(truss.value(0).source->geometryJson(truss.value(0).item.id));
    ASSERT_TRUE(profile);
    EXPECT_GT(profile->length, 0.0);
    const QList<Vorn::SourcedLibraryItem> speakers =
        Vorn::importableItemsOfKind(registry.sources(), QStringLiteral("Speaker"));
    ASSERT_EQ(speakers.size(), 11);
    EXPECT_TRUE(Vorn::SpeakerProfile::fromJson(speakers[0].source->geometryJson(speakers[0].item.id)));

    ASSERT_TRUE(library.exportAsset("row", "Riser", drawnJson(1), {}, "2d-object", {}, {}, {}));
    ASSERT_TRUE(registry.placeItemAt(QStringLiteral("global"), QStringLiteral("row"), QPointF(300, 400), &document));
    EXPECT_EQ(objectsOf<Vorn::Actor>(document).value(0)->locationAttribute().get(), glm::dvec3(300, 400, 0));
}

} // namespace

namespace {

TEST(UserLibraryImportDiagnostics, LinesCarryMillisecondsWithThreeDecimals)
{
    EXPECT_EQ(Vorn::placementDiagLine(QStringLiteral("x"), "parse", 1234567, QStringLiteral("parts=2 ok=1")),
              "[placement-diag] item=x stage=parse ms=1.235 parts=2 ok=1");
    EXPECT_EQ(Vorn::placementDiagLine(QStringLiteral("x"), "total", 0, QString()),
              "[placement-diag] item=x stage=total ms=0.000");
}

} // namespace

namespace {

// The GDTF road through the fixture side's functions: the fixture asset is
// made once and a device placed each time, in one "Place Fixture" step; with
// no document asset store, or no fixture side, the row's geometry is used.
TEST_F(GlobalLibrarySourceTest, GdtfRowsPlaceFixturesThroughTheFixtureSide)
{
    Vorn::LibraryModelServices &services = Vorn::libraryModelServices();
    int parsed = 0;
    services.addFixtureToLibrary = [&parsed](Vorn::Document *doc, const QByteArray &archive, const QString &itemId,
                                             Vorn::DocumentAssetStore *store, const auto &glbSources) {
        ++parsed;
        EXPECT_EQ(glbSources.value(QStringLiteral("Body")), QByteArray("glb"));
        auto *asset = doc->createObject<Vorn::Asset>();
        asset->gdtfArchiveIdAttribute().set(store->storeRawAsset(archive, QStringLiteral("application/gdtf"), "F"));
        asset->originRefAttribute().set(QStringLiteral("{\"kind\":\"userlib\",\"itemId\":\"%1\"}").arg(itemId));
        return asset;
    };
    services.placeFixture = [](Vorn::Document *doc, Vorn::Asset *, double x, double y, Vorn::DocumentAssetStore *,
                               const auto &) -> Vorn::DocumentObject * {
        auto *device = doc->createObject<Vorn::SceneGroup>();
        device->locationAttribute().set(x, y, 0);
        return device;
    };
    ASSERT_TRUE(library.exportAsset("fx", "Spot", drawnJson(1), {}, "Lighting Device", {}, QByteArray("PK-archive"), "gdtf"));
    ASSERT_TRUE(library.putBalsamMesh("fx", "glbsrc:Body", {{"body.glb", QByteArray("glb")}}));

    source.setPlacementPoint(QPointF(10, 20));
    EXPECT_FALSE(source.isGdtfItemInDocument("fx", &document));
    ASSERT_TRUE(source.importItem("fx", &document));
    EXPECT_TRUE(source.isGdtfItemInDocument("fx", &document));
    ASSERT_TRUE(source.importItem("fx", &document));
    EXPECT_EQ(parsed, 1);
    EXPECT_EQ(document.undoTexts(), (QStringList{"Place Fixture", "Place Fixture"}));
    EXPECT_EQ(objectsOf<Vorn::SceneGroup>(document).size(), 2);
    EXPECT_EQ(objectsOf<Vorn::SceneGroup>(document).value(1)->locationAttribute().get(), glm::dvec3(10, 20, 0));
    EXPECT_EQ(source.ensureGdtfAsset("fx", &document), objectsOf<Vorn::Asset>(document).value(0));

    // Without the document's asset store the geometry road runs.
    Vorn::Document other;
    source.assetStore = nullptr;
    ASSERT_TRUE(source.importItem("fx", &other));
    EXPECT_EQ(other.undoTexts(), QStringList{"Import Asset"});
    EXPECT_EQ(parsed, 1);

    services.addFixtureToLibrary = nullptr;
    services.placeFixture = nullptr;
}

} // namespace
