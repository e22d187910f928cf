// The point a middle-button orbit turns about, pressed in the real 3D window
// looking straight down: empty ground far from everything is pulled to 20 m
// from the nearest object, on the line towards the pressed point; ground
// near an object is kept; a mesh turned away from the camera is still met on
// its triangle, not on its box.

#include "Viewport3DTestSupport.h"

namespace {

using namespace Vorn;
using namespace Vorn::View3DTesting;

class OrbitPivot : public Viewport3DFixture
{
protected:
    void SetUp() override
    {
        Viewport3DFixture::SetUp();
        if (IsSkipped())
            return;
        block = filledRectangle(QRectF(-5000, -5000, 10000, 10000), 0xffd02020);
        document->openTransaction(QStringLiteral("Extrude"));
        block->extrudeHeightAttribute().set(3000.0);
        document->commitTransaction();
        // A slanted triangle wound to face down, away from the camera:
        // z = (y + 20000) / 2 over its footprint.
        document->openTransaction(QStringLiteral("Add Mesh"));
        auto *mesh = document->createObject<SceneObject3D>();
        const glm::dvec3 a(-20000, -20000, 0), b(20000, -20000, 0), c(0, 20000, 20000);
        mesh->setMesh({a, c, b}, {a, b, b, c, c, a});
        mesh->locationAttribute().set(-400000.0, 0.0, 0.0);
        document->commitTransaction();
        rebuild();
        camera = setCamera(0.0, -89.99, 1500000.0, {0, 0, 0}, true);
        VORN_ASSERT_SOON(!grab().isNull());
    }
    // pivotAt: the pivot of a middle press at a pixel (world), the button
    // held; release() lets it go.
    glm::dvec3 pivotAt(const QPoint &pixel)
    {
        QTest::mousePress(viewport->quickViewWindow(), Qt::MiddleButton, Qt::NoModifier, pixel);
        const QVector3D render = viewport->sceneRoot()->property("orbitPivotPos").value<QVector3D>();
        return viewport->toWorld(render);
    }
    void release(const QPoint &pixel)
    {
        QTest::mouseRelease(viewport->quickViewWindow(), Qt::MiddleButton, Qt::NoModifier, pixel);
        // The scene holds the orbit a moment for a button that bounces.
        VORN_EXPECT_SOON(!viewport->sceneRoot()->property("orbitIndicatorOn").toBool());
    }

    RectangleObject *block = nullptr;
    CameraProjection camera;
};

TEST_F(OrbitPivot, FarGroundIsPulledInNearGroundKeptBackFacesMet)
{
    // 50 m east of the block: 20 m from its nearest point, towards the press.
    const QPoint far = camera.project({505000, 0, 0}).toPoint();
    const glm::dvec3 ground = camera.onPlane(QPointF(far), 0.0);
    const glm::dvec3 nearest(5000, std::clamp(ground.y, -5000.0, 5000.0), 0);
    const glm::dvec3 expected = nearest + (ground - nearest) * (200000.0 / glm::length(ground - nearest));
    const glm::dvec3 pulled = pivotAt(far);
    EXPECT_NEAR(pulled.x, expected.x, 5.0);
    EXPECT_NEAR(pulled.y, expected.y, 5.0);
    EXPECT_NEAR(pulled.z, 0.0, 5.0);
    release(far);

    // 10 m from the block: the ground point as it is.
    const QPoint near = camera.project({105000, 0, 0}).toPoint();
    const glm::dvec3 kept = pivotAt(near);
    release(near);
    const glm::dvec3 groundNear = camera.onPlane(QPointF(near), 0.0);
    EXPECT_NEAR(kept.x, groundNear.x, 5.0);
    EXPECT_NEAR(kept.y, groundNear.y, 5.0);

    // Over the downward-facing triangle: its own height there, not its box top.
    const QPoint over = camera.project({-400000, 0, 0}).toPoint();
    const glm::dvec3 met = pivotAt(over);
    release(over);
    const glm::dvec3 plan = camera.onPlane(QPointF(over), 0.0);
    EXPECT_NEAR(met.x, plan.x, 5.0);
    EXPECT_NEAR(met.z, (plan.y + 20000.0) / 2.0, 50.0);
}

} // namespace
