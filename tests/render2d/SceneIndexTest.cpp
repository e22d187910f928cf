// Scene index invariants of Scene2DRenderer: a new record starts with the
// documented initial state; every record sits in the stacking order once,
// ordered by (z, creation); slots are dense and reused last-in first-out; a
// placed record is at its tileIndex in the member list of its tile key; the
// spatial grid answers region queries exactly like a scan over the records'
// bounds through inserts, changes, moves, removals and bulk loads; every
// change produces the narrowest rebuild request.

#include "RenderTestSupport.h"

#include "render2d/GridCoordinates.h"
#include "render2d/Scene2DRenderer.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainterPath>

#include <cmath>
#include <random>
#include <set>

namespace {

using Vorn::Renderable2D;
using Vorn::Scene2DRenderer;
using Vorn::UniqueId;
using RenderTest::makeRecord;
using RenderTest::readyTiles;

// Checks invariants 1 to 3 over the whole renderer.
void expectIndexConsistent(const Scene2DRenderer &r)
{
    ASSERT_EQ(r.zOrder.size(), r.renderables.size());
    std::set<qint32> usedSlots;
    for (const auto &entry : r.renderables) {
        const Renderable2D *rec = entry.second;
        EXPECT_EQ(r.zOrder.count(const_cast<Renderable2D *>(rec)), 1u);
        EXPECT_TRUE(usedSlots.insert(rec->slot).second);
        if (rec->tileKey == Vorn::kTileNotPlaced) {
            EXPECT_EQ(rec->tileIndex, -1);
        } else {
            const auto list = r.tileMembers.find(rec->tileKey);
            ASSERT_NE(list, r.tileMembers.end());
            ASSERT_GE(rec->tileIndex, 0);
            ASSERT_LT(size_t(rec->tileIndex), list->second.size());
            EXPECT_EQ(list->second[size_t(rec->tileIndex)], rec);
        }
    }
    size_t listed = 0;
    for (const auto &list : r.tileMembers) {
        EXPECT_FALSE(list.second.empty());
        listed += list.second.size();
    }
    size_t placed = 0;
    for (const auto &entry : r.renderables)
        placed += entry.second->tileKey != Vorn::kTileNotPlaced;
    EXPECT_EQ(listed, placed);
}

TEST(Renderable2D, InitialStateAndSetters)
{
    Scene2DRenderer r;
    Renderable2D *rec = r.getRenderable(UniqueId::create(), true);
    EXPECT_EQ(rec->fillMode, 0);
    EXPECT_FALSE(rec->strokeEnabled);
    EXPECT_TRUE(rec->visible);
    EXPECT_EQ(rec->opacity, 1.0);
    EXPECT_EQ(rec->opacityFactor, 1.0);
    EXPECT_EQ(rec->fillOpacity, 1.0);
    EXPECT_EQ(rec->strokeWidth, 1.0);
    EXPECT_EQ(rec->tileKey, Vorn::kTileNotPlaced);
    EXPECT_EQ(rec->tileIndex, -1);
    for (const Renderable2D::Slice &s : {rec->fillSlice, rec->strokeSlice}) {
        EXPECT_EQ(s.offset, -1);
        EXPECT_EQ(s.count, 0);
    }
    EXPECT_EQ(rec->fillArenaOffset, -1);
    EXPECT_EQ(rec->strokeArenaOffset, -1);
    EXPECT_TRUE(rec->geometryDirty && rec->gpuDirty && rec->textureDirty);

    rec->geometryDirty = rec->gpuDirty = rec->textureDirty = false;
    QPainterPath path;
    path.addRect(0, 0, 4, 4);
    rec->setPath(path);
    EXPECT_TRUE(rec->geometryDirty && rec->gpuDirty);
    EXPECT_FALSE(rec->textureDirty);

    rec->geometryDirty = rec->gpuDirty = false;
    QImage premultiplied(2, 2, QImage::Format_ARGB32_Premultiplied);
    premultiplied.fill(QColor(255, 0, 0, 128));
    rec->setImage(premultiplied);
    EXPECT_EQ(rec->image.format(), QImage::Format_RGBA8888);
    EXPECT_TRUE(rec->textureDirty);
    EXPECT_FALSE(rec->geometryDirty || rec->gpuDirty);
}

TEST(Renderable2D, CentreGrowsBoundsAndPathDropsIt)
{
    const struct { QRectF before; QPointF c; QRectF after; } cases[] = {
        {QRectF(0, 0, 4, 4), QPointF(10, 10), QRectF(0, 0, 10, 10)},
        {QRectF(0, 0, 4, 4), QPointF(-2, 1), QRectF(-2, 0, 6, 4)},
        {QRectF(0, 0, 0, 0), QPointF(3, -5), QRectF(0, -5, 3, 5)},
    };
    for (const auto &c : cases) {
        Vorn::Renderable2D rec{UniqueId::create()};
        rec.bounds = c.before;
        rec.setCenter(c.c);
        EXPECT_EQ(rec.bounds, c.after);
        rec.geometryDirty = false;
        rec.clearCenter();
        EXPECT_TRUE(rec.geometryDirty);
        EXPECT_EQ(rec.bounds, c.after); // not shrunk
        rec.geometryDirty = false;
        rec.clearCenter(); // nothing to clear
        EXPECT_FALSE(rec.geometryDirty);
    }
    Vorn::Renderable2D rec{UniqueId::create()};
    rec.setCenter(QPointF(50, 50));
    QPainterPath path;
    path.addRect(1, 2, 3, 4);
    rec.setPath(path);
    EXPECT_FALSE(rec.hasCenter);
    EXPECT_EQ(rec.center, QPointF());
    EXPECT_EQ(rec.bounds, QRectF(1, 2, 3, 4));
}

TEST(SceneIndex, GetRenderableCreatesOnce)
{
    Scene2DRenderer r;
    const UniqueId id = UniqueId::create();
    EXPECT_EQ(r.getRenderable(id, false), nullptr);
    EXPECT_TRUE(r.renderables.empty());
    Renderable2D *a = r.getRenderable(id, true);
    EXPECT_EQ(r.getRenderable(id, true), a);
    EXPECT_EQ(r.getRenderable(id, false), a);
    EXPECT_EQ(r.renderables.size(), 1u);
    EXPECT_EQ(a->sequence, 1u);
    EXPECT_EQ(r.nextSequence, 2u);
}

TEST(SceneIndex, SlotsAreReusedLastInFirstOut)
{
    Scene2DRenderer r;
    std::vector<UniqueId> ids;
    for (int i = 0; i < 3; ++i) {
        ids.push_back(UniqueId::create());
        r.getRenderable(ids.back(), true);
    }
    r.removeRenderable(ids[1]);
    EXPECT_EQ(r.getRenderable(UniqueId::create(), true)->slot, 1);
    EXPECT_EQ(r.getRenderable(UniqueId::create(), true)->slot, 3);
}

TEST(SceneIndex, UnannouncedRecordIsCountedOnlyBySceneBounds)
{
    Scene2DRenderer r;
    readyTiles(r);
    const UniqueId id = UniqueId::create();
    Renderable2D *rec = r.getRenderable(id, true);
    QPainterPath path;
    path.addRect(10, 10, 5, 5);
    rec->setPath(path);
    EXPECT_EQ(rec->tileKey, Vorn::kTileNotPlaced);
    EXPECT_TRUE(r.tileMembers.empty());
    EXPECT_FALSE(r.spatialGrid.contains(id));
    EXPECT_EQ(r.sceneBounds(), QRectF(10, 10, 5, 5));
}

TEST(SceneIndex, SceneBoundsSkipsHiddenTransparentAndDegenerate)
{
    Scene2DRenderer r;
    EXPECT_EQ(r.sceneBounds(), QRectF(0, 0, 0, 0));
    makeRecord(r, QRectF(0, 0, 10, 10))->visible = false;
    makeRecord(r, QRectF(0, 0, 10, 10))->opacityFactor = 0.0;
    makeRecord(r, QRectF(5, 5, 0, 10));
    EXPECT_EQ(r.sceneBounds(), QRectF(0, 0, 0, 0));
    makeRecord(r, QRectF(-5, 2, 10, 10));
    makeRecord(r, QRectF(20, 30, 1, 1));
    EXPECT_EQ(r.sceneBounds(), QRectF(-5, 2, 26, 29));
}

TEST(SceneIndex, EqualZKeepsCreationOrder)
{
    Scene2DRenderer r;
    readyTiles(r);
    Renderable2D *a = makeRecord(r, QRectF(0, 0, 1, 1), 5.0);
    Renderable2D *b = makeRecord(r, QRectF(0, 0, 1, 1), 5.0);
    Renderable2D *c = makeRecord(r, QRectF(0, 0, 1, 1), 1.0);
    EXPECT_EQ(RenderTest::zOrderList(r), (std::vector<Renderable2D *>{c, a, b}));
    // Changing the later one first, then the earlier, keeps a before b.
    b->z = 7.0;
    r.renderableChanged(b->id);
    a->z = 7.0;
    r.renderableChanged(a->id);
    EXPECT_EQ(RenderTest::zOrderList(r), (std::vector<Renderable2D *>{c, a, b}));
    expectIndexConsistent(r);
}

TEST(SceneIndex, ZChangeMarksOrderAndOwnTile)
{
    Scene2DRenderer r;
    readyTiles(r);
    Renderable2D *a = makeRecord(r, QRectF(100, 100, 10, 10), 0.0);
    r.dirtyTiles.clear();
    r.zOrderChanged = false;
    a->z = 3.0;
    r.renderableChanged(a->id);
    EXPECT_TRUE(r.zOrderChanged);
    EXPECT_EQ(a->zKey, 3.0);
    EXPECT_EQ(r.dirtyTiles, std::unordered_set<qint64>{a->tileKey});
}

TEST(SceneIndex, TileKeysFloorTheCentre)
{
    Scene2DRenderer r;
    readyTiles(r, 16000.0);
    const struct { QRectF rect; qint64 key; } cases[] = {
        {QRectF(39990, -110, 20, 20), qint64(0x00000002FFFFFFFFll)},           // centre (40000, -100)
        {QRectF(-8010, 7990, 20, 20), qint64(0xFFFFFFFF00000000ull)},           // centre (-8000, 8000)
        {QRectF(-8000.5, 0, 1, 1), qint64(0xFFFFFFFF00000000ull)},              // x = -0.5 T: ix = -1
        {QRectF(15990, 15990, 20, 20), Vorn::packGridKey(1, 1)},                // on a border: positive side
        {QRectF(0, 0, 16000, 10), Vorn::packGridKey(0, 0)},                     // exactly a tile wide fits
        {QRectF(0, 0, 16000.5, 10), Vorn::kTileOversized},                      // a little wider does not
    };
    for (const auto &c : cases)
        EXPECT_EQ(makeRecord(r, c.rect)->tileKey, c.key) << c.rect.x();

    Renderable2D *nan = r.getRenderable(UniqueId::create(), true);
    nan->bounds = QRectF(std::nan(""), std::nan(""), std::nan(""), std::nan(""));
    nan->fillMode = 1;
    r.renderableChanged(nan->id);
    EXPECT_EQ(nan->tileKey, qint64(0x8000000080000000ull));
    expectIndexConsistent(r);
}

TEST(SceneIndex, BakedRecordGrowingAndShrinking)
{
    Scene2DRenderer r;
    readyTiles(r);
    Renderable2D *a = makeRecord(r, QRectF(100, 100, 10, 10));
    const qint64 home = a->tileKey;
    r.dirtyTiles.clear();
    r.oversizedChanged = false;

    QPainterPath big;
    big.addRect(0, 0, 20000, 10);
    a->setPath(big);
    r.renderableChanged(a->id);
    EXPECT_EQ(a->tileKey, Vorn::kTileOversized);
    EXPECT_TRUE(r.oversizedChanged);
    EXPECT_EQ(r.dirtyTiles, std::unordered_set<qint64>{home});

    r.renderableChanged(a->id); // still big: an in-place change of the bucket
    EXPECT_EQ(r.changedOversized, std::vector<Renderable2D *>{a});

    QPainterPath small;
    small.addRect(20000, 20000, 10, 10);
    a->setPath(small);
    r.dirtyTiles.clear();
    r.renderableChanged(a->id);
    EXPECT_EQ(a->tileKey, Vorn::packGridKey(1, 1));
    EXPECT_EQ(r.dirtyTiles, std::unordered_set<qint64>{a->tileKey});
    expectIndexConsistent(r);
}

TEST(SceneIndex, IndividuallyDrawnMoveChangesOnlyLiveLists)
{
    Scene2DRenderer r;
    readyTiles(r);
    Renderable2D *img = makeRecord(r, QRectF(100, 100, 10, 10), 0.0, 3); // textured: drawn one by one
    EXPECT_FALSE(Scene2DRenderer::isBaked(img));
    const qint64 first = img->tileKey;
    r.dirtyTiles.clear();

    QPainterPath moved;
    moved.addRect(40000, 100, 10, 10);
    img->setPath(moved);
    r.renderableChanged(img->id);
    EXPECT_NE(img->tileKey, first);
    EXPECT_TRUE(r.dirtyTiles.empty());
    ASSERT_EQ(r.tiles.count(img->tileKey), 1u);
    EXPECT_EQ(r.tiles[img->tileKey].liveRenderables, QList<Renderable2D *>{img});
    EXPECT_EQ(r.tiles[img->tileKey].bounds, QRectF(40000, 100, 10, 10));

    QPainterPath big;
    big.addRect(0, 0, 50000, 50000);
    img->setPath(big);
    r.renderableChanged(img->id);
    EXPECT_EQ(img->tileKey, Vorn::kTileOversized);
    EXPECT_TRUE(r.tiles[Vorn::packGridKey(2, 0)].liveRenderables.isEmpty());
    EXPECT_EQ(r.oversizedTile.liveRenderables, QList<Renderable2D *>{img});
    EXPECT_TRUE(r.dirtyTiles.empty());
    expectIndexConsistent(r);

    // Removal leaves no dangling pointer in the bucket's lists.
    r.removeRenderable(img->id);
    EXPECT_TRUE(r.oversizedTile.liveRenderables.isEmpty());
    EXPECT_TRUE(r.oversizedChanged);
}

TEST(SceneIndex, ChangesBeforeTheTileGridAskForAFullRebuild)
{
    Scene2DRenderer r;
    Renderable2D *a = r.getRenderable(UniqueId::create(), true);
    r.fullRebuild = r.tilesInvalid = false; // but no tile size yet
    a->bounds = QRectF(0, 0, 1, 1);
    r.renderableChanged(a->id);
    EXPECT_TRUE(r.fullRebuild && r.tilesInvalid);
    EXPECT_EQ(a->tileKey, Vorn::kTileNotPlaced);
    EXPECT_TRUE(r.spatialGrid.contains(a->id)); // the grid is kept current regardless
}

TEST(SceneIndex, RemovalOfUnknownIdStillFlushesPendingWork)
{
    Scene2DRenderer r;
    readyTiles(r);
    Renderable2D *a = makeRecord(r, QRectF(100, 100, 10, 10));
    r.dirtyTiles.clear();
    r.inPlaceMoved.push_back(a);
    r.changedOversized.push_back(a);
    r.removeRenderable(UniqueId::create());
    EXPECT_TRUE(r.inPlaceMoved.empty());
    EXPECT_TRUE(r.changedOversized.empty());
    EXPECT_TRUE(r.oversizedChanged);
    EXPECT_EQ(r.dirtyTiles.count(a->tileKey), 1u);
    EXPECT_TRUE(r.fullRebuild && r.tilesInvalid);
    EXPECT_TRUE(r.quickMembershipChanged);
}

TEST(SceneIndex, RemovalDirtiesOnlyTheOldTile)
{
    Scene2DRenderer r;
    readyTiles(r);
    Renderable2D *a = makeRecord(r, QRectF(100, 100, 10, 10));
    Renderable2D *b = makeRecord(r, QRectF(120, 100, 10, 10));
    Renderable2D *img = makeRecord(r, QRectF(130, 100, 10, 10), 0.0, 3);
    const qint64 key = a->tileKey;
    const UniqueId bId = b->id;
    r.dirtyTiles.clear();
    r.setSelectionHighlight({bId}, Qt::blue, 2.0);
    r.selectionDirty = false;
    r.removeRenderable(bId);
    r.removeRenderable(img->id);
    EXPECT_FALSE(r.fullRebuild);
    EXPECT_EQ(r.dirtyTiles, std::unordered_set<qint64>{key});
    EXPECT_TRUE(r.selectedIds.empty());
    EXPECT_TRUE(r.selectionDirty);
    EXPECT_FALSE(r.spatialGrid.contains(bId));
    expectIndexConsistent(r);
}

// Callers remove a record by its own id, which lives inside the record being
// deleted: the selection must still lose that id (the sanitizer build reports
// any read of the freed record).
TEST(SceneIndex, RemovalByTheRecordsOwnIdForgetsItsSelection)
{
    Scene2DRenderer r;
    readyTiles(r);
    Renderable2D *kept = makeRecord(r, QRectF(100, 100, 10, 10));
    Renderable2D *removed = makeRecord(r, QRectF(120, 100, 10, 10));
    const UniqueId keptId = kept->id;
    const UniqueId removedId = removed->id;
    r.setSelectionHighlight({keptId, removedId}, Qt::blue, 2.0);
    r.selectionDirty = false;
    r.removeRenderable(removed->id);
    EXPECT_EQ(r.selectedIds, std::unordered_set<UniqueId>{keptId});
    EXPECT_TRUE(r.selectionDirty);
    EXPECT_EQ(r.renderables.count(removedId), 0u);
    EXPECT_FALSE(r.spatialGrid.contains(removedId));
    expectIndexConsistent(r);
}

TEST(SceneIndex, ChangeLogs)
{
    Scene2DRenderer r;
    readyTiles(r);
    Renderable2D *a = makeRecord(r, QRectF(0, 0, 10, 10));
    EXPECT_TRUE(r.quickChangedIds.empty()); // not filled during a full sync
    EXPECT_EQ(r.viewerChangedIds.count(a->id), 1u);
    r.quickFullSync = false;
    r.viewerChangedIds.clear();
    r.renderableChanged(a->id);
    EXPECT_EQ(r.quickChangedIds.count(a->id), 1u);

    // A pure in-place move writes no change log.
    r.quickChangedIds.clear();
    r.viewerChangedIds.clear();
    a->geometryDirty = false;
    a->fillSlice = {0, 0, true};
    a->solidFill.indices = {0, 1, 2};
    a->solidFill.vertices = {0, 0, 10, 0, 0, 10};
    a->fillSlice.count = 3;
    a->fillIndexHash = Scene2DRenderer::indexHash(a->solidFill.indices);
    r.transformRenderables({a->id}, QTransform::fromTranslate(5, 5));
    EXPECT_EQ(r.inPlaceMoved, std::vector<Renderable2D *>{a});
    EXPECT_TRUE(r.quickChangedIds.empty());
    EXPECT_TRUE(r.viewerChangedIds.empty());
}

TEST(SceneIndex, TransformInPlaceOrThroughChange)
{
    Scene2DRenderer r;
    readyTiles(r);
    Renderable2D *a = makeRecord(r, QRectF(100, 100, 10, 10));
    // Pretend the record was tessellated and baked opaque into its tile.
    a->geometryDirty = false;
    a->solidFill.vertices = {100, 100, 110, 100, 100, 110};
    a->solidFill.indices = {0, 1, 2};
    a->fillSlice = {0, 3, true};
    a->fillIndexHash = Scene2DRenderer::indexHash(a->solidFill.indices);
    a->stencilFill.bounds = QRectF(100, 100, 10, 10);
    // Laid out text is drawn through its own transform (its page at 100, 100).
    a->textTransform = QTransform::fromScale(0.5, 0.5) * QTransform::fromTranslate(100, 100);
    r.dirtyTiles.clear();

    r.transformRenderables({a->id}, QTransform());
    EXPECT_TRUE(r.inPlaceMoved.empty());
    EXPECT_EQ(a->bounds, QRectF(100, 100, 10, 10));

    r.transformRenderables({a->id, UniqueId::create()}, QTransform::fromTranslate(50, 20));
    EXPECT_EQ(r.inPlaceMoved, std::vector<Renderable2D *>{a});
    EXPECT_EQ(a->bounds, QRectF(150, 120, 10, 10));
    EXPECT_EQ(a->solidFill.vertices[0], 150.0f);
    EXPECT_EQ(a->coverQuad[3][0], 160.0f);
    EXPECT_EQ(a->textTransform.map(QPointF(0, 0)), QPointF(150, 120)) << "the text moves with its record";
    EXPECT_EQ(a->textTransform.map(QPointF(10, 0)), QPointF(155, 120));
    EXPECT_TRUE(r.dirtyTiles.empty());
    EXPECT_EQ(r.spatialGrid.queryPoint(QPointF(155, 125)), QList<UniqueId>{a->id});

    // Across a tile border the move goes through renderableChanged.
    r.inPlaceMoved.clear();
    const qint64 oldKey = a->tileKey;
    r.transformRenderables({a->id}, QTransform::fromTranslate(20000, 0));
    EXPECT_TRUE(r.inPlaceMoved.empty());
    EXPECT_EQ(r.dirtyTiles.count(oldKey), 1u);
    EXPECT_EQ(r.dirtyTiles.count(a->tileKey), 1u);
    EXPECT_NE(oldKey, a->tileKey);
}

TEST(SceneIndex, SlicesStillValid)
{
    Scene2DRenderer r;
    Renderable2D rec{UniqueId::create()};
    rec.fillMode = 1;
    rec.fillColor = QColor(0, 0, 0, 255);
    rec.solidFill.vertices = {0, 0, 1, 0, 0, 1};
    rec.solidFill.indices = {0, 1, 2};
    rec.fillSlice = {4, 3, true};
    rec.fillIndexHash = Scene2DRenderer::indexHash(rec.solidFill.indices);
    EXPECT_TRUE(r.slicesStillValid(&rec));

    const auto withChange = [&](auto change) {
        Renderable2D copy{UniqueId::create()};
        copy.fillMode = rec.fillMode;
        copy.fillColor = rec.fillColor;
        copy.solidFill = rec.solidFill;
        copy.fillSlice = rec.fillSlice;
        copy.fillIndexHash = rec.fillIndexHash;
        change(copy);
        return r.slicesStillValid(&copy);
    };
    EXPECT_FALSE(withChange([](Renderable2D &c) { c.visible = false; }));
    EXPECT_FALSE(withChange([](Renderable2D &c) { c.fillOpacity = 0.5; })); // now translucent: not in the tile
    EXPECT_FALSE(withChange([](Renderable2D &c) { c.solidFill.indices = {0, 2, 1}; }));
    EXPECT_FALSE(withChange([](Renderable2D &c) { c.fillSlice.count = 2; }));
    EXPECT_FALSE(withChange([](Renderable2D &c) {
        c.strokeEnabled = true;
        c.strokeMesh.indices = {0, 1, 2};
    }));
    EXPECT_TRUE(withChange([](Renderable2D &c) {
        c.fillOpacity = 0.5;
        c.fillSlice.inTile = false;
    }));
}

TEST(SceneIndex, TransformMapsCentreSnapsAndImageQuad)
{
    Scene2DRenderer r;
    Renderable2D *rec = r.getRenderable(UniqueId::create(), true);
    rec->fillMode = 3;
    rec->bounds = QRectF(0, 0, 10, 20);
    rec->hasSnapCenter = true;
    rec->snapCenter = QPointF(5, 5);
    rec->hasSnapPoints = true;
    rec->snapPoints = {QPointF(1, 1)};
    r.transformRenderables({rec->id}, QTransform().rotate(90));
    EXPECT_TRUE(rec->hasImageQuad);
    EXPECT_NEAR(rec->imageQuad[1].x(), 0.0, 1e-12); // (10, 0) turned by 90 degrees
    EXPECT_NEAR(rec->imageQuad[1].y(), 10.0, 1e-12);
    EXPECT_NEAR(rec->snapCenter.x(), -5.0, 1e-12);
    EXPECT_NEAR(rec->snapPoints[0].y(), 1.0, 1e-12);
    EXPECT_NEAR(rec->bounds.width(), 20.0, 1e-12);

    r.transformRenderables({rec->id}, QTransform::fromTranslate(100, 0));
    EXPECT_NEAR(rec->imageQuad[1].x(), 100.0, 1e-12);

    Renderable2D *pie = r.getRenderable(UniqueId::create(), true);
    QPainterPath arc;
    arc.addRect(0, 0, 10, 10);
    pie->setPath(arc);
    pie->setCenter(QPointF(20, 20));
    r.transformRenderables({pie->id}, QTransform::fromTranslate(1, 1));
    EXPECT_EQ(pie->center, QPointF(21, 21));
    EXPECT_EQ(pie->bounds, QRectF(1, 1, 20, 20));
}

TEST(SceneIndex, BulkInsertChoosesCellSizeOnce)
{
    const struct { std::vector<double> sizes; double cell; } cases[] = {
        {{10, 20, 30, 40}, 256.0},
        {{5000000}, 1000000.0},
        {{700, 300, 900}, 700.0},
        {{0}, 1000.0},
    };
    for (const auto &c : cases) {
        Scene2DRenderer r;
        r.beginBulkInsert();
        r.beginBulkInsert();
        for (double s : c.sizes)
            makeRecord(r, QRectF(0, 0, s, s / 2));
        EXPECT_TRUE(r.spatialGrid.isEmpty());
        r.endBulkInsert();
        EXPECT_TRUE(r.spatialGrid.isEmpty()); // nested: only the outermost end updates
        r.endBulkInsert();
        EXPECT_EQ(r.spatialGrid.cellSize(), c.cell);
        EXPECT_EQ(r.spatialGrid.size(), int(c.sizes.size()));
        EXPECT_TRUE(r.pendingGridIds.empty());

        r.beginBulkInsert();
        makeRecord(r, QRectF(0, 0, 123456, 1));
        r.endBulkInsert();
        EXPECT_EQ(r.spatialGrid.cellSize(), c.cell); // a non-empty grid keeps its cells
    }
    Scene2DRenderer r;
    r.endBulkInsert(); // unmatched: nothing happens
    EXPECT_EQ(r.bulkDepth, 0);
}

TEST(SceneIndex, ClearKeepsSequenceAndRestartsSlots)
{
    Scene2DRenderer r;
    readyTiles(r);
    makeRecord(r, QRectF(0, 0, 1, 1));
    makeRecord(r, QRectF(0, 0, 1, 1));
    r.setSelectionHighlight({r.renderables.begin()->first}, Qt::green, 3.0);
    r.clear();
    EXPECT_TRUE(r.renderables.empty());
    EXPECT_TRUE(r.zOrder.empty());
    EXPECT_TRUE(r.tileMembers.empty());
    EXPECT_TRUE(r.spatialGrid.isEmpty());
    EXPECT_TRUE(r.selectedIds.empty());
    EXPECT_FALSE(r.selectionDirty);
    EXPECT_EQ(r.selectionColor, QColor(Qt::green));
    EXPECT_TRUE(r.fullRebuild && r.quickFullSync && r.quickMembershipChanged && r.viewerFullSync);
    Renderable2D *next = r.getRenderable(UniqueId::create(), true);
    EXPECT_EQ(next->sequence, 3u);
    EXPECT_EQ(next->slot, 0);
}

// The renderer's grid follows every record through random edits and answers
// region queries like a scan over the live records' bounds.
TEST(SceneIndex, RegionQueriesMatchBruteForceOverRandomScenes)
{
    for (unsigned seed : {3u, 11u}) {
        std::mt19937 rng(seed);
        Scene2DRenderer r;
        r.beginBulkInsert();
        for (int i = 0; i < 400; ++i)
            makeRecord(r, RenderTest::randomRect(rng, 50000.0), double(i % 7), 1 + 2 * (i % 2));
        r.endBulkInsert();
        readyTiles(r);

        std::vector<UniqueId> ids;
        for (const auto &entry : r.renderables)
            ids.push_back(entry.first);
        for (const UniqueId &id : ids) // placed as a full rebuild would place them
            r.renderableChanged(id);
        std::uniform_int_distribution<int> op(0, 9);
        std::uniform_real_distribution<double> shift(-30000.0, 30000.0);
        for (int step = 0; step < 600; ++step) {
            const int o = op(rng);
            if (o < 3) {
                ids.push_back(makeRecord(r, RenderTest::randomRect(rng, 50000.0), double(step % 5))->id);
            } else if (o < 6 && !ids.empty()) {
                const UniqueId id = ids[std::uniform_int_distribution<size_t>(0, ids.size() - 1)(rng)];
                Renderable2D *rec = r.getRenderable(id, false);
                QPainterPath p;
                p.addRect(RenderTest::randomRect(rng, 50000.0));
                rec->setPath(p);
                rec->z = double(step % 3);
                r.renderableChanged(id);
            } else if (o < 8 && !ids.empty()) {
                const UniqueId id = ids[std::uniform_int_distribution<size_t>(0, ids.size() - 1)(rng)];
                r.transformRenderables({id}, QTransform::fromTranslate(shift(rng), shift(rng)));
            } else if (!ids.empty()) {
                const size_t i = std::uniform_int_distribution<size_t>(0, ids.size() - 1)(rng);
                r.removeRenderable(ids[i]);
                ids.erase(ids.begin() + std::ptrdiff_t(i));
            }
        }
        expectIndexConsistent(r);
        ASSERT_EQ(r.spatialGrid.size(), int(r.renderables.size()));
        for (int q = 0; q < 200; ++q) {
            const QRectF query = RenderTest::randomRect(rng, 60000.0);
            QList<UniqueId> expected;
            for (const auto &entry : r.renderables)
                if (RenderTest::overlaps(entry.second->bounds, query))
                    expected.append(entry.first);
            ASSERT_EQ(RenderTest::sortedIds(r.spatialIndex().queryRect(query)), RenderTest::sortedIds(expected))
                << "seed " << seed << " query " << q;
        }
        // Stacking order equals a sort of the records by (z, creation).
        std::vector<Renderable2D *> expectedOrder;
        for (const auto &entry : r.renderables)
            expectedOrder.push_back(entry.second);
        std::sort(expectedOrder.begin(), expectedOrder.end(), [](const Renderable2D *a, const Renderable2D *b) {
            return a->z != b->z ? a->z < b->z : a->sequence < b->sequence;
        });
        EXPECT_EQ(RenderTest::zOrderList(r), expectedOrder);
    }
}

} // namespace
