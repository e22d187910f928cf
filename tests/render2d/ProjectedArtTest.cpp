// Projected line art of tilted 2D objects: no art for a turn about z; a tilt
// about x shows the outline's corners exactly where the analytic rotation puts
// them, in addition to the object's own path; the 2D half of a computed
// geometry object with a meshed 3D half shows only the mesh's art; texts keep
// their own drawing; untilting takes the art away.

#include "ProviderTestSupport.h"

#include "scene/data/ComputedGeometryObject.h"
#include "scene/data/RectangleObject.h"
#include "scene/data/SceneObject3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using ProviderTest::Scene;

TEST(ProjectedArtTest, TiltedOutlineMatchesTheAnalyticProjection)
{
    Scene scene;
    const double tilt = std::numbers::pi / 3;
    auto *rect = scene.make<Vorn::RectangleObject>([&](Vorn::RectangleObject &r) {
        r.corner1Attribute().set(0, 0, 0);
        r.corner2Attribute().set(100, 50, 0);
        r.locationAttribute().set(1000, 2000, 0);
        r.rotationAttribute().set(0, 0, 0.3); // a turn about z alone: no art
        r.strokeFill().strokeWidth.set(5);
    });
    Vorn::Renderable2D *r = scene.primary(rect);
    EXPECT_FALSE(r->projected);

    scene.edit([&] { rect->rotationAttribute().set(tilt, 0, 0); });
    ASSERT_TRUE(r->projected);
    ASSERT_EQ(r->projected->segments.size(), 4);
    // Corner (x, y, 0) turned about x lands at (1000 + x, 2000 + y cos t) in plan.
    QList<QPointF> expected;
    for (const QPointF corner : {QPointF(0, 0), QPointF(100, 0), QPointF(100, 50), QPointF(0, 50)})
        expected.append(QPointF(1000 + corner.x(), 2000 + corner.y() * std::cos(tilt)));
    for (const Vorn::ProjectedSegment &s : r->projected->segments) {
        bool found = false;
        for (const QPointF &e : expected)
            found = found || (std::abs(s.a.x - e.x()) < 1e-3 && std::abs(s.a.y - e.y()) < 1e-3);
        EXPECT_TRUE(found) << s.a.x << "," << s.a.y;
    }
    EXPECT_GT(r->projected->indices.size(), 0); // a closed outline gets its face ring
    EXPECT_TRUE(r->strokeEnabled);              // outline art comes in addition
    EXPECT_EQ(r->fillMode, 1);

    scene.edit([&] { rect->rotationAttribute().set(0, 0, 0); });
    EXPECT_FALSE(r->projected);
}

TEST(ProjectedArtTest, MeshSourceReplacesTheOwnDrawing)
{
    Scene scene;
    Vorn::RectangleObject *plan = nullptr;
    scene.edit([&] {
        auto *computed = scene.document.createObject<Vorn::ComputedGeometryObject>();
        plan = scene.document.createObject<Vorn::RectangleObject>();
        plan->corner2Attribute().set(100, 100, 0);
        plan->rotationAttribute().set(0, std::numbers::pi / 2, 0);
        auto *solid = scene.document.createObject<Vorn::SceneObject3D>();
        solid->setMesh({{0, 0, 0}, {100, 0, 0}, {0, 100, 0}}, {});
        computed->setGeometryChildren(plan, solid);
    });
    Vorn::Renderable2D *r = scene.primary(plan);
    ASSERT_TRUE(r->projected);
    EXPECT_EQ(r->projected->segments.size(), 3);
    EXPECT_EQ(r->fillMode, 0);
    EXPECT_FALSE(r->strokeEnabled);
    EXPECT_TRUE(r->noSnap);
}

} // namespace
