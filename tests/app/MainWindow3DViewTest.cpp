// The design view of the real main window shows the drawing in 3D: F4 turns
// its frame to the 3D view, which draws a box of the document where the
// camera looks; the camera and the frame's kind of view are saved with the
// file and come back when it is opened again; F4 turns the frame back to the
// drafting canvas.

#include "MainWindowDriver.h"

#include "scene/data/SceneObject3D.h"
#include "view3d/host/UnifiedViewport.h"
#include "view3d/host/Viewport3D.h"
#include "view3d/scene/SceneGeometry3D.h"

#include <QFileInfo>
#include <QQuickView>
#include <QTemporaryDir>

namespace {

bool mainWindow3DDrawn(const Vorn::Viewport3D *view)
{
    for (int k = 0; k < Vorn::Viewport3D::kChunkCount; ++k) {
        if (view->chunkItem(0, k) && view->chunkItem(0, k)->hasData())
            return true;
    }
    return false;
}

// The share of the pixels of the middle of the grab (a square a twentieth
// of its width) that are the box's green.
double mainWindow3DGreenShare(const QImage &image)
{
    const QRect middle(image.width() / 2 - image.width() / 40, image.height() / 2 - image.width() / 40,
                       image.width() / 20, image.width() / 20);
    int green = 0;
    for (int y = middle.top(); y <= middle.bottom(); ++y) {
        for (int x = middle.left(); x <= middle.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            green += (c.green() > 120 && c.red() < 100 && c.blue() < 100) ? 1 : 0;
        }
    }
    return double(green) / double(middle.width() * middle.height());
}

bool mainWindow3DCameraIs(const Vorn::Viewport3D *view, double yaw, double pitch, double dist)
{
    double y = 0.0, p = 0.0, d = 0.0;
    glm::dvec3 target(0.0);
    bool ortho = true;
    return view->currentCamera(&y, &p, &d, &target, &ortho) && std::abs(y - yaw) < 0.01
        && std::abs(p - pitch) < 0.01 && std::abs(d - dist) < 1.0 && !ortho;
}

TEST(MainWindow3DView, F4ShowsTheDrawingIn3DAndTheCameraComesBackWithTheFile)
{
    AppTest::MainWindowDriver driver;
    ASSERT_TRUE(driver.startWithNewDocument());
    Vorn::UnifiedViewport *frame = driver.window->designViewFrame();
    Vorn::Viewport3D *view = driver.window->mainViewport3D();
    ASSERT_TRUE(frame && view);
    EXPECT_EQ(frame->mode(), Vorn::UnifiedViewport::Mode::View2D);
    EXPECT_FALSE(view->isVisible());

    Vorn::Document *doc = driver.document();
    doc->openTransaction(QStringLiteral("Add Box"));
    auto *box = doc->createObject<Vorn::SceneObject3D>();
    const glm::dvec3 lo(-5000, -5000, 0), hi(5000, 5000, 10000);
    std::vector<glm::dvec3> triangles;
    const glm::dvec3 c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                             {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    for (const auto &f : faces)
        triangles.insert(triangles.end(), {c[f[0]], c[f[1]], c[f[2]], c[f[0]], c[f[2]], c[f[3]]});
    box->setMesh(triangles, {});
    box->materialColorAttribute().set(qint32(0xff20c020));
    doc->commitTransaction();

    driver.key(Qt::Key_F4);
    ASSERT_EQ(frame->mode(), Vorn::UnifiedViewport::Mode::View3D);
    VORN_ASSERT_SOON(view->isVisible() && mainWindow3DDrawn(view));
    view->restoreCamera(30.0, -35.0, 60000.0, glm::dvec3(0, 0, 5000), false);
    VORN_ASSERT_SOON(mainWindow3DCameraIs(view, 30.0, -35.0, 60000.0));
    VORN_EXPECT_SOON(mainWindow3DGreenShare(view->quickViewWindow()->grabWindow()) > 0.8);

    // Saved with the 3D view showing, closed and opened again.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Box.VORN"));
    bool seen = false;
    AppTest::answerFileDialog(path, &seen);
    ASSERT_TRUE(driver.chooseMenu({QStringLiteral("File"), QStringLiteral("Save As")}));
    VORN_ASSERT_SOON(seen);
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(doc->savedCamera3D.valid);
    driver.clickTabClose(driver.window->activeSession());
    VORN_ASSERT_SOON(driver.window->activeSessionFilePath() != path);
    // The other tab shows its own drawing in 2D.
    VORN_ASSERT_SOON(frame->mode() == Vorn::UnifiedViewport::Mode::View2D);
    ASSERT_TRUE(driver.chooseMenu({QStringLiteral("File"), QStringLiteral("Open Recent"), QStringLiteral("Box.VORN")}));
    ASSERT_EQ(driver.window->activeSessionFilePath(), path);
    VORN_ASSERT_SOON(frame->mode() == Vorn::UnifiedViewport::Mode::View3D);
    VORN_ASSERT_SOON(view->isVisible() && mainWindow3DDrawn(view));
    VORN_ASSERT_SOON(mainWindow3DCameraIs(view, 30.0, -35.0, 60000.0));
    VORN_EXPECT_SOON(mainWindow3DGreenShare(view->quickViewWindow()->grabWindow()) > 0.8);

    driver.key(Qt::Key_F4);
    EXPECT_EQ(frame->mode(), Vorn::UnifiedViewport::Mode::View2D);
    VORN_EXPECT_SOON(driver.view()->isVisible() && !view->isVisible());
}

} // namespace
