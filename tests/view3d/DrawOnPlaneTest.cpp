// Drawing tools in the real 3D window. Two clicks of the rectangle tool on
// the ground seen from above make one rectangle whose corners are the
// ground points under the clicks, in the tool's own undo step. Hovering
// chooses the working plane afresh at each move (a raised top face, then
// the ground); a press on the top face keeps its plane for the gesture,
// lends the tool the face's plan frame only during the call, and Escape
// ends the gesture. The wheel
// reaches the tool first, in steps of 120.

#include "Viewport3DTestSupport.h"

#include "tools/RectangleTool.h"



namespace {

using namespace Vorn;
using namespace Vorn::View3DTesting;

// DrawOnPlaneProbe: a rectangle tool that notes the plane frame it was lent
// at each press and the wheel steps it was given.
class DrawOnPlaneProbe : public RectangleTool
{
public:
    bool mousePressEvent(QMouseEvent *event, QPointF point, Document *doc) override
    {
        pressHorizontal = planeIsHorizontal;
        pressOrigin = planeOrigin;
        pressPoint = point;
        return RectangleTool::mousePressEvent(event, point, doc);
    }
    bool wheelEvent(double steps, Qt::KeyboardModifiers, Document *) override
    {
        wheelSteps.append(steps);
        return true;
    }
    bool pressHorizontal = false;
    QPointF pressOrigin;
    QPointF pressPoint;
    QList<double> wheelSteps;
};

class DrawOnPlane : public Viewport3DFixture
{
protected:
    void SetUp() override
    {
        Viewport3DFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        block = filledRectangle(QRectF(20000, 0, 10000, 10000), 0xff808080);
        document->openTransaction(QStringLiteral("Extrude"));
        block->extrudeHeightAttribute().set(3000.0);
        document->commitTransaction();
        rebuild();
        camera = setCamera(0.0, -89.99, 160000.0, {0, 0, 0}, true);
        tool = std::make_unique<DrawOnPlaneProbe>();
        viewport->setActiveTool(tool.get());
        grab();
    }
    void TearDown() override
    {
        Viewport3DFixture::TearDown();
        tool.reset();
    }
    QWindow *window() const { return viewport->quickViewWindow(); }
    double k() const { return 0.828 * camera.dist / camera.height; }
    QList<RectangleObject *> rectangles() const
    {
        QList<RectangleObject *> out;
        for (const auto &owned : document->objects()) {
            if (auto *r = qobject_cast<RectangleObject *>(owned.get()); r && r != block)
                out.append(r);
        }
        return out;
    }

    RectangleObject *block = nullptr;
    std::unique_ptr<DrawOnPlaneProbe> tool;
    CameraProjection camera;
};

TEST_F(DrawOnPlane, TwoClicksOnTheGroundMakeTheRectangleUnderThem)
{
    ASSERT_TRUE(viewport->drawToolActive());
    const int before = int(document->undoTexts().size());
    const QPoint a(200, 300), b(300, 360);
    QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, a);
    EXPECT_TRUE(viewport->drawGestureArmed());
    QTest::mouseMove(window(), b);
    QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, b);
    const QList<RectangleObject *> made = rectangles();
    ASSERT_EQ(made.size(), 1);
    EXPECT_FALSE(viewport->drawGestureArmed()) << "the made object ends the gesture";
    EXPECT_EQ(int(document->undoTexts().size()), before + 1);
    const QRectF expected = QRectF(QPointF(camera.onPlane(a, 0).x, camera.onPlane(a, 0).y),
                                   QPointF(camera.onPlane(b, 0).x, camera.onPlane(b, 0).y))
                                .normalized();
    const QRectF drawn = made[0]->boundingRect();
    EXPECT_NEAR(drawn.left(), expected.left(), 0.02 * k());
    EXPECT_NEAR(drawn.right(), expected.right(), 0.02 * k());
    EXPECT_NEAR(drawn.top(), expected.top(), 0.02 * k());
    EXPECT_NEAR(drawn.bottom(), expected.bottom(), 0.02 * k());
    document->undo();
    EXPECT_TRUE(rectangles().isEmpty());
}

TEST_F(DrawOnPlane, TheHoverChoosesThePlaneAndAPressKeepsIt)
{
    const QPoint onTop = camera.project({25000, 5000, 3000}).toPoint();
    const QPoint onGround = camera.project({-20000, -20000, 0}).toPoint();
    // The first move only enters the window.
    QTest::mouseMove(window(), onTop + QPoint(4, 4));
    QTest::mouseMove(window(), onTop);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !viewport->workPlaneFrame().planAligned; }, 5000));
    EXPECT_NEAR(viewport->workPlaneFrame().origin.z, 3000.0, 1.0) << "the top face under the pointer";
    EXPECT_NEAR(viewport->workPlaneFrame().normal.z, 1.0, 1e-6);
    QTest::mouseMove(window(), onGround);
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewport->workPlaneFrame().planAligned; }, 5000));

    // Pressed on the top face, the gesture stays on it over the ground.
    QTest::mouseMove(window(), onTop);
    QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, onTop);
    ASSERT_TRUE(viewport->drawGestureArmed());
    EXPECT_TRUE(tool->pressHorizontal);
    const glm::dvec3 origin = viewport->workPlaneFrame().origin;
    EXPECT_EQ(tool->pressOrigin, QPointF(origin.x, origin.y)) << "the face's plan frame is lent";
    EXPECT_NEAR(tool->pressPoint.x(), 0.0, 0.05) << "plane coordinates from the press point";
    EXPECT_EQ(tool->planeOrigin, QPointF(0, 0)) << "and taken back after the call";
    QTest::mouseMove(window(), onGround);
    EXPECT_NEAR(viewport->workPlaneFrame().origin.z, 3000.0, 1.0);
    QTest::keyClick(window(), Qt::Key_Escape);
    EXPECT_FALSE(viewport->drawGestureArmed()) << "Escape ends the gesture";

    // The wheel goes to the tool first.
    EXPECT_TRUE(viewport->toolWheel(0, 120, 0));
    EXPECT_TRUE(viewport->toolWheel(60, 0, 0));
    EXPECT_FALSE(viewport->toolWheel(0, 0, 0));
    EXPECT_EQ(tool->wheelSteps, QList<double>({1.0, 0.5}));
}

} // namespace
