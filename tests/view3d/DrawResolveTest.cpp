// Where a drawing tool's pointer comes to rest in the real 3D window. With
// snapping on, a click a few pixels from a drawn corner on the ground
// delivers that corner exactly (the canvas's snap engine on the plan plane);
// off, the pointer's own ground point. A first press beside the corner of a
// plate raised 3000 units snaps to it in 3D and lifts the gesture's plane to
// its height, so the next click lands on the plane at that height. With Z
// locked after the first click, the plane turns upright through the first
// point and the point moves along Z only.

#include "Viewport3DTestSupport.h"

#include "tools/LineTool.h"
#include "tools/RectangleTool.h"

namespace {

using namespace Vorn;
using namespace Vorn::View3DTesting;

// DrawResolveProbe: a drawing tool that notes the points it is given.
template <class Base>
class DrawResolveProbe : public Base
{
public:
    bool mousePressEvent(QMouseEvent *event, QPointF point, Document *doc) override
    {
        presses.append(point);
        return Base::mousePressEvent(event, point, doc);
    }
    bool mouseMoveEvent(QMouseEvent *event, QPointF point, Document *doc) override
    {
        lastMove = point;
        return Base::mouseMoveEvent(event, point, doc);
    }
    QList<QPointF> presses;
    QPointF lastMove;
};

class DrawResolve : public Viewport3DFixture
{
protected:
    void SetUp() override
    {
        Viewport3DFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        tool = std::make_unique<DrawResolveProbe<RectangleTool>>();
        lineTool = std::make_unique<DrawResolveProbe<LineTool>>();
    }
    void TearDown() override
    {
        Viewport3DFixture::TearDown();
        tool.reset();
        lineTool.reset();
    }
    void start(const CameraProjection &view, Tool *with = nullptr)
    {
        camera = view;
        viewport->setActiveTool(with ? with : tool.get());
        grab();
    }
    QWindow *window() const { return viewport->quickViewWindow(); }

    std::unique_ptr<DrawResolveProbe<RectangleTool>> tool;
    std::unique_ptr<DrawResolveProbe<LineTool>> lineTool;
    CameraProjection camera;
};

TEST_F(DrawResolve, AClickNearACornerOnTheGroundTakesTheCorner)
{
    filledRectangle(QRectF(0, 0, 10000, 10000), 0xff808080);
    rebuild();
    start(setCamera(0.0, -89.99, 160000.0, {0, 0, 0}, true));
    const QPoint near = camera.project({10000, 10000, 0}).toPoint() + QPoint(3, -2);

    QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, near);
    ASSERT_EQ(tool->presses.size(), 1);
    EXPECT_GT(std::hypot(tool->presses[0].x() - 10000, tool->presses[0].y() - 10000), 100.0)
        << "snapping off: the pointer's own point";
    QTest::keyClick(window(), Qt::Key_Escape);

    canvas->snapSettings.enabled = true;
    QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, near);
    ASSERT_EQ(tool->presses.size(), 2);
    EXPECT_EQ(tool->presses[1], QPointF(10000, 10000));
}

TEST_F(DrawResolve, AFirstPressOnARaisedCornerLiftsThePlane)
{
    filledRectangle(QRectF(0, 0, 10000, 10000), 0xff808080, 3000.0);
    rebuild();
    start(setCamera(0.0, -60.0, 60000.0, {5000, 5000, 0}, true));
    canvas->snapSettings.enabled = true;
    // Beside the plate's corner nearest the top of the view, off its face.
    const glm::dvec3 corner(10000, 0, 3000);
    const QPointF cornerPixel = camera.project(corner);
    QPoint press = cornerPixel.toPoint() + QPoint(3, 0);
    for (const QPoint &offset : {QPoint(3, 0), QPoint(-3, 0), QPoint(0, -3), QPoint(0, 3)}) {
        press = cornerPixel.toPoint() + offset;
        const QRectF plate = camera.projectBox({0, 0, 3000}, {10000, 10000, 3000});
        if (!plate.adjusted(-1, -1, 1, 1).contains(press))
            break;
    }
    QTest::mouseMove(window(), press + QPoint(5, 5));
    QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, press);
    ASSERT_EQ(tool->presses.size(), 1);
    EXPECT_NEAR(viewport->workPlaneFrame().origin.z, 3000.0, 1e-6) << "the plane rose to the corner";
    EXPECT_NEAR(tool->presses[0].x(), 10000.0, 1e-6);
    EXPECT_NEAR(tool->presses[0].y(), 0.0, 1e-6);

    // The next click, away from the plate, meets the raised plane.
    const QPoint second = camera.project({16000, -6000, 3000}).toPoint();
    QTest::mouseMove(window(), second);
    QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, second);
    const glm::dvec3 expected = camera.onPlane(second, 3000.0);
    ASSERT_EQ(tool->presses.size(), 2);
    const double k = 0.828 * camera.dist / camera.height;
    EXPECT_NEAR(tool->presses[1].x(), expected.x, k);
    EXPECT_NEAR(tool->presses[1].y(), expected.y, k);
}

TEST_F(DrawResolve, LockingZTurnsThePlaneUprightThroughTheFirstPoint)
{
    start(setCamera(20.0, -30.0, 60000.0, {0, 0, 0}, false), lineTool.get());
    const QPoint first(300, 300);
    QTest::mouseMove(window(), first + QPoint(4, 4));
    QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, first);
    ASSERT_EQ(lineTool->presses.size(), 1);
    const glm::dvec3 p = camera.onPlane(first, 0.0);
    QTest::mouseMove(window(), first + QPoint(20, -20)); // the line now runs from the first point
    QTest::keyClick(window(), Qt::Key_Up); // Lock Z
    EXPECT_EQ(viewport->readoutText(), QStringLiteral("Axis lock: Z"));
    QTest::mouseMove(window(), first + QPoint(30, -80));
    const WorkPlaneFrame &plane = viewport->workPlaneFrame();
    EXPECT_NEAR(plane.normal.z, 0.0, 1e-9) << "upright";
    EXPECT_NEAR(glm::dot(p - plane.origin, plane.normal), 0.0, 1.0) << "through the first point";
    EXPECT_NEAR(lineTool->lastMove.x(), lineTool->presses[0].x(), 1e-6) << "the point moves along Z only";
    const glm::dvec3 moved = planeToWorld(plane, lineTool->lastMove.x(), lineTool->lastMove.y(), 0.0);
    EXPECT_GT(moved.z, 100.0);
    EXPECT_NEAR(moved.x, p.x, 1.0);
    EXPECT_NEAR(moved.y, p.y, 1.0);
}

} // namespace
