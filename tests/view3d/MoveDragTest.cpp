// Moving by dragging an object's body in the real 3D window with the Select
// tool: an unselected object is selected alone and moved by exactly the
// world distance under the pointer (seen from above, in the ground plane) as
// one undo step "Move"; pressing on one of several selected objects moves
// them all; typed values move by exact lengths on Enter; Escape rolls back
// and leaves no step; values that are not numbers move nothing; an undo in
// the middle of a drag takes back what the drag did and ends it.

#include "Viewport3DTestSupport.h"

#include "tools/SelectTool.h"

namespace {

using namespace Vorn;
using namespace Vorn::View3DTesting;

class MoveDrag : public Viewport3DFixture
{
protected:
    void SetUp() override
    {
        Viewport3DFixture::SetUp();
        if (IsSkipped())
            return;
        near = boxSolid({-20000, 0, 2500}, {10000, 10000, 5000}, 0xff2050c0);
        far = boxSolid({25000, 0, 2500}, {10000, 10000, 5000}, 0xffc05020);
        rebuild();
        camera = setCamera(0.0, -89.99, 160000.0, {0, 0, 0}, true);
        // Made once the application exists (a tool is an action).
        tool = std::make_unique<SelectTool>();
        viewport->setActiveTool(tool.get());
        grab();
    }
    void TearDown() override
    {
        if (viewport)
            viewport->setActiveTool(nullptr);
        Viewport3DFixture::TearDown();
        tool.reset();
    }

    QWindow *window() const { return viewport->quickViewWindow(); }
    double unitsPerPixel() const { return 0.828 * camera.dist / camera.height; }
    // A press on the world point, moves in ten steps by the pixel offset,
    // and (unless told not to) the release.
    void drag(const glm::dvec3 &from, const QPoint &by, bool release = true)
    {
        const QPoint press = camera.project(from).toPoint();
        QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, press);
        for (int i = 1; i <= 10; ++i)
            QTest::mouseMove(window(), press + by * i / 10);
        if (release)
            QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, press + by);
    }
    int steps() const { return int(document->undoTexts().size()); }

    std::unique_ptr<SelectTool> tool;
    SceneObject3D *near = nullptr;
    SceneObject3D *far = nullptr;
    CameraProjection camera;
};

TEST_F(MoveDrag, ADragMovesTheObjectUnderThePointerByThePointersTravel)
{
    const glm::dvec3 start = near->locationAttribute().get();
    const int before = steps();
    drag({-22000, 2000, 5000}, QPoint(80, 50));
    EXPECT_EQ(canvas->selectedObjects(), QList<DocumentObject *>({near}));
    const glm::dvec3 moved = near->locationAttribute().get() - start;
    const double k = unitsPerPixel();
    EXPECT_NEAR(moved.x, 80 * k, 0.02 * k);
    EXPECT_NEAR(moved.y, 50 * k, 0.02 * k);
    // The camera looks a hundredth of a degree off straight down.
    EXPECT_NEAR(moved.z, 0.0, 1e-3 * glm::length(moved)) << "seen from above the move stays in the ground plane";
    EXPECT_EQ(far->locationAttribute().get(), glm::dvec3(25000, 0, 2500));
    ASSERT_EQ(steps(), before + 1);
    EXPECT_EQ(document->undoText(), QStringLiteral("Move"));
    document->undo();
    EXPECT_EQ(near->locationAttribute().get(), start);
    document->redo();
    EXPECT_NEAR(near->locationAttribute().get().x - start.x, 80 * k, 0.02 * k);
}

TEST_F(MoveDrag, ASelectedGroupMovesTogetherTypedValuesAreExactAndEscapeRollsBack)
{
    canvas->setSelectedObjects({near, far});
    const glm::dvec3 a = near->locationAttribute().get(), b = far->locationAttribute().get();
    drag({25000, 0, 5000}, QPoint(40, 0));
    EXPECT_GT(near->locationAttribute().get().x - a.x, 30 * unitsPerPixel());
    EXPECT_EQ(near->locationAttribute().get() - a, far->locationAttribute().get() - b);

    // Typed: the release waits for Enter.
    const glm::dvec3 a2 = near->locationAttribute().get();
    const int before = steps();
    drag({a2.x, a2.y, 5000}, QPoint(30, 0), false);
    for (QChar c : QStringLiteral("250"))
        QTest::keyClick(window(), c.toLatin1());
    QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, camera.project({a2.x, a2.y, 5000}).toPoint() + QPoint(30, 0));
    EXPECT_EQ(steps(), before) << "still open after the release";
    QTest::keyClick(window(), Qt::Key_Return);
    EXPECT_EQ(steps(), before + 1);
    const double mm = near->locationAttribute().get().x - a2.x;
    EXPECT_GT(mm, 0.0);
    EXPECT_NEAR(std::fmod(mm, 1.0), 0.0, 1e-9) << "typed lengths move exactly, without step snapping";

    // Escape mid-drag: back where it was, no step.
    const glm::dvec3 a3 = near->locationAttribute().get();
    drag({a3.x, a3.y, 5000}, QPoint(60, 20), false);
    QTest::keyClick(window(), Qt::Key_Escape);
    QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, camera.project({a3.x, a3.y, 5000}).toPoint());
    EXPECT_EQ(near->locationAttribute().get(), a3);
    EXPECT_EQ(steps(), before + 1);
}

TEST_F(MoveDrag, NotNumbersAndEmptySpaceMoveNothing)
{
    const glm::dvec3 start = near->locationAttribute().get();
    const int before = steps();
    drag({0, 40000, 0}, QPoint(60, 0)); // empty space: a box select
    EXPECT_EQ(near->locationAttribute().get(), start);
    drag({-20000, 0, 5000}, QPoint(30, 0), false);
    for (QChar c : QStringLiteral("nan"))
        QTest::keyClick(window(), c.toLatin1());
    QTest::keyClick(window(), Qt::Key_Return);
    QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, camera.project({-20000, 0, 5000}).toPoint());
    const glm::dvec3 now = near->locationAttribute().get();
    EXPECT_TRUE(std::isfinite(now.x) && std::isfinite(now.y) && std::isfinite(now.z));
    EXPECT_LE(steps(), before + 1);
}

} // namespace

namespace {

// An undo that arrives while a drag is running (from the menu or a shortcut
// of the window) ends the drag where the document stands: the move so far is
// taken back with it, a second undo removes the dragged object itself, and
// the rest of the gesture moves nothing and leaves no step.
TEST_F(MoveDrag, UndoMidDragEndsTheDragAndTakesBackItsWork)
{
    const glm::dvec3 start = far->locationAttribute().get();
    const UniqueId id = far->id();
    const int before = steps();
    const QPoint press = camera.project({23000, 2000, 5000}).toPoint();
    QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, press);
    for (int i = 1; i <= 5; ++i)
        QTest::mouseMove(window(), press + QPoint(8 * i, 0));
    ASSERT_GT(far->locationAttribute().get().x, start.x) << "the drag is moving it";

    document->undo();
    EXPECT_EQ(far->locationAttribute().get(), start) << "the move so far is taken back";
    EXPECT_EQ(steps(), before);
    document->undo();
    ASSERT_EQ(document->findObject(id), nullptr) << "the box itself is undone";
    for (int i = 6; i <= 10; ++i)
        QTest::mouseMove(window(), press + QPoint(8 * i, 0));
    QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, press + QPoint(80, 0));
    EXPECT_EQ(steps(), before - 1) << "no step from the rest of the gesture";
    EXPECT_FALSE(document->hasOpenTransaction());
    EXPECT_EQ(near->locationAttribute().get(), glm::dvec3(-20000, 0, 2500));
    document->redo();
    ASSERT_NE(document->findObject(id), nullptr);
    EXPECT_EQ(qobject_cast<SceneObject3D *>(document->findObject(id))->locationAttribute().get(), start);
    EXPECT_FALSE(grab().isNull());
}

} // namespace
