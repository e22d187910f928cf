// The split design view of the real main window: a new drawing opens in one
// frame; the document controls split it into two frames (the plan beside a
// 3D front view) and into four; a press in a frame makes it the one F4 turns,
// and the 3D camera it gets looks at the centre the frame's canvas showed;
// the layout and each frame's kind of view are saved with the file and come
// back when it is opened again.

#include "MainWindowDriver.h"

#include "scene/data/SceneObject3D.h"
#include "ui/panels/DocumentControlsPanel.h"
#include "view3d/host/UnifiedViewport.h"
#include "view3d/host/Viewport3D.h"
#include "view3d/host/ViewportSplitHost.h"

#include <QFileInfo>
#include <QQuickView>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

using Mode = Vorn::UnifiedViewport::Mode;
using Layout = Vorn::ViewportSplitHost::Layout;

QList<Mode> splitViewModes(const Vorn::ViewportSplitHost *host)
{
    QList<Mode> modes;
    for (const Vorn::UnifiedViewport *frame : host->frames())
        modes.append(frame->mode());
    return modes;
}

// The share of the middle of a frame's 3D view (a square a tenth of its
// width) in the box's green.
double splitViewGreenShare(Vorn::Viewport3D *view)
{
    if (!view || !view->quickViewWindow() || !view->isVisible())
        return 0.0;
    const QImage image = view->quickViewWindow()->grabWindow();
    const int side = std::max(4, image.width() / 10);
    const QRect middle(image.width() / 2 - side / 2, image.height() / 2 - side / 2, side, side);
    int green = 0;
    for (int y = middle.top(); y <= middle.bottom(); ++y) {
        for (int x = middle.left(); x <= middle.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            green += (c.green() > 120 && c.red() < 100 && c.blue() < 100) ? 1 : 0;
        }
    }
    return double(green) / double(middle.width() * middle.height());
}

TEST(MainWindowSplitView, FramesSplitTakeF4WhenActiveAndComeBackWithTheFile)
{
    AppTest::MainWindowDriver driver;
    ASSERT_TRUE(driver.startWithNewDocument());
    Vorn::ViewportSplitHost *host = driver.window->viewSplitHost();
    ASSERT_TRUE(host);
    // A new drawing opens side by side: the plan beside a 3D front view.
    EXPECT_EQ(host->splitMode(), Layout::TwoH);
    EXPECT_EQ(host->frames().size(), 2);
    EXPECT_EQ(splitViewModes(host), QList<Mode>({Mode::View2D, Mode::View3D}));
    EXPECT_EQ(host->activeFrame(), driver.window->designViewFrame());

    Vorn::Document *doc = driver.document();
    doc->openTransaction(QStringLiteral("Add Box"));
    auto *box = doc->createObject<Vorn::SceneObject3D>();
    const glm::dvec3 lo(-5000, -5000, 0), hi(5000, 5000, 10000);
    const glm::dvec3 c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                             {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    std::vector<glm::dvec3> triangles;
    for (const auto &f : faces)
        triangles.insert(triangles.end(), {c[f[0]], c[f[1]], c[f[2]], c[f[0]], c[f[2]], c[f[3]]});
    box->setMesh(triangles, {});
    box->materialColorAttribute().set(qint32(0xff20c020));
    doc->commitTransaction();

    // Four views from the document controls.
    QToolButton *four = driver.window->documentControls()->splitButton(4);
    ASSERT_TRUE(four && four->isVisible());
    QTest::mouseClick(four, Qt::LeftButton);
    driver.settle();
    ASSERT_EQ(host->splitMode(), Layout::Quad);
    const QList<Vorn::UnifiedViewport *> frames = host->frames();
    ASSERT_EQ(frames.size(), 4);
    EXPECT_EQ(host->canvasViews().size(), 3);

    // A press in frame 2's canvas makes it active: F4 turns that frame alone.
    Vorn::UnifiedViewport *third = frames[2];
    if (third->mode() != Mode::View2D)
        third->showMode2D();
    Vorn::Canvas2DView *thirdCanvas = third->canvasPanel()->canvasView();
    VORN_ASSERT_SOON(thirdCanvas->isVisible() && thirdCanvas->renderWindow()->isExposed());
    QTest::mouseClick(thirdCanvas->renderWindow(), Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_EQ(host->activeFrame(), third);
    EXPECT_EQ(driver.window->activeCanvasPanel(), third->canvasPanel());
    const Mode primaryBefore = frames[0]->mode();
    thirdCanvas->setView(QPointF(3000, -2000), thirdCanvas->camera.zoom, 0.0);
    driver.key(Qt::Key_F4);
    ASSERT_EQ(third->mode(), Mode::View3D);
    EXPECT_EQ(frames[0]->mode(), primaryBefore);
    Vorn::Viewport3D *thirdView = third->view3D();
    ASSERT_TRUE(thirdView);
    // The camera handed to the 3D view looks at the centre the canvas showed.
    double yaw = 0, pitch = 0, dist = 0;
    glm::dvec3 target(0.0);
    bool ortho = false;
    VORN_ASSERT_SOON(thirdView->isVisible() && thirdView->currentCamera(&yaw, &pitch, &dist, &target, &ortho));
    EXPECT_NEAR(target.x, 3000.0, 1e-6);
    EXPECT_NEAR(target.y, -2000.0, 1e-6);
    thirdView->restoreCamera(20.0, -30.0, 60000.0, glm::dvec3(0, 0, 5000), false);
    VORN_EXPECT_SOON(splitViewGreenShare(thirdView) > 0.8);
    const QList<Mode> saved = splitViewModes(host);

    // Saved, closed and opened again: four frames, each with its kind of view.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Split.VORN"));
    bool seen = false;
    AppTest::answerFileDialog(path, &seen);
    ASSERT_TRUE(driver.chooseMenu({QStringLiteral("File"), QStringLiteral("Save As")}));
    VORN_ASSERT_SOON(seen);
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(doc->splitLayout, 3);
    driver.clickTabClose(driver.window->activeSession());
    VORN_ASSERT_SOON(driver.window->activeSessionFilePath() != path);
    ASSERT_TRUE(driver.chooseMenu({QStringLiteral("File"), QStringLiteral("Open Recent"), QStringLiteral("Split.VORN")}));
    ASSERT_EQ(driver.window->activeSessionFilePath(), path);
    ASSERT_EQ(host->splitMode(), Layout::Quad);
    EXPECT_EQ(splitViewModes(host), saved);
    EXPECT_TRUE(driver.window->documentControls()->splitButton(4)->isChecked());
    VORN_EXPECT_SOON(splitViewGreenShare(host->frames()[2]->view3D()) > 0.8);

    // One view again.
    QTest::mouseClick(driver.window->documentControls()->splitButton(1), Qt::LeftButton);
    EXPECT_EQ(host->splitMode(), Layout::Single);
    EXPECT_EQ(host->frames().size(), 1);
    EXPECT_EQ(host->activeFrame(), driver.window->designViewFrame());
}

} // namespace
