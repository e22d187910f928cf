// The camera: set, saved with the document's view and restored after the
// project file is saved and reopened; in the real window, orbiting keeps the
// point under the pointer where it was, the wheel zooms towards the point
// under the pointer, and the fly keys move the camera while the right button
// is held.

#include "Viewport3DTestSupport.h"

#include "store/DocumentStore.h"

#include <QTemporaryDir>
#include <QWheelEvent>

namespace {

using namespace Vorn;
using namespace Vorn::View3DTesting;

class Camera : public Viewport3DFixture
{
protected:
    QWindow *window() const { return viewport->quickViewWindow(); }
};

TEST_F(Camera, SavedWithTheDocumentAndRestoredAfterReopening)
{
    boxSolid({250000, -80000, 3000}, {20000, 20000, 6000});
    filledRectangle(QRectF(200000, -120000, 30000, 20000), 0xff808080);
    rebuild();
    viewport->restoreCamera(123.5, -27.25, 87654.0, {231000.0, -95000.0, 1500.0}, true);
    double yaw = 0, pitch = 0, dist = 0;
    glm::dvec3 target;
    bool ortho = false;
    ASSERT_TRUE(viewport->currentCamera(&yaw, &pitch, &dist, &target, &ortho));
    EXPECT_DOUBLE_EQ(yaw, 123.5);
    EXPECT_DOUBLE_EQ(pitch, -27.25);
    EXPECT_DOUBLE_EQ(dist, 87654.0);
    EXPECT_NEAR(target.x, 231000.0, 0.01);
    EXPECT_NEAR(target.y, -95000.0, 0.01);
    EXPECT_NEAR(target.z, 1500.0, 0.01);
    EXPECT_TRUE(ortho);

    // The main window keeps the camera in the document's view record before
    // saving; the project file carries it.
    document->savedCamera3D = {target.x, target.y, target.z, yaw, pitch, dist, ortho, true};
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("camera.VORN"));
    {
        DocumentStore store;
        ASSERT_TRUE(store.open(path));
        ASSERT_TRUE(store.save(document.get()));
    }
    auto reopened = std::make_unique<Document>();
    DocumentStore store;
    ASSERT_TRUE(store.open(path));
    ASSERT_TRUE(store.load(reopened.get(), false, true));
    GeneralSceneDescription *reopenedModel = nullptr;
    for (const auto &owned : reopened->objects()) {
        if (auto *model = qobject_cast<GeneralSceneDescription *>(owned.get()))
            reopenedModel = model;
    }
    ASSERT_TRUE(reopenedModel);

    viewport->setDocument(nullptr);
    canvas->setDocument(reopened.get());
    canvas->setCanvas(reopenedModel);
    viewport->setDocument(reopened.get());
    viewport->setDocumentStore(&store);
    EXPECT_FALSE(viewport->currentCamera(&yaw, &pitch, &dist, &target, &ortho)) << "waits for the first bake";
    rebuild();
    ASSERT_TRUE(viewport->currentCamera(&yaw, &pitch, &dist, &target, &ortho));
    EXPECT_DOUBLE_EQ(yaw, 123.5);
    EXPECT_DOUBLE_EQ(pitch, -27.25);
    EXPECT_DOUBLE_EQ(dist, 87654.0);
    EXPECT_NEAR(target.x, 231000.0, 0.01);
    EXPECT_NEAR(target.y, -95000.0, 0.01);
    EXPECT_NEAR(target.z, 1500.0, 0.01);
    EXPECT_TRUE(ortho);
    viewport->setDocument(nullptr);
    canvas->setDocument(nullptr);
}

TEST_F(Camera, OrbitTurnsAboutThePointUnderThePointer)
{
    boxSolid({0, 0, 5000}, {40000, 40000, 10000}, 0xff2050c0);
    rebuild();
    setCamera(20.0, -45.0, 150000.0, {0, 0, 0}, false);
    QCoreApplication::processEvents();
    const QPoint press(360, 250);
    const CameraProjection before = liveCamera();
    const glm::dvec3 pivot = before.onPlane(press, 10000.0); // the box's top face
    ASSERT_LT(std::abs(pivot.x), 20000.0);
    ASSERT_LT(std::abs(pivot.y), 20000.0) << "the pointer is over the box";
    QTest::mousePress(window(), Qt::MiddleButton, Qt::NoModifier, press);
    for (int i = 1; i <= 10; ++i)
        QTest::mouseMove(window(), press + QPoint(8 * i, 3 * i));
    QTest::mouseRelease(window(), Qt::MiddleButton, Qt::NoModifier, press + QPoint(80, 30));
    const CameraProjection after = liveCamera();
    EXPECT_NEAR(after.yaw, before.yaw - 80 * 0.4, 1e-6);
    EXPECT_NEAR(after.pitch, before.pitch - 30 * 0.4, 1e-6);
    const QPointF still = after.project(pivot);
    EXPECT_NEAR(still.x(), press.x(), 1.0) << "the pivot keeps its pixel";
    EXPECT_NEAR(still.y(), press.y(), 1.0);
}

TEST_F(Camera, WheelZoomsTowardsThePointUnderThePointer)
{
    filledRectangle(QRectF(-40000, -40000, 80000, 80000), 0xff808080);
    rebuild();
    for (bool ortho : {false, true}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        setCamera(0.0, -60.0, 200000.0, {0, 0, 0}, ortho);
        QCoreApplication::processEvents();
        const QPointF at(450.0, 330.0);
        const CameraProjection before = liveCamera();
        const glm::dvec3 ground = before.onPlane(at, 0.0);
        QWheelEvent wheel(at, window()->mapToGlobal(at), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window(), &wheel);
        const CameraProjection after = liveCamera();
        EXPECT_NEAR(after.dist, 200000.0 * 0.85 * 0.85, 1e-6) << "two notches in";
        const QPointF still = after.project(ground);
        EXPECT_NEAR(still.x(), at.x(), 1.0) << "the point under the pointer keeps its pixel";
        EXPECT_NEAR(still.y(), at.y(), 1.0);
    }
}

TEST_F(Camera, FlyKeysMoveWhileTheRightButtonIsHeld)
{
    filledRectangle(QRectF(-40000, -40000, 80000, 80000), 0xff808080);
    rebuild();
    setCamera(30.0, -20.0, 150000.0, {0, 0, 0}, false);
    QCoreApplication::processEvents();
    const CameraProjection start = liveCamera();
    QTest::mousePress(window(), Qt::RightButton, Qt::NoModifier, QPoint(320, 240));
    ASSERT_TRUE(viewport->flying());
    QTest::keyPress(window(), Qt::Key_W);
    ASSERT_TRUE(QTest::qWaitFor([&] { return glm::length(liveCamera().target - start.target) > 50.0; }, 5000));
    QTest::keyRelease(window(), Qt::Key_W);
    const glm::dvec3 moved = liveCamera().target - start.target;
    const double y = 30.0 * std::numbers::pi / 180.0, p = -20.0 * std::numbers::pi / 180.0;
    const glm::dvec3 forward(-std::sin(y) * std::cos(p), std::sin(p), -std::cos(y) * std::cos(p));
    EXPECT_GT(glm::dot(moved, forward), 0.999 * glm::length(moved)) << "W moves along the view";

    const glm::dvec3 before = liveCamera().target;
    QTest::keyPress(window(), Qt::Key_D);
    ASSERT_TRUE(QTest::qWaitFor([&] { return glm::length(liveCamera().target - before) > 50.0; }, 5000));
    QTest::keyRelease(window(), Qt::Key_D);
    const glm::dvec3 right(std::cos(y), 0.0, -std::sin(y));
    const glm::dvec3 sideways = liveCamera().target - before;
    EXPECT_GT(glm::dot(sideways, right), 0.999 * glm::length(sideways)) << "D moves to the right";
    QTest::mouseRelease(window(), Qt::RightButton, Qt::NoModifier, QPoint(320, 240));
    EXPECT_FALSE(viewport->flying());
    const glm::dvec3 stopped = liveCamera().target;
    QTest::keyClick(window(), Qt::Key_W);
    EXPECT_EQ(liveCamera().target, stopped) << "without the button the keys do not fly";
}

} // namespace
