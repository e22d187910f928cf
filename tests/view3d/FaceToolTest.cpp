// The face tool in the real 3D window, seen from an oblique camera. Hovering
// the top of an extruded rectangle tints that cap; a press there and a typed
// length push the top by exactly that length (the volume grows by area times
// distance) in one "Push/Pull" step; a press on a side wall and a typed
// length move that wall. Escape and an undo in the middle of a push leave
// the shape as it was with no step of its own. The working-planes tool puts
// the plane at the pressed height and drags it; the mirror tool previews and
// mirrors the selection about the pressed wall; the connections tool links
// two picked objects; the boolean tools wash the hovered object and ghost
// their result.

#include "Viewport3DTestSupport.h"

#include "scene/data/SceneUnits.h"
#include "tools/Boolean3DTool.h"
#include "tools/MirrorTool.h"
#include "tools/PushPullTool.h"
#include "tools/ThreeDTools.h"
#include "view3d/scene/Environment3D.h"
#include "view3d/scene/SceneGeometry3D.h"

namespace {

using namespace Vorn;
using namespace Vorn::View3DTesting;

// The volume of an extruded shape: its outline's area times its height.
double extrudedVolume(const SceneObject2D *shape)
{
    const QList<QPointF> ring = shape->outlinePoints(48);
    double twice = 0.0;
    for (qsizetype i = 0; i < ring.size(); ++i) {
        const QPointF a = ring.at(i), b = ring.at((i + 1) % ring.size());
        twice += a.x() * b.y() - b.x() * a.y();
    }
    return std::abs(twice) / 2.0 * shape->extrudeHeightAttribute().get();
}

class FaceTool : public Viewport3DFixture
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
        camera = setCamera(30.0, -35.0, 60000.0, {25000, 5000, 1500}, true);
        grab();
    }
    void TearDown() override
    {
        Viewport3DFixture::TearDown();
        tool.reset();
        Environment3D::instance()->setWorkingPlaneVisible(false);
        Environment3D::instance()->setWorkingPlaneY(0.0);
    }
    void use(Tool *made)
    {
        tool.reset(made);
        viewport->setActiveTool(made);
    }
    QWindow *window() const { return viewport->quickViewWindow(); }
    QPoint at(const glm::dvec3 &world) const { return camera.project(world).toPoint(); }
    // hoverTo: enters the window beside the point first, then rests on it.
    void hoverTo(const QPoint &p)
    {
        QTest::mouseMove(window(), p + QPoint(3, 3));
        QTest::mouseMove(window(), p);
    }
    // type: keys as typed on the 3D window.
    void type(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(window(), c.toLatin1());
    }
    double typedLength(const QString &text) const
    {
        double value = 0.0;
        EXPECT_TRUE(SceneUnits::instance().parseLength(text, &value));
        return value;
    }
    bool hasData(const char *name) const
    {
        SceneGeometry3D *g = viewport->namedItem(QString::fromLatin1(name));
        return g && g->hasData();
    }

    RectangleObject *block = nullptr;
    std::unique_ptr<Tool> tool;
    CameraProjection camera;
};

TEST_F(FaceTool, TypedPushOfTheTopGrowsTheVolumeByAreaTimesDistance)
{
    use(new PushPullTool());
    ASSERT_TRUE(viewport->faceToolActive());
    const QPoint top = at({25000, 5000, 3000});
    hoverTo(top);
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewport->hoveredFace() == block->id(); }, 5000));
    int kind = 0, edge = 0;
    viewport->hoveredFace(&kind, &edge);
    EXPECT_EQ(kind, 1) << "the top cap";
    EXPECT_EQ(edge, -1);
    EXPECT_TRUE(hasData("geomFaceHighlight"));
    const QImage tinted = grab();
    const QColor tint = tinted.pixelColor(top);
    EXPECT_GT(tint.blue() - tint.red(), 30) << "the hovered cap is washed blue on the grab";

    const double volumeBefore = extrudedVolume(block);
    const double area = volumeBefore / 3000.0;
    const qsizetype stepsBefore = document->undoTexts().size();
    QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, top);
    ASSERT_TRUE(viewport->faceDragActive());
    EXPECT_FALSE(hasData("geomFaceHighlight")) << "the tint goes at the press";
    EXPECT_TRUE(hasData("geomFaceOutline")) << "the ghost of the pressed shape stays";
    QTest::mouseMove(window(), top + QPoint(0, -12));
    type(QStringLiteral("750"));
    EXPECT_TRUE(viewport->readoutText().startsWith(QStringLiteral("h "))) << viewport->readoutText().toStdString();
    QTest::keyClick(window(), Qt::Key_Return);
    QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, top + QPoint(0, -12));
    EXPECT_FALSE(viewport->faceDragActive());

    const double distance = typedLength(QStringLiteral("750"));
    EXPECT_DOUBLE_EQ(block->extrudeHeightAttribute().get(), 3000.0 + distance);
    EXPECT_NEAR(extrudedVolume(block) - volumeBefore, area * distance, 1e-6 * volumeBefore);
    ASSERT_EQ(document->undoTexts().size(), stepsBefore + 1) << "one step";
    EXPECT_EQ(document->undoTexts().back(), QStringLiteral("Push/Pull"));
    document->undo();
    EXPECT_DOUBLE_EQ(block->extrudeHeightAttribute().get(), 3000.0);
}

TEST_F(FaceTool, TypedPushOfASideWallMovesThatWall)
{
    use(new PushPullTool());
    const QPoint wall = at({30000, 5000, 1000});
    hoverTo(wall);
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewport->hoveredFace() == block->id(); }, 5000));
    int kind = 0, edge = -1;
    viewport->hoveredFace(&kind, &edge);
    EXPECT_GE(edge, 0) << "a wall, not a cap";
    EXPECT_EQ(kind, 2) << "picked below half the height";

    const double volumeBefore = extrudedVolume(block);
    QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, wall);
    ASSERT_TRUE(viewport->faceDragActive());
    QTest::mouseMove(window(), wall + QPoint(8, 0));
    type(QStringLiteral("200"));
    QTest::keyClick(window(), Qt::Key_Return);
    QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, wall + QPoint(8, 0));

    const double distance = typedLength(QStringLiteral("200"));
    const QRectF r = block->boundingRect();
    EXPECT_NEAR(r.right(), 30000.0 + distance, 1e-6);
    EXPECT_NEAR(r.left(), 20000.0, 1e-6) << "the opposite wall stays";
    EXPECT_NEAR(extrudedVolume(block) - volumeBefore, 10000.0 * 3000.0 * distance, 1e-6 * volumeBefore);
    EXPECT_EQ(document->undoTexts().back(), QStringLiteral("Push/Pull"));
}

TEST_F(FaceTool, EscapeOrUndoDuringAPushLeavesTheShapeAsItWas)
{
    use(new PushPullTool());
    const QPoint top = at({25000, 5000, 3000});
    const qsizetype steps = document->undoTexts().size();
    struct Case
    {
        const char *name;
        bool undo;
    };
    for (const Case &c : {Case{"escape", false}, Case{"undo", true}}) {
        SCOPED_TRACE(c.name);
        hoverTo(top);
        QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, top);
        ASSERT_TRUE(viewport->faceDragActive());
        QTest::mouseMove(window(), top + QPoint(0, -20));
        QTest::mouseMove(window(), top + QPoint(0, -40));
        ASSERT_GT(block->extrudeHeightAttribute().get(), 3000.0) << "the drag pushes";
        if (c.undo)
            document->undo();
        else
            QTest::keyClick(window(), Qt::Key_Escape);
        EXPECT_FALSE(viewport->faceDragActive());
        EXPECT_DOUBLE_EQ(block->extrudeHeightAttribute().get(), 3000.0);
        // The rest of the gesture changes nothing.
        QTest::mouseMove(window(), top + QPoint(0, -60));
        QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, top + QPoint(0, -60));
        EXPECT_DOUBLE_EQ(block->extrudeHeightAttribute().get(), 3000.0);
        EXPECT_EQ(document->undoTexts().size(), steps);
        EXPECT_FALSE(document->hasOpenTransaction());
        EXPECT_TRUE(viewport->readoutText().isEmpty());
    }
}

TEST_F(FaceTool, TheWorkingPlaneGoesToThePressedHeightAndFollowsTheDrag)
{
    use(new WorkingPlanesTool());
    Environment3D *environment = Environment3D::instance();
    const QPoint top = at({25000, 5000, 3000});
    hoverTo(top);
    QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, top);
    EXPECT_TRUE(environment->workingPlaneVisible);
    EXPECT_NEAR(environment->workingPlaneY, 3000.0, 5.0);
    EXPECT_TRUE(viewport->readoutText().startsWith(QStringLiteral("plane "))) << viewport->readoutText().toStdString();
    QTest::mouseMove(window(), top + QPoint(0, -30));
    const double raised = environment->workingPlaneY;
    EXPECT_GT(raised, 3000.0 + 1000.0) << "30 pixels up at about 100 units a pixel";
    QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, top + QPoint(0, -30));
    EXPECT_DOUBLE_EQ(environment->workingPlaneY, raised) << "the release keeps the height";
    EXPECT_FALSE(viewport->readoutText().isEmpty()) << "and the readout";
    QTest::keyClick(window(), Qt::Key_Escape);
    EXPECT_FALSE(environment->workingPlaneVisible) << "Escape hides the plane";
}

TEST_F(FaceTool, TheMirrorToolPreviewsAndMirrorsAboutThePressedWall)
{
    canvas->setSelectedObjects({block});
    use(new MirrorTool());
    const QPoint wall = at({30000, 5000, 1000});
    hoverTo(wall);
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasData("geomFaceOutline"); }, 5000)) << "the mirrored wireframe";
    // The wireframe lies beyond the wall: blue line pixels right of the block.
    const QRectF blockOnScreen = camera.projectBox({20000, 0, 0}, {30000, 10000, 3000});
    const auto bluePixelsRightOf = [](const QImage &image, double x0) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = int(x0); x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                count += c.blue() > 200 && c.red() < 150 && c.green() > 120 ? 1 : 0;
            }
        }
        return count;
    };
    EXPECT_GT(bluePixelsRightOf(grab(), blockOnScreen.right() + 20), 30);

    const qsizetype steps = document->undoTexts().size();
    QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, wall);
    EXPECT_EQ(document->undoTexts().size(), steps + 1);
    // The mirrored rectangle (the block itself, or its copy when the tool
    // keeps the original) stands beyond the wall.
    const auto mirroredThere = [&] {
        for (const auto &owned : document->objects()) {
            const auto *r = qobject_cast<RectangleObject *>(owned.get());
            if (r && std::abs(r->boundingRect().left() - 30000.0) < 2.0
                && std::abs(r->boundingRect().right() - 40000.0) < 2.0)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(mirroredThere());
    EXPECT_EQ(viewport->readoutText(), QStringLiteral("Mirrored"));
    document->undo();
    EXPECT_FALSE(mirroredThere());
    EXPECT_NEAR(block->boundingRect().left(), 20000.0, 1e-6);
}

TEST_F(FaceTool, TheConnectionsToolLinksTwoPickedObjectsAndEscapeForgetsTheFirst)
{
    RectangleObject *other = filledRectangle(QRectF(20000, 14000, 6000, 6000), 0xff808080);
    document->openTransaction(QStringLiteral("Extrude"));
    other->extrudeHeightAttribute().set(1000.0);
    document->commitTransaction();
    rebuild();
    use(new ConnectionsTool());
    const QPoint first = at({25000, 5000, 3000}), second = at({23000, 17000, 1000});
    const qsizetype steps = document->undoTexts().size();
    QTest::mouseMove(window(), first);
    QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, first);
    EXPECT_EQ(viewport->readoutText(), QStringLiteral("Select second object"));
    QTest::keyClick(window(), Qt::Key_Escape);
    EXPECT_TRUE(viewport->readoutText().isEmpty());
    QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, second);
    EXPECT_EQ(viewport->readoutText(), QStringLiteral("Select second object")) << "the first pick was forgotten";
    QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, first);
    EXPECT_EQ(viewport->readoutText(), QStringLiteral("Connected"));
    ASSERT_EQ(document->undoTexts().size(), steps + 1);
    EXPECT_EQ(document->undoTexts().back(), QStringLiteral("Connect Objects"));
}

TEST_F(FaceTool, TheBooleanToolWashesTheObjectUnderThePointer)
{
    use(new Boolean3DTool());
    hoverTo(at({25000, 5000, 3000}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasData("geomHoverHighlight") && hasData("geomHoverOutline"); }, 5000));
    hoverTo(QPoint(20, 20));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !hasData("geomHoverHighlight"); }, 5000)) << "empty space clears it";
}

TEST_F(FaceTool, TheBoolean3DToolGhostsItsResultForTwoSolids)
{
    SceneObject3D *a = boxSolid({25000, 5000, 6000}, {4000, 4000, 4000});
    SceneObject3D *b = boxSolid({27000, 5000, 6000}, {4000, 4000, 4000});
    rebuild();
    canvas->setSelectedObjects({a});
    use(new Boolean3DTool());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !viewport->readoutText().isEmpty(); }, 5000));
    EXPECT_EQ(viewport->readoutText(), QStringLiteral("Boolean 3D: select 2+ solids"));
    EXPECT_NEAR(viewport->readoutPos().x(), viewport->width() / 2.0, 1e-9) << "at the top centre";
    EXPECT_FALSE(hasData("geomFaceHighlight")) << "no ghost for one solid";
    canvas->setSelectedObjects({a, b});
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasData("geomFaceHighlight") && hasData("geomFaceOutline"); }, 5000))
        << "the union's ghost";
    EXPECT_NE(viewport->readoutText(), QStringLiteral("Boolean 3D: select 2+ solids"));
}

} // namespace
