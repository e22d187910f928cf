// The snap searches of the drawing tools in 3D. Along the pointer ray: an
// end 12 pixels away beats a midpoint 7 pixels away and the edge point under
// the pointer; 12 pixels qualify and 12.01 do not; a point behind the ray's
// origin is never taken; two acquired points offer the crossings of their
// axis lines, one alone only its lines; the Z line through the previous
// point is offered on the ground plane only once Z is locked; with snapping
// off nothing is found. In the working plane: the cached wall edges snap,
// and the alignment along a plane axis that runs along a world axis is not
// offered.

#include "Viewport3DTestSupport.h"

#include "render2d/Renderable2D.h"
#include "scene/data/LineObject.h"

namespace {

using namespace Vorn;
using namespace Vorn::View3DTesting;

class SnapSearch : public Viewport3DFixture
{
protected:
    void SetUp() override
    {
        Viewport3DFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        canvas->snapSettings.enabled = true;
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
    // down: the search for a pointer over the plan point, the ray straight
    // down from high above, 10 units a pixel.
    SnapHit3D down(double x, double y, double from = 100000.0)
    {
        return viewport->snapAlongRay({x, y, from}, {0, 0, -1}, 10.0, glm::dvec3(x, y, 0.0), std::nullopt,
                                      std::nullopt);
    }
};

TEST_F(SnapSearch, TheRaySearchScoresEndsMidpointsEdgesAndDepth)
{
    LineObject *shortLine = line({0, 0, 0}, {200, 0, 0});
    line({10000, 0, 0}, {20000, 0, 0});
    RectangleObject *raised = filledRectangle(QRectF(50000, 0, 1000, 1000), 0xff808080, 2000.0);
    rebuild();
    SnapSettings &settings = canvas->snapSettings;

    // 11.99 pixels from the end, 6.98 from the midpoint and from the edge.
    SnapHit3D hit = down(97.5, 69.78);
    ASSERT_TRUE(hit.found);
    EXPECT_EQ(hit.kind, SnapKind3D::Endpoint);
    EXPECT_EQ(hit.point, glm::dvec3(0, 0, 0));
    EXPECT_NEAR(hit.score, 100.0 / 11.99, 0.01);
    EXPECT_EQ(hit.objectId, shortLine->id());
    settings.endpoints = false;
    EXPECT_EQ(down(97.5, 69.78).kind, SnapKind3D::Midpoint);
    settings.midpoints = false;
    hit = down(97.5, 69.78);
    EXPECT_EQ(hit.kind, SnapKind3D::OnEdge);
    EXPECT_NEAR(glm::length(hit.point - glm::dvec3(97.5, 0, 0)), 0.0, 1e-9);

    // Ends alone: exactly 12 pixels qualify, 12.01 do not.
    settings.endpoints = true;
    settings.onLine = false;
    EXPECT_TRUE(down(9880.0, 0.0).found);
    EXPECT_FALSE(down(9879.9, 0.0).found);

    // The raised plate's corner stands above a ray that starts below it.
    settings.midpoints = true;
    settings.onLine = true;
    EXPECT_FALSE(down(50000, 0, 1000.0).found) << "behind the ray's origin";
    hit = down(50000, 0, 5000.0);
    ASSERT_TRUE(hit.found);
    EXPECT_EQ(hit.point, glm::dvec3(50000, 0, 2000));
    EXPECT_EQ(hit.objectId, raised->id());

    settings.enabled = false;
    EXPECT_FALSE(down(97.5, 69.78).found);
}

TEST_F(SnapSearch, InferencePointsOfferTheirAxisLinesAndCrossings)
{
    SnapSettings &settings = canvas->snapSettings;
    const glm::dvec3 p0(-50000, -50000, 0), p1(-49000, -49500, 0);
    viewport->acquiredPoints = {AcquiredPoint3D{p0, 100.0, UniqueId()}};
    SnapHit3D hit = down(p1.x, p0.y);
    EXPECT_EQ(hit.kind, SnapKind3D::AxisLine) << "one point: its lines only";
    EXPECT_EQ(hit.axis, 0);

    viewport->acquiredPoints.append(AcquiredPoint3D{p1, 100.0, UniqueId()});
    struct Case
    {
        glm::dvec3 pointer;
        SnapKind3D kind;
        int axis;
        glm::dvec3 point;
    };
    for (const Case &c : {Case{{p1.x, p0.y, 0}, SnapKind3D::AxisIntersection, 0, {p1.x, p0.y, 0}},
                          Case{{p0.x, p1.y, 0}, SnapKind3D::AxisIntersection, 1, {p0.x, p1.y, 0}},
                          Case{p1, SnapKind3D::InferencePoint, -1, p1}}) {
        hit = down(c.pointer.x, c.pointer.y);
        ASSERT_TRUE(hit.found);
        EXPECT_EQ(hit.kind, c.kind);
        EXPECT_EQ(hit.axis, c.axis);
        EXPECT_EQ(hit.point, c.point);
    }
    EXPECT_EQ(down(p1.x, p0.y).reference, p0) << "a crossing names the older point";

    // The Z line through the previous point, on the ground plane.
    viewport->acquiredPoints.clear();
    const glm::dvec3 anchor(-80000, 0, 0);
    const auto sideways = [&] {
        return viewport->snapAlongRay({-90000, 0, 500}, {1, 0, 0}, 10.0, std::nullopt, std::nullopt, anchor);
    };
    EXPECT_FALSE(sideways().found) << "the plane's normal line is not offered";
    viewport->axisLock = 2;
    hit = sideways();
    ASSERT_TRUE(hit.found);
    EXPECT_EQ(hit.kind, SnapKind3D::AxisLine);
    EXPECT_EQ(hit.point, glm::dvec3(-80000, 0, 500));
    EXPECT_NEAR(hit.score, 4.0 * settings.onLineStrength / 0.75, 1e-9);
    viewport->axisLock = -1;

    settings.enabled = false;
    viewport->acquiredPoints = {AcquiredPoint3D{p0, 100.0, UniqueId()}};
    EXPECT_FALSE(down(p0.x, p0.y).found);
}

TEST_F(SnapSearch, ThePlaneSearchSnapsToCachedEdgesAndAlignsOffTheWorldAxes)
{
    LineObject *wall = line({500, 0, 0}, {500, 1000, 0});
    document->openTransaction(QStringLiteral("Extrude"));
    wall->extrudeHeightAttribute().set(3000.0);
    document->commitTransaction();
    rebuild();
    viewport->workPlane = planeFrameFromNormal({500, 0, 0}, {1, 0, 0});
    viewport->rebuildPlaneSegments();
    // Plane coordinates: u up the wall, v = -y.
    PlaneSnapResult result = viewport->snapOnWorkingPlane(QPointF(2990, -995), 1.0, std::nullopt);
    ASSERT_TRUE(result.found);
    EXPECT_EQ(result.alignment, -1);
    EXPECT_NEAR(result.u, 3000.0, 1e-9);
    EXPECT_NEAR(result.v, -1000.0, 1e-9);
    EXPECT_FALSE(viewport->snapOnWorkingPlane(QPointF(1500, -500), 1.0, std::nullopt).found);

    // Alignment lines through the anchor, with no cached edges.
    viewport->planeSegments.clear();
    struct Case
    {
        glm::dvec3 normal;
        QPointF cursor;
        bool found;
        int alignment;
    };
    const double h = 0.7071067811865476;
    for (const Case &c : {Case{{0, -h, h}, {300, 5}, false, -1}, // U is world X: no alignment along it
                          Case{{0, -h, h}, {5, 300}, true, 1},
                          Case{{0.6, 0, 0.8}, {300, 5}, true, 0}}) {
        viewport->workPlane = planeFrameFromNormal({0, 0, 0}, c.normal);
        result = viewport->snapOnWorkingPlane(c.cursor, 1.0, QPointF(0, 0));
        EXPECT_EQ(result.found, c.found) << c.cursor.x() << "," << c.cursor.y();
        EXPECT_EQ(result.alignment, c.alignment);
    }
    EXPECT_FALSE(viewport->snapOnWorkingPlane(QPointF(300, 5), 1.0, std::nullopt).found) << "nothing without an anchor";
}

} // namespace
