// Drag snapping and guides in the real window. With snapping on, a move
// drag whose pointer passes within 12 pixels of a world axis through the
// pressed point runs exactly along that axis, with a dashed line in the
// axis colour while it runs and none after; with snapping off the same
// drag follows the pointer off the axis. A gizmo arrow dragged near the
// level of a nearby object's corner lands exactly on it with an amber guide
// from the corner, cleared at the release.

#include "Viewport3DTestSupport.h"

#include "tools/MoveNudgeTool.h"
#include "tools/SelectTool.h"

namespace {

using namespace Vorn;
using namespace Vorn::View3DTesting;

// The guides are drawn blended over the light background: a pixel counts by
// its hue, not its exact value.
bool dragSnappingReddish(const QColor &c)
{
    return c.red() - c.green() > 40 && c.red() - c.blue() > 40;
}
bool dragSnappingGreenish(const QColor &c)
{
    return c.green() - c.red() > 40 && c.green() - c.blue() > 20;
}
bool dragSnappingAmber(const QColor &c)
{
    return c.red() > 180 && c.red() - c.blue() > 80 && c.green() - c.blue() > 40;
}

// dragSnappingCount: the pixels of the rectangle that pass the test.
int dragSnappingCount(const QImage &image, const QRect &area, bool (*test)(const QColor &))
{
    int count = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x)
            count += test(image.pixelColor(x, y)) ? 1 : 0;
    }
    return count;
}

class DragSnapping : public Viewport3DFixture
{
protected:
    void SetUp() override
    {
        Viewport3DFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        box = boxSolid({10000, 5000, 2500}, {20000, 20000, 5000}, 0xff2050c0);
        // A small plate whose west edge stands at x = 25000.
        plate = filledRectangle(QRectF(25000, 0, 2000, 2000), 0xff808080);
        rebuild();
        // Straight down, orthographic: screen x is world x, screen y world y.
        camera = setCamera(0.0, -89.99, 240000.0, {10000, 5000, 2500}, true);
    }
    QWindow *window() const { return viewport->quickViewWindow(); }
    double k() const { return 0.828 * camera.dist / camera.height; }
    // press, ten moves to the offset, and the grab of the last frame of the
    // drag; released unless told otherwise.
    QImage drag(const QPoint &press, const QPoint &by)
    {
        QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, press);
        for (int i = 1; i <= 10; ++i)
            QTest::mouseMove(window(), press + by * i / 10);
        const QImage during = grab();
        QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, press + by);
        return during;
    }

    // undoAndSettle: the undo, and a frame of the scene it leaves (picking
    // and the gizmo read what the scene last showed).
    void undoAndSettle()
    {
        document->undo();
        rebuild();
        grab();
    }

    SceneObject3D *box = nullptr;
    RectangleObject *plate = nullptr;
    CameraProjection camera;
};

TEST_F(DragSnapping, AMoveNearAWorldAxisRunsAlongItWithItsGuide)
{
    SelectTool tool;
    viewport->setActiveTool(&tool);
    grab();
    const QPoint press = camera.project({6000, 9000, 5000}).toPoint();

    // Snapping off: the drag follows the pointer, 4 pixels off the X line.
    glm::dvec3 start = box->locationAttribute().get();
    drag(press, QPoint(80, 4));
    glm::dvec3 moved = box->locationAttribute().get() - start;
    EXPECT_GT(std::abs(moved.y), 3.0 * k());
    undoAndSettle();

    canvas->snapSettings.enabled = true;
    struct Case
    {
        QPoint by;
        int axis;
        bool (*hue)(const QColor &);
    };
    for (const Case &c : {Case{QPoint(80, 4), 0, dragSnappingReddish}, Case{QPoint(-5, 70), 1, dragSnappingGreenish}}) {
        // The guide passes through the pressed point on the box's top: a
        // strip along the axis through it, clear of the grid's axis lines.
        const QPointF anchor = camera.project(box->locationAttribute().get() + glm::dvec3(-4000, 4000, 2500));
        const QPoint press = anchor.toPoint();
        const QRect strip = c.axis == 0 ? QRect(0, qRound(anchor.y()) - 2, 640, 5)
                                        : QRect(qRound(anchor.x()) - 2, 0, 5, 480);
        start = box->locationAttribute().get();
        const QImage during = drag(press, c.by);
        moved = box->locationAttribute().get() - start;
        const int other = 1 - c.axis;
        EXPECT_EQ(moved[other], 0.0) << "exactly on the axis " << c.axis;
        EXPECT_EQ(moved.z, 0.0);
        EXPECT_GT(std::abs(moved[c.axis]), 60.0 * k());
        // Dashes and gaps of 6 pixels across the whole view.
        EXPECT_GT(dragSnappingCount(during, strip, c.hue), 150) << "axis " << c.axis;
        EXPECT_EQ(viewport->inferredAxis(), -1) << "the release ends the inference";
        ASSERT_TRUE(QTest::qWaitFor([&] { return dragSnappingCount(grab(), strip, c.hue) == 0; }, 5000));
        EXPECT_EQ(document->undoText(), QStringLiteral("Move"));
        rebuild();
        grab();
    }
}

TEST_F(DragSnapping, AGizmoArrowSnapsToTheLevelOfANearbyCorner)
{
    MoveNudgeTool tool;
    canvas->setSelectedObjects({box});
    viewport->setActiveTool(&tool);
    ASSERT_TRUE(viewport->gizmoVisible());
    grab();
    const glm::dvec3 centre = viewport->gizmoWorldCenter();
    const QPoint press = (camera.project(centre) + QPointF(45.0, 0.0)).toPoint(); // on the X arrow
    // The plate's west edge is 15000 units along X from the gizmo centre,
    // its midpoints and centre 16000: the pointer stops short of the edge.
    const QPoint by(qRound(14700.0 / k()), 0);

    const glm::dvec3 start = box->locationAttribute().get();
    drag(press, by);
    const double free = box->locationAttribute().get().x - start.x;
    EXPECT_GT(std::abs(free - 15000.0), 1.0) << "snapping off: the pointer's travel";
    undoAndSettle();

    canvas->snapSettings.enabled = true;
    const QImage during = drag(press, by);
    EXPECT_NEAR(box->locationAttribute().get().x - start.x, 15000.0, 1e-6) << "on the level of the plate's edge";
    EXPECT_EQ(box->locationAttribute().get().y, start.y);
    // The amber cross at the plate's corner the guide starts from.
    const QPoint corner = camera.project({25000, 0, 0}).toPoint();
    const QRect around(corner - QPoint(5, 5), QSize(11, 11));
    EXPECT_GT(dragSnappingCount(during, around, dragSnappingAmber), 4);
    EXPECT_TRUE(viewport->dragTargetList().empty()) << "the release forgets the targets";
    ASSERT_TRUE(QTest::qWaitFor([&] { return dragSnappingCount(grab(), around, dragSnappingAmber) == 0; }, 5000));
    EXPECT_EQ(document->undoText(), QStringLiteral("Move"));
}

} // namespace
