// Projected line art of tilted 2D objects: no art for a turn about z; a tilt
// about x shows the outline's corners exactly where the analytic rotation puts
// them, in addition to the object's own path; the 2D half of a computed
// geometry object with a meshed 3D half shows only the mesh's art; texts keep
// their own drawing; untilting takes the art away. The plan geometry's
// hidden-line pass keeps only the uncovered parts of lines; the search for
// the 2D object of a group stops 16 levels down; pipes get their ticks.

#include "ProviderTestSupport.h"

#include "render2d/ProjectedArt.h"
#include "scene/data/ComputedGeometryObject.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/ObjectType.h"
#include "scene/data/ObjectTypeResolution.h"
#include "scene/data/RigMemberObject.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/PolylineObject.h"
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

namespace {

// A closed outline tilted about x: its fill keeps the heights of the tilted
// plane (the far edge higher), and a polyline whose last point repeats its
// first gets no extra closing line.
TEST(ProjectedArtTest, TiltedFillKeepsItsHeightsAndNoLineIsDoubled)
{
    const double tilt = std::numbers::pi / 6;
    const Vorn::ProjectedArtPart art = [&] {
        Scene scene;
        auto *rect = scene.make<Vorn::RectangleObject>([&](Vorn::RectangleObject &r) {
            r.corner1Attribute().set(0, 0, 0);
            r.corner2Attribute().set(100, 50, 0);
            r.rotationAttribute().set(tilt, 0, 0);
        });
        return Vorn::projectedOutlineArt(rect);
    }();
    ASSERT_TRUE(art.art);
    ASSERT_EQ(art.art->faceCount, 2);
    double highest = 0.0;
    for (size_t i = 2; i < art.art->fillTriangles.size(); i += 3)
        highest = std::max(highest, art.art->fillTriangles[i]);
    EXPECT_NEAR(highest, 50.0 * std::sin(tilt), 1e-3);

    Scene scene;
    auto *closedLine = scene.make<Vorn::PolylineObject>([&](Vorn::PolylineObject &p) {
        p.pointsAttribute().set({{0, 0, 0}, {100, 0, 0}, {100, 80, 0}, {0, 0, 0}});
        p.bulgesAttribute().set({0.0, 0.0, 0.0, 0.0});
        p.strokeFill().isClosed.set(true);
        p.rotationAttribute().set(tilt, 0, 0);
    });
    const Vorn::ProjectedArtPart lines = Vorn::projectedOutlineArt(closedLine);
    ASSERT_TRUE(lines.art);
    EXPECT_EQ(lines.art->edgePoints.size(), size_t(3 * 6));
}

// Art that knows its line kinds draws outlines, silhouettes and contours
// strong and creases thin; art that does not draws every edge alike.
TEST(ProjectedArtTest, LineWidthsFollowTheLineKinds)
{
    auto art = std::make_shared<Vorn::ProjectedPlanArt::Art>();
    art->edgePoints = {0, 0, 0, 100, 0, 0, 0, 0, 0, 0, 100, 0};
    Vorn::ProjectedArtPart part;
    part.art = art;
    Vorn::ProjectedArtStyle style;
    Vorn::ProjectedGeometry plain;
    QPainterPath path;
    Vorn::buildProjectedArtGeometry(plain, path, part, style);
    ASSERT_EQ(plain.segments.size(), 2);
    EXPECT_FLOAT_EQ(plain.segments[0].widthPx, plain.segments[1].widthPx);

    art->edgeStrong = {1, 0};
    Vorn::ProjectedGeometry kinds;
    Vorn::buildProjectedArtGeometry(kinds, path, part, style);
    ASSERT_EQ(kinds.segments.size(), 2);
    EXPECT_FLOAT_EQ(kinds.segments[0].widthPx, 1.1f);
    EXPECT_FLOAT_EQ(kinds.segments[1].widthPx, 0.605f);
}

Vorn::ProjectedSegment projectedArtTestLine(float x0, float y0, float x1, float y1, float z)
{
    Vorn::ProjectedSegment line;
    line.a = {x0, y0, z};
    line.b = {x1, y1, z};
    line.widthPx = 1.1f;
    line.colour = Qt::red;
    return line;
}

// A square plate at height 100 over x and y in 0..1000 hides what lies below
// it: a line fully below disappears, one above stays whole, one crossing
// under it comes back as the two pieces outside it (split at sample borders),
// a short one outside stays whole; the plate itself is not changed.
TEST(ProjectedArtTest, OccludedLinesAreRemoved)
{
    Vorn::ProjectedGeometry geometry;
    geometry.vertices = {{0, 0, 100}, {1000, 0, 100}, {1000, 1000, 100}, {0, 1000, 100}};
    geometry.indices = {0, 1, 2, 0, 2, 3};
    geometry.segments = {projectedArtTestLine(100, 500, 900, 500, 0), projectedArtTestLine(100, 500, 900, 500, 200),
                         projectedArtTestLine(-1000, 500, 2000, 500, 0), projectedArtTestLine(-60, -60, -10, -10, 0)};
    Vorn::removeOccludedLines(geometry);
    ASSERT_EQ(geometry.segments.size(), 4);
    EXPECT_FLOAT_EQ(geometry.segments[0].a.x, 100.0f); // the one above, whole
    EXPECT_FLOAT_EQ(geometry.segments[0].b.x, 900.0f);
    EXPECT_FLOAT_EQ(geometry.segments[0].widthPx, 1.1f);
    EXPECT_FLOAT_EQ(geometry.segments[1].a.x, -1000.0f); // the crossing one, before the plate
    EXPECT_NEAR(geometry.segments[1].b.x, 0.0f, 3000.0f / 30.0f);
    EXPECT_NEAR(geometry.segments[2].a.x, 1000.0f, 3000.0f / 30.0f); // and after it
    EXPECT_FLOAT_EQ(geometry.segments[2].b.x, 2000.0f);
    EXPECT_FLOAT_EQ(geometry.segments[3].a.x, -60.0f); // short, outside: 12 samples, all visible
    EXPECT_EQ(geometry.indices.size(), 6);
}

TEST(ProjectedArtTest, FirstTwoDimensionalObjectOfAGroup)
{
    Scene scene;
    Vorn::RectangleObject *shape = nullptr;
    QList<Vorn::SceneGroup *> chain;
    scene.edit([&] {
        shape = scene.document.createObject<Vorn::RectangleObject>();
        for (int i = 0; i < 17; ++i) {
            chain.append(scene.document.createObject<Vorn::SceneGroup>());
            if (i > 0)
                chain[i - 1]->appendChild(chain[i]);
        }
        chain.last()->appendChild(shape);
    });
    EXPECT_EQ(Vorn::findSceneObject2D(shape, 0), shape);
    EXPECT_EQ(Vorn::findSceneObject2D(chain[1], 0), shape);  // 16 levels below
    EXPECT_EQ(Vorn::findSceneObject2D(chain[0], 0), nullptr); // 17 levels below
    EXPECT_EQ(Vorn::findSceneObject2D(nullptr, 0), nullptr);
}

// Pipes get thin cross ticks every 500 mm from their middle, at the height of
// the pipe's top; trusses get none.
TEST(ProjectedArtTest, PipeTicks)
{
    struct Case
    {
        const char *type;
        double length;
        int ticks;
    };
    for (const Case &c : {Case{"Lighting Position (Pipe)", 8000.0, 1}, Case{"Lighting Position (Pipe)", 10000.0, 3},
                          Case{"Lighting Position (Pipe)", 5000.0, 0}, Case{"Straight Truss", 10000.0, 0}}) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.length));
        Scene scene;
        Vorn::RigMemberObject *member = nullptr;
        scene.edit([&] {
            Vorn::ObjectType *type = Vorn::ensureObjectType(&scene.document, QString::fromLatin1(c.type));
            auto *equipment = scene.document.createObject<Vorn::EquipmentObject>(nullptr, type);
            Vorn::applyTypeSchema(equipment, type);
            equipment->setNumberParameter(QStringLiteral("length"), c.length);
            member = Vorn::RigMemberObject::createStraightTruss(&scene.document, equipment, {0.0, 0.0, 3000.0}, 0.0);
        });
        ASSERT_TRUE(member);
        Vorn::ProjectedGeometry geometry;
        Vorn::ProjectedArtStyle style;
        style.edgeColor = Qt::blue;
        Vorn::addPipeTicks(geometry, member, style);
        ASSERT_EQ(geometry.segments.size(), c.ticks);
        for (const Vorn::ProjectedSegment &tick : std::as_const(geometry.segments)) {
            EXPECT_FLOAT_EQ(tick.widthPx, 0.605f);
            EXPECT_NEAR(tick.a.z, 3000.0f + 483.0f / 2.0f, 1e-3f);
            EXPECT_NEAR(std::abs(tick.b.y - tick.a.y) + std::abs(tick.b.x - tick.a.x), 483.0f, 1e-3f);
        }
    }
}

} // namespace
