// Objects drawn in the real 3D window land on the working plane of their
// gesture: a rectangle drawn on the raised top of a block sits at the top's
// height in its tool's own undo step (one undo removes it); a polyline drawn
// click by click on a side wall is stood up in the wall's plane with every
// vertex where it was clicked; a rectangle drawn on the plain ground is left
// as the tool made it.

#include "Viewport3DTestSupport.h"

#include "scene/data/PolylineObject.h"
#include "tools/PolylineTool.h"
#include "tools/RectangleTool.h"
#include "tools/ThreeDTools.h"
#include "view3d/interaction/ObjectPlaneFrame.h"

#include <glm/vec4.hpp>

namespace {

using namespace Vorn;
using namespace Vorn::View3DTesting;

class PlaceOnWorkPlane : public Viewport3DFixture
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
    }
    void TearDown() override
    {
        Viewport3DFixture::TearDown();
        tool.reset();
    }
    QWindow *window() const { return viewport->quickViewWindow(); }
    void use(Tool *made)
    {
        tool.reset(made);
        viewport->setActiveTool(made);
    }
    void clickAt(const QPoint &p)
    {
        QTest::mouseMove(window(), p + QPoint(2, 2));
        QTest::mouseMove(window(), p);
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, p);
    }
    template <typename T>
    QList<T *> made() const
    {
        QList<T *> out;
        for (const auto &owned : document->objects()) {
            if (auto *o = qobject_cast<T *>(owned.get()); o && static_cast<DocumentObject *>(o) != block)
                out.append(o);
        }
        return out;
    }
    // The world points of a shape's footprint corners.
    static std::vector<glm::dvec3> worldOutline(const SceneObject2D *shape)
    {
        const ObjectPlaneFrame frame = objectPlaneFrame(shape);
        std::vector<glm::dvec3> out;
        for (const QLineF &edge : shape->edgeSegments()) {
            for (const QPointF &p : {edge.p1(), edge.p2()})
                out.emplace_back(frame.matrix * glm::dvec4(p.x(), p.y(), 0.0, 1.0));
        }
        return out;
    }

    RectangleObject *block = nullptr;
    std::unique_ptr<Tool> tool;
};

TEST_F(PlaceOnWorkPlane, ARectangleDrawnOnTheRaisedTopSitsAtItsHeight)
{
    const CameraProjection camera = setCamera(0.0, -89.99, 60000.0, {25000, 5000, 0}, true);
    grab();
    use(new RectangleTool());
    const qsizetype steps = document->undoTexts().size();
    const glm::dvec3 a(22000, 2000, 3000), b(27000, 6000, 3000);
    clickAt(camera.project(a).toPoint());
    clickAt(camera.project(b).toPoint());
    const QList<RectangleObject *> rectangles = made<RectangleObject>();
    ASSERT_EQ(rectangles.size(), 1);
    EXPECT_EQ(document->undoTexts().size(), steps + 1) << "placed within the tool's step";
    const double k = 0.828 * camera.dist / camera.height;
    for (const glm::dvec3 &p : worldOutline(rectangles[0])) {
        EXPECT_NEAR(p.z, 3000.0, 1e-6) << "on the top face";
        EXPECT_GE(p.x, a.x - k);
        EXPECT_LE(p.x, b.x + k);
        EXPECT_GE(p.y, a.y - k);
        EXPECT_LE(p.y, b.y + k);
    }
    document->undo();
    EXPECT_TRUE(made<RectangleObject>().isEmpty()) << "one undo removes it";
}

TEST_F(PlaceOnWorkPlane, ABoxPrimitiveStandsOnTheTopItWasDrawnOn)
{
    const CameraProjection camera = setCamera(0.0, -89.99, 60000.0, {25000, 5000, 0}, true);
    grab();
    use(new Primitives3DTool());
    clickAt(camera.project({22000, 2000, 3000}).toPoint());
    clickAt(camera.project({26000, 6000, 3000}).toPoint());
    const QList<RectangleObject *> boxes = made<RectangleObject>();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_NEAR(boxes[0]->worldTransform().location.z, 3000.0, 1e-6) << "its base on the top face";
    EXPECT_GT(boxes[0]->extrudeHeightAttribute().get(), 0.0);
    EXPECT_EQ(document->undoTexts().back(), QStringLiteral("Insert Box"));
    document->undo();
    EXPECT_TRUE(made<RectangleObject>().isEmpty());
}

TEST_F(PlaceOnWorkPlane, ARectangleDrawnOnTheGroundIsLeftAsMade)
{
    const CameraProjection camera = setCamera(0.0, -89.99, 60000.0, {0, 0, 0}, true);
    grab();
    use(new RectangleTool());
    const qsizetype steps = document->undoTexts().size();
    clickAt(camera.project({-10000, -8000, 0}).toPoint());
    clickAt(camera.project({-4000, -2000, 0}).toPoint());
    const QList<RectangleObject *> rectangles = made<RectangleObject>();
    ASSERT_EQ(rectangles.size(), 1);
    EXPECT_EQ(rectangles[0]->locationAttribute().get().z, 0.0);
    EXPECT_EQ(rectangles[0]->rotationAttribute().get(), glm::dvec3(0.0));
    EXPECT_EQ(document->undoTexts().size(), steps + 1);
}

TEST_F(PlaceOnWorkPlane, APolylineDrawnOnASideWallStandsInTheWall)
{
    const CameraProjection camera = setCamera(30.0, -20.0, 60000.0, {25000, 5000, 1500}, true);
    grab();
    use(new PolylineTool());
    const qsizetype steps = document->undoTexts().size();
    // Three points on the +x wall, clicked one after the other, then Escape
    // ends the line as drawn.
    const std::vector<glm::dvec3> clicked = {{30000, 2000, 600}, {30000, 5000, 2400}, {30000, 8000, 900}};
    for (const glm::dvec3 &p : clicked)
        clickAt(camera.project(p).toPoint());
    QTest::keyClick(window(), Qt::Key_Escape);
    const QList<PolylineObject *> lines = made<PolylineObject>();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(document->undoTexts().size(), steps + 2) << "drawn, then extended; the placement joins the last step";
    EXPECT_NE(lines[0]->rotationAttribute().get(), glm::dvec3(0.0)) << "turned into the wall";
    const double k = 0.828 * camera.dist / camera.height;
    const std::vector<glm::dvec3> points = worldOutline(lines[0]);
    ASSERT_FALSE(points.empty());
    for (const glm::dvec3 &p : points)
        EXPECT_NEAR(p.x, 30000.0, 1e-6) << "in the wall's plane";
    // Every vertex is the wall point under its click.
    for (const glm::dvec3 &target : clicked) {
        double best = 1e300;
        for (const glm::dvec3 &p : points)
            best = std::min(best, glm::length(p - target));
        EXPECT_LT(best, 2.0 * k);
    }
    document->undo();
    document->undo();
    EXPECT_TRUE(made<PolylineObject>().isEmpty());
}

} // namespace
