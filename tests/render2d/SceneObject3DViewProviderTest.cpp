// The plan of 3D mesh objects: in the plain and drafting routes the mesh's
// triangles fill the object's renderable and its edges (or the triangle
// outlines) are drawn on a second renderable that picks and snaps nothing;
// incomplete triangles and edge pairs are left out; a rebuild leaves no stale
// edge record; the projected-art route attaches the mesh's art instead; a 3D
// object inside something drawn in 2D gets no provider of its own.

#include "ProviderTestSupport.h"

#include "render2d/SceneObject3DViewProvider.h"
#include "scene/data/RectangleObject.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/SceneObject3D.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

using Vorn::SceneObject3D;

// Restores the process-wide route after each check.
class PlanOf3DObjects : public ::testing::Test
{
protected:
    void SetUp() override { saved = Vorn::projectionRoute(); }
    void TearDown() override { Vorn::setProjectionRoute(saved); }

    SceneObject3D *mesh(const std::vector<glm::dvec3> &vertices, const std::vector<glm::dvec3> &edges,
                        const glm::dvec3 &at = glm::dvec3(0.0))
    {
        SceneObject3D *made = scene.make<SceneObject3D>([&](SceneObject3D &o) {
            o.locationAttribute().set(at);
            o.setMesh(vertices, edges);
        });
        // Added in an open transaction: the first build waits a turn.
        EXPECT_TRUE(QTest::qWaitFor([&] { return provider(made) && !provider(made)->firstBuildPending(); }));
        return made;
    }

    Vorn::SceneObject3DViewProvider *provider(const SceneObject3D *object)
    {
        return qobject_cast<Vorn::SceneObject3DViewProvider *>(scene.providers.provider(object->id()));
    }

    Vorn::Renderable2D *edgeRecord(const SceneObject3D *object)
    {
        auto *p = provider(object);
        if (!p || p->extraRenderableIds().isEmpty())
            return nullptr;
        return scene.renderer.getRenderable(p->extraRenderableIds().first(), false);
    }

    ProviderTest::Scene scene;
    int saved = 3;
};

const std::vector<glm::dvec3> kPlanSquare = {{0, 0, 0},     {100, 0, 0},   {100, 100, 0}, {0, 0, 50},
                                             {100, 100, 50}, {0, 100, 50}, {7, 7, 7}};

TEST_F(PlanOf3DObjects, PlainRouteFillsTheTrianglesAndOutlinesThem)
{
    Vorn::setProjectionRoute(1);
    SceneObject3D *o = mesh(kPlanSquare, {}, {1000, 2000, 300});
    ASSERT_TRUE(provider(o));
    Vorn::Renderable2D *fill = scene.primary(o);
    ASSERT_TRUE(fill);
    // Seven vertices: two whole triangles, the trailing point ignored.
    EXPECT_EQ(fill->path.toSubpathPolygons().size(), 2);
    EXPECT_EQ(fill->bounds, QRectF(1000, 2000, 100, 100));
    EXPECT_EQ(fill->fillMode, 1);
    EXPECT_EQ(fill->fillColor, QColor(150, 155, 160));
    EXPECT_DOUBLE_EQ(fill->fillOpacity, 0.85);
    EXPECT_FALSE(fill->strokeEnabled);
    EXPECT_FALSE(fill->projected);
    Vorn::Renderable2D *edges = edgeRecord(o);
    ASSERT_TRUE(edges);
    EXPECT_EQ(edges->path, fill->path) << "without edges the triangles are outlined";
    EXPECT_TRUE(edges->strokeEnabled);
    EXPECT_EQ(edges->strokeColor, QColor(70, 74, 80));
    EXPECT_DOUBLE_EQ(edges->strokeWidth, 1.0);
    EXPECT_TRUE(edges->noSnap && edges->noPick && edges->selectionOutlineHidden);
    EXPECT_EQ(edges->ownerId, o->id());
    EXPECT_EQ(edges->fillMode, 0);
}

TEST_F(PlanOf3DObjects, DraftingRouteAndEdgePairs)
{
    Vorn::setProjectionRoute(2);
    // Five edge points: two segments, the fifth ignored.
    SceneObject3D *o = mesh(kPlanSquare, {{0, 0, 0}, {100, 0, 0}, {100, 0, 0}, {100, 100, 0}, {5, 5, 5}});
    Vorn::Renderable2D *fill = scene.primary(o);
    Vorn::Renderable2D *edges = edgeRecord(o);
    ASSERT_TRUE(fill && edges);
    EXPECT_EQ(fill->fillColor, QColor(205, 208, 214));
    EXPECT_DOUBLE_EQ(fill->fillOpacity, 0.82);
    EXPECT_EQ(edges->path.elementCount(), 4);
    EXPECT_EQ(edges->strokeColor, QColor(35, 35, 40));
    EXPECT_DOUBLE_EQ(edges->strokeWidth, 3.0);

    // A rebuild keeps one edge record; moving the object moves both.
    scene.edit([&] { o->locationAttribute().set(500.0, 0.0, 0.0); });
    EXPECT_EQ(provider(o)->extraRenderableIds().size(), 1);
    EXPECT_EQ(scene.primary(o)->bounds, QRectF(500, 0, 100, 100));
    EXPECT_EQ(edgeRecord(o)->bounds, QRectF(500, 0, 100, 100));
}

TEST_F(PlanOf3DObjects, TooFewPointsDrawNothing)
{
    Vorn::setProjectionRoute(1);
    SceneObject3D *o = mesh({{0, 0, 0}, {10, 0, 0}}, {});
    ASSERT_TRUE(provider(o));
    EXPECT_TRUE(scene.primary(o)->path.isEmpty());
    EXPECT_TRUE(provider(o)->extraRenderableIds().isEmpty());
}

TEST_F(PlanOf3DObjects, ProjectedArtRouteAttachesTheArt)
{
    Vorn::setProjectionRoute(3);
    SceneObject3D *o = mesh(kPlanSquare, {}, {-300, 0, 0});
    Vorn::Renderable2D *record = scene.primary(o);
    ASSERT_TRUE(record);
    EXPECT_TRUE(provider(o)->extraRenderableIds().isEmpty());
    ASSERT_TRUE(record->hasProjectedContent());
    EXPECT_EQ(record->fillMode, 0);
    EXPECT_FALSE(record->strokeEnabled);
    EXPECT_TRUE(record->path.isEmpty());
    EXPECT_NEAR(record->bounds.left(), -300.0, 1e-3);
    EXPECT_NEAR(record->bounds.right(), -200.0, 1e-3);
    EXPECT_NEAR(record->bounds.bottom(), 100.0, 1e-3);
}

TEST_F(PlanOf3DObjects, PartsOfA2DContextGetNoProvider)
{
    Vorn::SceneGroup *group = scene.make<Vorn::SceneGroup>();
    Vorn::SceneObject3D *alone = nullptr;
    Vorn::SceneObject3D *beside2D = nullptr;
    scene.edit([&] {
        alone = scene.document.createObject<SceneObject3D>();
        alone->setMesh(kPlanSquare, {});
        group->appendChild(alone);
    });
    EXPECT_FALSE(Vorn::isIn2DContext(alone));
    Vorn::SceneGroup *withShape = scene.make<Vorn::SceneGroup>();
    scene.edit([&] {
        withShape->appendChild(scene.document.createObject<Vorn::RectangleObject>());
        beside2D = scene.document.createObject<SceneObject3D>();
        beside2D->setMesh(kPlanSquare, {});
        withShape->appendChild(beside2D);
    });
    EXPECT_TRUE(Vorn::isIn2DContext(beside2D));
    EXPECT_FALSE(Vorn::isIn2DContext(nullptr));
    // Its deferred plan provider found it inside the group: it never draws.
    QCoreApplication::processEvents();
    auto *planOfPart = provider(beside2D);
    EXPECT_TRUE(!planOfPart || planOfPart->firstBuildPending());
    EXPECT_TRUE(!scene.primary(beside2D) || scene.primary(beside2D)->path.isEmpty());

}

} // namespace
