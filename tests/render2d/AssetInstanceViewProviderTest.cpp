// Placed library items: symbol parts under derived ids with a union primary
// that draws nothing, the box fallback, equipment footprints by kind, the
// plan projection of a model in the item's group, pure moves inside a
// transaction translated in place (everything else deferred to one rebuild),
// and mesh arrivals that only wake the providers waiting for them.

#include "ProviderTestSupport.h"

#include "diagnostics/PerfCounters.h"
#include "render2d/AssetInstanceViewProvider.h"
#include "render2d/DerivedRenderableId.h"
#include "render2d/EquipmentViewProvider.h"
#include "render2d/ProjectedArt.h"
#include "scene/data/Asset.h"
#include "scene/data/AssetInstance.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/LineObject.h"
#include "scene/data/ObjectType.h"
#include "scene/data/ObjectTypeResolution.h"
#include "scene/data/PolylineObject.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/SceneObject3D.h"
#include "store/DocumentStore.h"
#include "view3d/assets/MeshSoupCache.h"
#include "view3d/assets/ModelToGlb.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <numbers>

namespace {

using ProviderTest::Scene;

qint64 assetTestCount(const char *name)
{
    return Vorn::perf::snapshot().value(QString::fromLatin1(name)).count;
}

Vorn::AssetInstanceViewProvider *assetTestProvider(Scene &scene, const Vorn::DocumentObject *object)
{
    return qobject_cast<Vorn::AssetInstanceViewProvider *>(scene.providers.provider(object->id()));
}

TEST(AssetInstanceViewProviderTest, SymbolPartsAndFallback)
{
    Scene scene;
    Vorn::Asset *symbol = nullptr;
    scene.edit([&] {
        symbol = scene.document.createObject<Vorn::Asset>();
        auto *line = scene.document.createObject<Vorn::LineObject>();
        line->endPointAttribute().set(200, 0, 0);
        line->strokeFill().strokeWidth.set(10);
        auto *open = scene.document.createObject<Vorn::PolylineObject>();
        open->pointsAttribute().set({{0, 0, 0}, {0, 100, 0}, {50, 100, 0}});
        for (Vorn::SceneObject *o : {static_cast<Vorn::SceneObject *>(line), static_cast<Vorn::SceneObject *>(open)}) {
            symbol->childObjectsAttribute().append(o);
            o->parentAssetLink().set(symbol);
        }
    });
    auto *item = scene.make<Vorn::AssetInstance>([&](Vorn::AssetInstance &a) {
        a.symbolAssetLink().set(symbol);
        a.locationAttribute().set(1000, 1000, 0);
    });
    QCoreApplication::processEvents(); // made inside a transaction: built on the next turn
    Vorn::AssetInstanceViewProvider *provider = assetTestProvider(scene, item);
    ASSERT_TRUE(provider->symbolPartsActive());
    ASSERT_EQ(provider->extraRenderableIds().size(), 2);
    const Vorn::Renderable2D *part1
        = scene.renderer.getRenderable(Vorn::derivedRenderableId(item->id(), 1), false);
    ASSERT_NE(part1, nullptr);
    EXPECT_EQ(part1->path.boundingRect(), QRectF(1000, 1000, 200, 0));
    EXPECT_EQ(part1->fillMode, 0);
    EXPECT_TRUE(part1->noPick && part1->noSnap && part1->selectionOutlineHidden);
    EXPECT_EQ(part1->ownerId, item->id());
    EXPECT_EQ(scene.renderer.getRenderable(Vorn::derivedRenderableId(item->id(), 2), false)->fillMode, 0);
    Vorn::Renderable2D *primary = scene.primary(item);
    EXPECT_EQ(primary->fillMode, 0);
    EXPECT_FALSE(primary->strokeEnabled);
    EXPECT_EQ(primary->path.boundingRect(), QRectF(1000, 1000, 200, 100));
    EXPECT_EQ(primary->snapCenter, QPointF(1000, 1000));

    // No symbol and no model: the 1000 x 1000 box with diagonals, turned with the item.
    auto *plain = scene.make<Vorn::AssetInstance>([](Vorn::AssetInstance &a) {
        a.locationAttribute().set(-5000, 0, 0);
        a.rotationAttribute().set(0, 0, std::numbers::pi / 4);
    });
    QCoreApplication::processEvents();
    const QRectF box = scene.primary(plain)->path.boundingRect();
    EXPECT_NEAR(box.width(), 1000 * std::sqrt(2.0), 1e-6);
    EXPECT_NEAR(box.center().x(), -5000, 1e-6);
    EXPECT_EQ(scene.primary(plain)->path.elementCount(), 5 + 4);
}

TEST(AssetInstanceViewProviderTest, MovesInsideATransactionTranslate)
{
    Scene scene;
    Vorn::Asset *symbol = nullptr;
    scene.edit([&] {
        symbol = scene.document.createObject<Vorn::Asset>();
        auto *line = scene.document.createObject<Vorn::LineObject>();
        line->endPointAttribute().set(100, 0, 0);
        line->parentAssetLink().set(symbol);
        symbol->childObjectsAttribute().append(line);
    });
    auto *item = scene.make<Vorn::AssetInstance>([&](Vorn::AssetInstance &a) { a.symbolAssetLink().set(symbol); });
    QCoreApplication::processEvents();
    Vorn::AssetInstanceViewProvider *provider = assetTestProvider(scene, item);
    const Vorn::UniqueId partId = Vorn::derivedRenderableId(item->id(), 1);
    const quint64 sequence = scene.renderer.getRenderable(partId, false)->sequence;

    Vorn::perf::reset();
    scene.document.openTransaction(QStringLiteral("Move"));
    item->locationAttribute().set(300, 40, 0);
    EXPECT_EQ(assetTestCount("vp.assetinstance.translate"), 1);
    EXPECT_EQ(scene.renderer.getRenderable(partId, false)->path.boundingRect(), QRectF(300, 40, 100, 0));
    EXPECT_EQ(scene.renderer.getRenderable(partId, false)->sequence, sequence); // moved, not re-made
    EXPECT_EQ(scene.primary(item)->snapCenter, QPointF(300, 40));

    // The same place again and a turn: not translations; one deferred rebuild.
    item->locationAttribute().set(300, 40, 0);
    item->rotationAttribute().set(0, 0, 0.5);
    EXPECT_TRUE(provider->refreshPending());
    scene.document.commitTransaction();
    EXPECT_EQ(assetTestCount("vp.assetinstance.build"), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(assetTestCount("vp.assetinstance.build"), 1);
    EXPECT_FALSE(provider->refreshPending());
    EXPECT_NEAR(scene.renderer.getRenderable(partId, false)->path.elementAt(1).y, 40 + 100 * std::sin(0.5), 1e-6);
}

Vorn::EquipmentObject *assetTestEquipment(Scene &scene, const QString &kind)
{
    Vorn::ObjectType *type = Vorn::ensureObjectType(&scene.document, kind);
    return scene.make<Vorn::EquipmentObject>([&](Vorn::EquipmentObject &e) {
        e.objectTypeLink().set(type);
        Vorn::applyTypeSchema(&e, type);
    });
}

TEST(AssetInstanceViewProviderTest, EquipmentFootprints)
{
    Scene scene;
    Vorn::EquipmentObject *truss = assetTestEquipment(scene, QStringLiteral("Straight Truss"));
    ASSERT_EQ(truss->objectTypeName(), QStringLiteral("Straight Truss"));
    scene.edit([&] {
        truss->setNumberParameter(QStringLiteral("length"), 4000.0);
        truss->setNumberParameter(QStringLiteral("width"), 1000.0);
    });
    QCoreApplication::processEvents();
    QPainterPath path = Vorn::equipmentFootprintPath(truss);
    EXPECT_EQ(path.boundingRect(), QRectF(-2000, -500, 4000, 1000));
    EXPECT_EQ(path.elementCount(), 5 + 1 + 4); // rectangle, then the lacing zigzag
    EXPECT_EQ(scene.primary(truss)->path.boundingRect(), QRectF(-2000, -500, 4000, 1000));
    scene.edit([&] { truss->setNumberParameter(QStringLiteral("width"), 5000.0); });
    EXPECT_EQ(Vorn::equipmentFootprintPath(truss).elementCount(), 5); // no lacing

    // Three custom outline points: a closed triangle, whatever the kind.
    Vorn::EquipmentObject *piece = assetTestEquipment(scene, QStringLiteral("Custom Stage Piece"));
    scene.edit([&] {
        piece->setStringParameter(QStringLiteral("footprint"), QStringLiteral("{\"pts\":[[0,0],[100,0],[0,80]]}"));
    });
    path = Vorn::equipmentFootprintPath(piece);
    EXPECT_EQ(path.boundingRect(), QRectF(0, 0, 100, 80));
    EXPECT_TRUE(path.contains(QPointF(20, 20)));
}

TEST(AssetInstanceViewProviderTest, ProjectedModelAndSoupArrivals)
{
    Scene scene;
    // The model asset comes from the document's store: providers made from now on read it.
    Vorn::DocumentStore store;
    scene.providers.setDocumentStore(&store);
    // A 5 cm triangle in metres with y up, as a GLB; it faces down in the model, so up in plan.
    const QString assetId = store.assetStore().storeRawAsset(
        Vorn::convertModelToGlb("v 0 0 0\nv 0.05 0 0\nv 0 0 0.05\nf 1 2 3\n", QStringLiteral("obj"), 1.0),
        QStringLiteral("model/gltf-binary"), QStringLiteral("triangle"));
    ASSERT_FALSE(assetId.isEmpty());
    Vorn::AssetInstance *item = nullptr;
    Vorn::SceneObject3D *mesh = nullptr;
    Vorn::SceneObject3D *model = nullptr;
    scene.edit([&] {
        auto *group = scene.document.createObject<Vorn::SceneGroup>();
        item = scene.document.createObject<Vorn::AssetInstance>();
        mesh = scene.document.createObject<Vorn::SceneObject3D>();
        mesh->setMesh({{0, 0, 0}, {400, 0, 0}, {0, 300, 0}}, {{0, 0, 0}, {400, 0, 0}});
        group->appendChild(item);
        group->appendChild(mesh);
        group->locationAttribute().set(1000, 0, 0);
    });
    QCoreApplication::processEvents();
    Vorn::AssetInstanceViewProvider *provider = assetTestProvider(scene, item);
    ASSERT_TRUE(provider->projectedPartsActive());
    const Vorn::Renderable2D *primary = scene.primary(item);
    ASSERT_TRUE(primary->projected);
    // The stored triangle seen from above: its three outline lines and its face.
    ASSERT_EQ(primary->projected->lines.size(), 3);
    float left = 1e9f, right = -1e9f;
    for (const Vorn::ProjectedGeometry::Line &line : std::as_const(primary->projected->lines)) {
        left = std::min({left, line.start.x, line.end.x});
        right = std::max({right, line.start.x, line.end.x});
        EXPECT_TRUE(line.strong);
    }
    EXPECT_FLOAT_EQ(left, 1000.0f);
    EXPECT_FLOAT_EQ(right, 1400.0f);
    EXPECT_EQ(primary->projected->indices.size(), 3);
    EXPECT_EQ(primary->fillMode, 0);

    // A model from the mesh cache arrives later: only a provider waiting for it rebuilds.
    scene.edit([&] {
        model = scene.document.createObject<Vorn::SceneObject3D>();
        model->meshAssetIdAttribute().set(assetId);
        model->meshFormatAttribute().set(QStringLiteral("glb"));
        qobject_cast<Vorn::SceneGroup *>(item->parentGroupLink().target())->appendChild(model);
        mesh->setMesh({}, {});
    });
    // Another asset's soup rebuilds nothing; this one's, read in the background, draws the model.
    QCoreApplication::processEvents();
    Vorn::perf::reset();
    Q_EMIT Vorn::MeshSoupCache::instance()->soupReady(QStringLiteral("soup-b"));
    EXPECT_EQ(assetTestCount("vp.assetinstance.build"), 0);
    // The model is 5 cm (500 units) wide against the stored triangle's 400.
    const auto rightmost = [](const Vorn::ProjectedGeometry *art) {
        float x = 0.0f;
        for (const Vorn::ProjectedGeometry::Line &line : art->lines)
            x = std::max({x, line.start.x, line.end.x});
        return x;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const auto *art = scene.primary(item)->projected.get();
        return art && art->lines.size() == 3 && rightmost(art) > 1450.0f;
    }, 30000));
    EXPECT_TRUE(provider->projectedPartsActive());
    const auto *projected = scene.primary(item)->projected.get();
    EXPECT_EQ(projected->lines.size(), 3); // the triangle's edges
    EXPECT_EQ(projected->indices.size(), 3);  // and its face, seen from above
    float maxX = 0.0f;
    for (const Vorn::ProjectedGeometry::Line &s : projected->lines) {
        maxX = std::max({maxX, s.start.x, s.end.x});
        EXPECT_TRUE(s.strong); // its outline
    }
    EXPECT_NEAR(maxX, 1000.0f + 500.0f, 1e-3f); // 5 cm in scene units, from the group's x of 1000
}

// A model part whose faces all look down shows only its lines from above:
// the item is still drawn (and reaches as far) as those lines.
TEST(AssetInstanceViewProviderTest, ModelPartWithoutUpwardFacesIsDrawnByItsLines)
{
    Scene scene;
    Vorn::AssetInstance *item = nullptr;
    scene.edit([&] {
        auto *group = scene.document.createObject<Vorn::SceneGroup>();
        item = scene.document.createObject<Vorn::AssetInstance>();
        item->strokeFill().strokeColor.set(qint32(0xff000000u));
        auto *mesh = scene.document.createObject<Vorn::SceneObject3D>();
        mesh->setMesh({{0, 0, 0}, {0, 300, 0}, {400, 0, 0}}, {});
        group->appendChild(item);
        group->appendChild(mesh);
        group->locationAttribute().set(1000, 1000, 0);
    });
    const Vorn::Renderable2D *primary = scene.primary(item);
    ASSERT_TRUE(primary && primary->projected);
    EXPECT_TRUE(primary->projected->indices.isEmpty());
    EXPECT_TRUE(primary->bounds.contains(QRectF(1000, 1000, 400, 300).adjusted(1, 1, -1, -1)));
    // One pixel is 10 units; the edge along y = 1000 runs through pixel row 5.
    const QImage picture = scene.picture(QRectF(950, 950, 500, 400), 10.0);
    int inked = 0;
    for (int x = 10; x < 40; ++x)
        inked += picture.pixelColor(x, 5).lightness() < 128;
    EXPECT_GT(inked, 25);
}

} // namespace
