// Snap geometry and inference points in 3D: a renderable gives its outline's
// edges at its elevation, at the top of its extrusion and between the two,
// with its side-face centres and its area centroid; hidden, transparent and
// unsnappable records give nothing. The working-plane cache holds the edges
// lying within one unit of a plane that is not the plan, in plane
// coordinates. A snap point the pointer rests on for 450 ms is acquired
// (two at most, oldest out first), a small pointer drift keeps the dwell
// running and a larger one restarts it, and a change of the object a point
// lies on drops the point while a point of no object stays.

#include "Viewport3DTestSupport.h"

#include "render2d/Renderable2D.h"
#include "render2d/Scene2DRenderer.h"
#include "scene/data/LineObject.h"
#include "scene/data/PolylineObject.h"

#include <QTimer>

#include <algorithm>

namespace {

using namespace Vorn;
using namespace Vorn::View3DTesting;

class SnapGeometry : public Viewport3DFixture
{
protected:
    Renderable2D *renderableOf(const DocumentObject *object)
    {
        const auto found = canvas->renderer.renderables.find(object->id());
        return found == canvas->renderer.renderables.end() ? nullptr : found->second;
    }
    void extrude(SceneObject2D *object, double height)
    {
        document->openTransaction(QStringLiteral("Extrude"));
        object->extrudeHeightAttribute().set(height);
        document->commitTransaction();
    }
    LineObject *line(const glm::dvec3 &a, const glm::dvec3 &b)
    {
        document->openTransaction(QStringLiteral("Add Line"));
        auto *o = document->createObject<LineObject>();
        o->startPointAttribute().set(a.x, a.y, a.z);
        o->endPointAttribute().set(b.x, b.y, b.z);
        o->strokeFill().strokeWidth.set(1.0);
        o->strokeFill().strokeColor.set(qint32(0xff000000));
        document->commitTransaction();
        return o;
    }
    PolylineObject *openPolyline(const std::vector<glm::dvec3> &points)
    {
        document->openTransaction(QStringLiteral("Add Polyline"));
        auto *o = document->createObject<PolylineObject>();
        o->pointsAttribute().set(points);
        o->strokeFill().isClosed.set(false);
        o->strokeFill().strokeWidth.set(1.0);
        o->strokeFill().strokeColor.set(qint32(0xff000000));
        document->commitTransaction();
        return o;
    }
    struct Collected
    {
        std::vector<SnapEdge3D> edges;
        std::vector<glm::dvec3> centres;
    };
    Collected collect(const DocumentObject *object)
    {
        Collected out;
        const Renderable2D *r = renderableOf(object);
        EXPECT_NE(r, nullptr);
        if (r)
            viewport->collectSnapGeometry(object->id(), *r, out.edges, out.centres);
        return out;
    }
    static int countAt(const std::vector<SnapEdge3D> &edges, double z0, double z1)
    {
        return int(std::count_if(edges.begin(), edges.end(), [&](const SnapEdge3D &e) {
            return std::abs(e.first.z - z0) < 1e-6 && std::abs(e.second.z - z1) < 1e-6;
        }));
    }
    static bool hasCentre(const std::vector<glm::dvec3> &centres, const glm::dvec3 &p)
    {
        return std::any_of(centres.begin(), centres.end(), [&](const glm::dvec3 &c) { return glm::length(c - p) < 1e-6; });
    }
};

TEST_F(SnapGeometry, OutlinesGiveEdgesAtBaseAndTopWithFaceCentres)
{
    RectangleObject *flat = filledRectangle(QRectF(0, 0, 4000, 2000), 0xffd02020);
    RectangleObject *block = filledRectangle(QRectF(10000, 0, 4000, 2000), 0xff2020d0, 300.0);
    extrude(block, 1000.0);
    PolylineObject *fence = openPolyline({{0, 10000, 0}, {3000, 10000, 0}, {3000, 14000, 0}});
    extrude(fence, 2500.0);
    rebuild();

    const Collected a = collect(flat);
    EXPECT_EQ(a.edges.size(), 4u);
    EXPECT_EQ(countAt(a.edges, 0, 0), 4);
    ASSERT_EQ(a.centres.size(), 1u);
    EXPECT_NEAR(glm::length(a.centres[0] - glm::dvec3(2000, 1000, 0)), 0.0, 1e-6) << "the area centroid";

    const Collected b = collect(block);
    EXPECT_EQ(b.edges.size(), 12u);
    EXPECT_EQ(countAt(b.edges, 300, 300), 4);
    EXPECT_EQ(countAt(b.edges, 1300, 1300), 4);
    EXPECT_EQ(countAt(b.edges, 300, 1300), 4) << "vertical edges join base and top";
    ASSERT_EQ(b.centres.size(), 6u);
    EXPECT_EQ(std::count_if(b.centres.begin(), b.centres.end(), [](const glm::dvec3 &c) { return std::abs(c.z - 800) < 1e-6; }), 4)
        << "side-face centres halfway up";
    EXPECT_TRUE(hasCentre(b.centres, {12000, 1000, 300}));
    EXPECT_TRUE(hasCentre(b.centres, {12000, 1000, 1300}));

    const Collected c = collect(fence);
    EXPECT_EQ(countAt(c.edges, 0, 0), 2);
    EXPECT_EQ(countAt(c.edges, 2500, 2500), 2);
    EXPECT_EQ(countAt(c.edges, 0, 2500), 3) << "an open outline stands on every point";
    EXPECT_EQ(c.centres.size(), 2u) << "side centres only: no centroid of an open outline";
    EXPECT_TRUE(hasCentre(c.centres, {1500, 10000, 1250}));

    // Records that take no part give nothing.
    Renderable2D *r = renderableOf(flat);
    ASSERT_NE(r, nullptr);
    for (int k = 0; k < 3; ++k) {
        const double opacity = r->opacity;
        r->opacity = k == 0 ? 0.0 : opacity;
        r->noSnap = k == 1;
        r->visible = k != 2;
        std::vector<SnapEdge3D> edges;
        std::vector<glm::dvec3> centres;
        viewport->collectSnapGeometry(flat->id(), *r, edges, centres);
        EXPECT_TRUE(edges.empty() && centres.empty()) << "case " << k;
        r->opacity = opacity;
        r->noSnap = false;
        r->visible = true;
    }
}

TEST_F(SnapGeometry, ThePlaneCacheHoldsTheEdgesInAWallPlane)
{
    LineObject *wall = line({500, 0, 0}, {500, 1000, 0});
    extrude(wall, 3000.0);
    line({500, 0, 0}, {500.5, 100, 0});
    line({500, 0, 0}, {502, 100, 0});
    filledRectangle(QRectF(4000, 0, 1000, 1000), 0xffd02020);
    rebuild();

    viewport->workPlane = WorkPlaneFrame();
    viewport->rebuildPlaneSegments();
    EXPECT_TRUE(viewport->planeSegmentList().empty()) << "the plan plane is the canvas's to snap";

    viewport->workPlane = planeFrameFromNormal({500, 0, 0}, {1, 0, 0});
    viewport->rebuildPlaneSegments();
    const std::vector<PlaneSegment> &segments = viewport->planeSegmentList();
    // The wall gives its base, top and two vertical edges; the line within
    // half a unit of the plane is kept, the one 2 units off is not.
    EXPECT_EQ(segments.size(), 5u);
    // U is world Z projected, V = N x U = (0, -1, 0): the wall's top edge
    // runs at u = 3000 from v = 0 to v = -1000.
    const auto has = [&segments](double u0, double v0, double u1, double v1) {
        return std::any_of(segments.begin(), segments.end(), [&](const PlaneSegment &s) {
            return std::abs(s.startU - u0) < 1e-6 && std::abs(s.startV - v0) < 1e-6 && std::abs(s.endU - u1) < 1e-6
                && std::abs(s.endV - v1) < 1e-6;
        });
    };
    EXPECT_TRUE(has(0, 0, 0, -1000)) << "base";
    EXPECT_TRUE(has(3000, 0, 3000, -1000)) << "top";
    EXPECT_TRUE(has(0, -1000, 3000, -1000)) << "vertical";
    EXPECT_TRUE(has(0, 0, 0, -100));
}

TEST_F(SnapGeometry, RestingOnAPointAcquiresItAndItsObjectsChangeDropsIt)
{
    RectangleObject *rect = filledRectangle(QRectF(0, 0, 4000, 2000), 0xffd02020);
    rebuild();
    const glm::dvec3 corner(0, 0, 0), far(4000, 2000, 0), free(9000, 9000, 0);

    viewport->trackHoverDwell(QPoint(100, 100), corner, 100.0, rect->id());
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewport->acquiredPointList().size() == 1; }, 5000));
    EXPECT_EQ(viewport->acquiredPointList()[0].objectId, rect->id());
    EXPECT_EQ(viewport->acquiredPointList()[0].strength, 100.0);
    // Resting on it again acquires nothing new.
    viewport->trackHoverDwell(QPoint(100, 100), corner + glm::dvec3(1e-7, 0, 0), 100.0, rect->id());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !viewport->hoverDwellArmed(); }, 5000));
    EXPECT_EQ(viewport->acquiredPointList().size(), 1);

    // A drift of 3 pixels keeps the running dwell; 2 + 2 restarts it.
    viewport->trackHoverDwell(QPoint(200, 200), far, 100.0, rect->id());
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewport->dwellTimer->remainingTime() < 300; }, 5000));
    viewport->trackHoverDwell(QPoint(203, 200), far, 100.0, rect->id());
    EXPECT_LT(viewport->dwellTimer->remainingTime(), 300) << "still the first 450 ms";
    viewport->trackHoverDwell(QPoint(202, 202), far, 100.0, rect->id());
    EXPECT_GT(viewport->dwellTimer->remainingTime(), 400) << "started afresh";
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewport->acquiredPointList().size() == 2; }, 5000));

    // A third point pushes the oldest out.
    viewport->trackHoverDwell(QPoint(300, 300), free, 50.0, UniqueId());
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewport->acquiredPointList().size() == 2; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewport->acquiredPointList().back().position == free; }, 5000));
    EXPECT_EQ(viewport->acquiredPointList().front().position, far);

    // Moving the rectangle drops its point; the free one stays.
    document->openTransaction(QStringLiteral("Move"));
    rect->locationAttribute().set(3000, 1000, 0);
    document->commitTransaction();
    ASSERT_EQ(viewport->acquiredPointList().size(), 1);
    EXPECT_EQ(viewport->acquiredPointList()[0].position, free);
    document->openTransaction(QStringLiteral("Move"));
    rect->locationAttribute().set(3000, 3000, 0);
    document->commitTransaction();
    EXPECT_EQ(viewport->acquiredPointList().size(), 1);

    // Escape in the view forgets them.
    QTest::keyClick(viewport->quickViewWindow(), Qt::Key_Escape);
    EXPECT_TRUE(viewport->acquiredPointList().isEmpty());
}

} // namespace
