// The transform gizmo in the real window: with the move, rotate or scale
// tool active and an object selected, dragging a handle moves, rotates or
// scales the selection by exactly what the pointer's travel gives, and a
// value typed during the drag by exactly that value, as one undo step;
// Escape during a drag leaves nothing behind.

#include "Viewport3DTestSupport.h"

#include "tools/MoveNudgeTool.h"
#include "tools/RotateTool.h"
#include "tools/ScaleTool.h"

#include <numbers>

namespace {

using namespace Vorn;
using namespace Vorn::View3DTesting;

class Gizmo : public Viewport3DFixture
{
protected:
    void SetUp() override
    {
        Viewport3DFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        box = boxSolid({10000, 5000, 2500}, {20000, 20000, 5000}, 0xff2050c0);
        rebuild();
        // Straight down, orthographic: one pixel is k scene units, screen x is
        // world x and screen y is world y.
        camera = setCamera(0.0, -89.99, 240000.0, {10000, 5000, 2500}, true);
        canvas->setSelectedObjects({box});
    }

    void use(Tool *tool)
    {
        viewport->setActiveTool(tool);
        ASSERT_TRUE(viewport->gizmoVisible());
        // Picking reads what the scene last synchronised: render a frame.
        grab();
    }

    // The pixel of the gizmo centre plus an offset in gizmo units (about a
    // pixel each).
    QPoint handlePixel(double dx, double dy) const
    {
        const QPointF centre = camera.project(viewport->gizmoWorldCenter());
        return (centre + QPointF(dx, dy)).toPoint();
    }

    QWindow *window() const { return viewport->quickViewWindow(); }
    void typeText(const QString &text)
    {
        for (QChar c : text)
            QTest::keyClick(window(), c.toLatin1());
    }
    int steps() const { return int(document->undoTexts().size()); }

    SceneObject3D *box = nullptr;
    CameraProjection camera;
};

TEST_F(Gizmo, DraggingTheMoveArrowMovesByTheDraggedDistance)
{
    MoveNudgeTool tool;
    use(&tool);
    EXPECT_EQ(viewport->gizmoMode(), 1);
    const glm::dvec3 start = box->locationAttribute().get();
    const int before = steps();
    const QPoint press = handlePixel(45.0, 0.0); // on the X arrow
    QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, press);
    ASSERT_EQ(viewport->gizmoActiveHandle(), QStringLiteral("gizmo:move:x")) << "the press takes the arrow";
    for (int i = 1; i <= 10; ++i)
        QTest::mouseMove(window(), press + QPoint(10 * i, 7 * i));
    QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, press + QPoint(100, 70));
    const double k = 0.828 * camera.dist / camera.height;
    const glm::dvec3 moved = box->locationAttribute().get() - start;
    EXPECT_NEAR(moved.x, 100 * k, 1e-6 * k) << "along the arrow only, by the pointer's travel";
    EXPECT_NEAR(moved.y, 0.0, 1e-9);
    EXPECT_NEAR(moved.z, 0.0, 1e-9);
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(document->undoText(), QStringLiteral("Move"));
    document->undo();
    EXPECT_EQ(box->locationAttribute().get(), start);
}

TEST_F(Gizmo, DraggingTheRingAndTheEndCubeRotateAndScaleByThePointersTravel)
{
    // Straight down and orthographic, the pixels keep the angles and the
    // ratios of lengths of the gizmo's plane: a pixel as seen from the centre.
    const auto from = [this](const QPoint &pixel) {
        const QPointF d = QPointF(pixel) - camera.project(viewport->gizmoWorldCenter());
        return glm::dvec3(d.x(), d.y(), 0.0);
    };
    {
        RotateTool tool;
        use(&tool);
        const int before = steps();
        const double startAngle = box->rotationAttribute().get().z;
        const QPoint press = handlePixel(62.0 * std::sqrt(0.5), 62.0 * std::sqrt(0.5));
        QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, press);
        ASSERT_EQ(viewport->gizmoActiveHandle(), QStringLiteral("gizmo:rotate:n"));
        // Along the ring, a quarter turn and a little back.
        QPoint at = press;
        for (int i = 1; i <= 12; ++i) {
            const double a = std::numbers::pi / 4.0 + (std::numbers::pi / 2.0) * i / 10.0;
            at = handlePixel(62.0 * std::cos(a), 62.0 * std::sin(a));
            QTest::mouseMove(window(), at);
        }
        QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, at);
        const glm::dvec3 a = from(press), b = from(at);
        const double expected = std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y);
        const double turned = box->rotationAttribute().get().z - startAngle;
        EXPECT_GT(std::abs(expected), 1.5) << "the pointer went most of the way round a quarter and more";
        EXPECT_NEAR(std::abs(turned), std::abs(expected), 1e-6) << "turned by the angle the pointer swept";
        EXPECT_EQ(steps(), before + 1);
        EXPECT_EQ(document->undoText(), QStringLiteral("Rotate"));
        viewport->setActiveTool(nullptr);
    }
    {
        ScaleTool tool;
        use(&tool);
        const int before = steps();
        const glm::dvec3 startScale = box->scaleAttribute().get();
        const double angle = box->rotationAttribute().get().z;
        const QPoint press = handlePixel(58.0 * std::cos(angle), 58.0 * std::sin(angle));
        QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, press);
        ASSERT_EQ(viewport->gizmoActiveHandle(), QStringLiteral("gizmo:scale:u"));
        // Outwards along the stick to about twice its length.
        QPoint at = press;
        for (int i = 1; i <= 10; ++i) {
            at = handlePixel((58.0 + 6.0 * i) * std::cos(angle), (58.0 + 6.0 * i) * std::sin(angle));
            QTest::mouseMove(window(), at);
        }
        QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, at);
        // The stick lies along the object's own x, turned with it.
        const glm::dvec3 stick(std::cos(angle), std::sin(angle), 0.0);
        const double factor = glm::dot(from(at), stick) / glm::dot(from(press), stick);
        EXPECT_GT(factor, 1.8);
        EXPECT_NEAR(box->scaleAttribute().get().x, startScale.x * factor, 1e-6 * startScale.x)
            << "scaled by the ratio of the pointer's distances along the stick";
        EXPECT_EQ(box->scaleAttribute().get().y, startScale.y);
        EXPECT_EQ(box->scaleAttribute().get().z, startScale.z);
        EXPECT_EQ(steps(), before + 1);
        EXPECT_EQ(document->undoText(), QStringLiteral("Scale"));
        viewport->setActiveTool(nullptr);
    }
}

TEST_F(Gizmo, TypedValuesRotateAndScaleByExactAmounts)
{
    {
        RotateTool tool;
        use(&tool);
        EXPECT_EQ(viewport->gizmoMode(), 2);
        const int before = steps();
        const double startAngle = box->rotationAttribute().get().z;
        // On the ring about the vertical, clear of the two standing rings that
        // show as lines through the centre from above.
        const QPoint press = handlePixel(62.0 * std::sqrt(0.5), 62.0 * std::sqrt(0.5));
        QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, press);
        ASSERT_EQ(viewport->gizmoActiveHandle(), QStringLiteral("gizmo:rotate:n"));
        typeText(QStringLiteral("30"));
        QTest::keyClick(window(), Qt::Key_Return);
        QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, press);
        const double turned = (box->rotationAttribute().get().z - startAngle) * 180.0 / std::numbers::pi;
        EXPECT_NEAR(std::abs(turned), 30.0, 1e-9) << "turned by the typed angle";
        EXPECT_EQ(steps(), before + 1);
        EXPECT_EQ(document->undoText(), QStringLiteral("Rotate"));
        viewport->setActiveTool(nullptr);
    }
    {
        ScaleTool tool;
        use(&tool);
        EXPECT_EQ(viewport->gizmoMode(), 3);
        const int before = steps();
        const glm::dvec3 startScale = box->scaleAttribute().get();
        // The end cube of the stick along the object's own x, which the
        // rotation above turned (from above, the vertical stick hides the
        // uniform cube).
        const double angle = box->rotationAttribute().get().z;
        const QPoint press = handlePixel(58.0 * std::cos(angle), 58.0 * std::sin(angle));
        QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, press);
        ASSERT_EQ(viewport->gizmoActiveHandle(), QStringLiteral("gizmo:scale:u"));
        typeText(QStringLiteral("2.5"));
        QTest::keyClick(window(), Qt::Key_Return);
        QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, press);
        EXPECT_EQ(box->scaleAttribute().get(), glm::dvec3(startScale.x * 2.5, startScale.y, startScale.z));
        EXPECT_EQ(steps(), before + 1);
        EXPECT_EQ(document->undoText(), QStringLiteral("Scale"));
        viewport->setActiveTool(nullptr);
    }
}

TEST_F(Gizmo, EscapeDuringADragLeavesNothing)
{
    MoveNudgeTool tool;
    use(&tool);
    const glm::dvec3 start = box->locationAttribute().get();
    const int before = steps();
    const QPoint press = handlePixel(45.0, 0.0);
    QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, press);
    QTest::mouseMove(window(), press + QPoint(60, 0));
    EXPECT_NE(box->locationAttribute().get(), start);
    QTest::keyClick(window(), Qt::Key_Escape);
    QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, press + QPoint(60, 0));
    EXPECT_EQ(box->locationAttribute().get(), start);
    EXPECT_EQ(steps(), before);
    EXPECT_TRUE(viewport->gizmoActiveHandle().isEmpty());
}

} // namespace
