// Invariants: every fill and stroke lands in one of four primary nodes by kind
// and opacity class, with painter-order depth 1 - (i + 0.5) / n and straight
// colours; renderables added later go to the secondary nodes below equal z;
// colour changes are rewritten in place while class, count or z changes fall
// back to a full rebuild; pan and zoom touch only the matrix and materials.

#include "GpuTestSupport.h"
#include "QuickCanvasTestSupport.h"
#include "RenderTestSupport.h"

#include "render2d/QuickCanvasMaterials.h"

#include <QSGGeometryNode>
#include <QSGTransformNode>

#include <gtest/gtest.h>

#include <set>

namespace {

using QuickCanvasTest::addShape;

int vertexCount(const QSGGeometryNode *node)
{
    return node->geometry()->vertexCount();
}

const Vorn::FillBatchVertex *fillVertices(const QSGGeometryNode *node)
{
    return static_cast<const Vorn::FillBatchVertex *>(node->geometry()->vertexData());
}

const Vorn::QuickStrokeVertex *strokeVertices(const QSGGeometryNode *node)
{
    return static_cast<const Vorn::QuickStrokeVertex *>(node->geometry()->vertexData());
}

// fillDepths: the distinct depths in a fill node.
std::set<float> fillDepths(const QSGGeometryNode *node)
{
    std::set<float> depths;
    for (int i = 0; i < vertexCount(node); ++i)
        depths.insert(fillVertices(node)[i].depth);
    return depths;
}

class QuickCanvasSceneGraphTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(GpuTest::guiApp());
        item.setRenderer(&renderer);
        item.setSize(QSizeF(200, 100));
    }

    Vorn::Scene2DRenderer renderer;
    QuickCanvasTest::Item item;
};

TEST_F(QuickCanvasSceneGraphTest, NoRendererGivesNoNodes)
{
    QuickCanvasTest::Item bare;
    EXPECT_EQ(bare.frame(), nullptr);
    EXPECT_EQ(bare.fillOpaque, nullptr);
}

TEST_F(QuickCanvasSceneGraphTest, EmptySceneThenFirstRenderableRebuilds)
{
    ASSERT_NE(item.frame(), nullptr);
    EXPECT_EQ(item.rootNode->childCount(), 8);
    EXPECT_EQ(item.placedCount, 0);
    for (const QSGGeometryNode *node : {item.fillOpaque, item.strokeOpaque, item.fillTranslucent,
                                        item.strokeTranslucent, item.fillOpaque2, item.strokeOpaque2})
        EXPECT_EQ(vertexCount(node), 0);

    addShape(renderer, QRectF(0, 0, 10, 10), 0, Qt::red);
    item.frame(); // the append path refuses with n = 0, so a full rebuild places it
    EXPECT_EQ(item.placedCount, 1);
    EXPECT_GT(vertexCount(item.fillOpaque), 0);
    EXPECT_EQ(fillDepths(item.fillOpaque), std::set<float>{0.5f});
    EXPECT_EQ(vertexCount(item.fillOpaque2), 0);
}

TEST_F(QuickCanvasSceneGraphTest, FullRebuildBatchesByClassWithPainterDepths)
{
    // Painter order by z: b (z 1), d (z 2, no fill/stroke but drawable), a (z 3), c (z 4).
    Vorn::Renderable2D *a = addShape(renderer, QRectF(0, 0, 10, 10), 3, QColor(255, 0, 0), QColor(0, 0, 255));
    Vorn::Renderable2D *b = addShape(renderer, QRectF(20, 0, 10, 10), 1, QColor(0, 255, 0, 128));
    Vorn::Renderable2D *c = addShape(renderer, QRectF(40, 0, 10, 10), 4, QColor(), QColor(0, 0, 0, 100));
    Vorn::Renderable2D *d = addShape(renderer, QRectF(60, 0, 10, 10), 2, QColor());
    Vorn::Renderable2D *hidden = addShape(renderer, QRectF(80, 0, 10, 10), 0, Qt::red);
    hidden->visible = false;
    a->strokeWidth = 3.0;
    c->strokeDash = Vorn::Renderable2D::Dotted;
    item.frame();

    EXPECT_EQ(item.placedCount, 4);
    EXPECT_EQ(item.zList, (std::vector<double>{1, 2, 3, 4}));
    EXPECT_EQ(vertexCount(item.fillOpaque), int(a->solidFill.vertices.size() / 2));
    EXPECT_EQ(item.fillOpaque->geometry()->indexCount(), int(a->solidFill.indices.size()));
    EXPECT_EQ(vertexCount(item.fillTranslucent), int(b->solidFill.vertices.size() / 2));
    EXPECT_EQ(vertexCount(item.strokeOpaque), int(a->strokeMesh.vertices.size()));
    EXPECT_EQ(vertexCount(item.strokeTranslucent), int(c->strokeMesh.vertices.size()));

    EXPECT_EQ(fillDepths(item.fillTranslucent), std::set<float>{0.875f}); // b, index 0
    EXPECT_EQ(fillDepths(item.fillOpaque), std::set<float>{0.375f});      // a, index 2
    const Vorn::FillBatchVertex &bv = fillVertices(item.fillTranslucent)[0];
    EXPECT_FLOAT_EQ(bv.g, 1.0f);
    EXPECT_NEAR(bv.a, 128 / 255.0, 1e-6);
    const Vorn::QuickStrokeVertex &av = strokeVertices(item.strokeOpaque)[0];
    EXPECT_FLOAT_EQ(av.vcolor[2], 1.0f);
    EXPECT_FLOAT_EQ(av.vHalfWidthPx, 1.5f);
    EXPECT_FLOAT_EQ(av.vDepth, 0.375f);
    EXPECT_FLOAT_EQ(av.segA[0], a->strokeMesh.vertices[0].segA[0]);
    const Vorn::QuickStrokeVertex &cv = strokeVertices(item.strokeTranslucent)[0];
    EXPECT_FLOAT_EQ(cv.vDepth, 0.125f);
    EXPECT_FLOAT_EQ(cv.vDash, 2.0f);

    // Indices address the node's own vertex numbering.
    const QSGGeometry *g = item.fillOpaque->geometry();
    EXPECT_EQ(g->indexType(), QSGGeometry::UnsignedIntType);
    for (int i = 0; i < g->indexCount(); ++i)
        EXPECT_LT(int(g->indexDataAsUInt()[i]), g->vertexCount());

    item.flushPendingPlacements();
    EXPECT_EQ(item.placements.size(), 3);
    EXPECT_FALSE(item.placements.contains(d->id));
    EXPECT_EQ(item.placements.value(c->id).paintIndex, 3);
}

TEST_F(QuickCanvasSceneGraphTest, AddedRenderableGoesToSecondaryNodesBelowEqualZ)
{
    addShape(renderer, QRectF(0, 0, 10, 10), 1, Qt::red);
    addShape(renderer, QRectF(0, 0, 10, 10), 2, Qt::red);
    item.frame();
    ASSERT_EQ(item.placedCount, 2);

    Vorn::Renderable2D *added = addShape(renderer, QRectF(5, 5, 10, 10), 2, QColor(0, 0, 255));
    item.frame();
    EXPECT_EQ(item.placedCount, 2); // no full rebuild
    EXPECT_EQ(vertexCount(item.fillOpaque2), int(added->solidFill.vertices.size() / 2));
    EXPECT_EQ(fillDepths(item.fillOpaque2), std::set<float>{0.5f}); // 1 - 1/2: just below the placed z 2
    EXPECT_FALSE(renderer.quickFullSync);
}

TEST_F(QuickCanvasSceneGraphTest, ColourChangeIsRewrittenInPlace)
{
    Vorn::Renderable2D *a = addShape(renderer, QRectF(0, 0, 10, 10), 1, Qt::red, Qt::black);
    item.frame();
    const QSGGeometry *before = item.fillOpaque->geometry();

    a->fillColor = QColor(0, 255, 0);
    a->strokeColor = QColor(255, 255, 255);
    renderer.renderableChanged(a->id);
    item.markContentDirty();
    item.frame();
    EXPECT_EQ(item.fillOpaque->geometry(), before); // same geometry, new colours
    EXPECT_FLOAT_EQ(fillVertices(item.fillOpaque)[0].g, 1.0f);
    EXPECT_FLOAT_EQ(fillVertices(item.fillOpaque)[0].r, 0.0f);
    EXPECT_FLOAT_EQ(strokeVertices(item.strokeOpaque)[0].vcolor[0], 1.0f);
    EXPECT_TRUE(renderer.quickChangedIds.empty());
    EXPECT_FALSE(item.contentDirty);
}

TEST_F(QuickCanvasSceneGraphTest, ClassOrZChangeFallsBackToFullRebuild)
{
    struct Case
    {
        const char *name;
        void (*change)(Vorn::Renderable2D *);
    };
    const Case cases[] = {
        {"fill alpha 1 -> 0.5", [](Vorn::Renderable2D *r) { r->fillColor.setAlphaF(0.5f); }},
        {"z change", [](Vorn::Renderable2D *r) { r->z = 7.0; }},
    };
    for (const Case &c : cases) {
        Vorn::Scene2DRenderer scene;
        QuickCanvasTest::Item canvas;
        canvas.setRenderer(&scene);
        Vorn::Renderable2D *r = addShape(scene, QRectF(0, 0, 10, 10), 1, Qt::red);
        addShape(scene, QRectF(0, 0, 10, 10), 2, Qt::blue);
        canvas.frame();
        const QSGGeometry *before = canvas.fillOpaque->geometry();
        c.change(r);
        scene.renderableChanged(r->id);
        canvas.markContentDirty();
        canvas.frame();
        EXPECT_NE(canvas.fillOpaque->geometry(), before) << c.name;
        canvas.flushPendingPlacements();
        EXPECT_EQ(canvas.placements.size(), 2) << c.name;
    }
}

TEST_F(QuickCanvasSceneGraphTest, TooManyAdditionsRebuildEverything)
{
    addShape(renderer, QRectF(0, 0, 1, 1), 0, Qt::red);
    item.frame();
    for (int i = 0; i < 2049; ++i)
        addShape(renderer, QRectF(i, 0, 1, 1), 1, Qt::red);
    item.frame();
    EXPECT_EQ(item.placedCount, 2050); // parallel full rebuild, nothing appended
    EXPECT_EQ(vertexCount(item.fillOpaque2), 0);
    std::set<float> depths = fillDepths(item.fillOpaque);
    EXPECT_EQ(depths.size(), 2050u);
}

TEST_F(QuickCanvasSceneGraphTest, CameraChangesOnlyMatrixAndStrokeMaterials)
{
    addShape(renderer, QRectF(0, 0, 10, 10), 0, Qt::red, Qt::black);
    item.frame();
    const QSGGeometry *fill = item.fillOpaque->geometry();
    item.setCamera(RenderTest::camera(QPointF(3, 4), 5.0, 0.0, 200, 100));
    item.frame();
    EXPECT_EQ(item.fillOpaque->geometry(), fill);
    EXPECT_EQ(item.rootNode->matrix(), item.cameraMatrix());
    for (const Vorn::QuickStrokeMaterial *m : {item.strokeOpaqueMaterial, item.strokeTranslucentMaterial,
                                               item.strokeOpaqueMaterial2, item.strokeTranslucentMaterial2}) {
        EXPECT_EQ(m->zoom, 5.0f);
        EXPECT_EQ(m->viewportPx[0], 200.0f);
        EXPECT_EQ(m->viewportPx[1], 100.0f);
    }
}

TEST_F(QuickCanvasSceneGraphTest, DiscardedSceneGraphStartsOver)
{
    addShape(renderer, QRectF(0, 0, 10, 10), 0, Qt::red);
    item.frame();
    item.flushPendingPlacements();
    delete item.root; // the scene graph dropped the item's nodes
    item.root = nullptr;
    ASSERT_NE(item.frame(), nullptr);
    EXPECT_EQ(item.placedCount, 1);
    EXPECT_GT(vertexCount(item.fillOpaque), 0);

    item.setRenderer(nullptr);
    EXPECT_EQ(item.frame(), nullptr);
    EXPECT_EQ(item.fillOpaque, nullptr);
}

} // namespace
