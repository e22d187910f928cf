// A 3D viewport on a sheet, in a real sheet canvas window with the 3D source
// the program gives it: a double click lays an interactive 3D view exactly
// over the viewport; orbiting there with the middle button turns the
// viewport's camera, kept as one undo step "Edit Viewport Camera" by Return or
// dropped by Escape; the banner's Crop/Camera button switches between the two
// edits; without a 3D source no edit opens and nothing is left behind. Picks
// and snaps on the sheet reach the model objects the viewport shows.

#include "Viewport3DTestSupport.h"

#include "render2d/canvas/Canvas2DView.h"
#include "render2d/canvas/CanvasRenderWindow.h"
#include "render2d/canvas/ViewportViewProvider.h"
#include "scene/data/PaperProperties.h"
#include "scene/data/Viewport.h"
#include "tools/ViewportPicking.h"
#include "view3d/host/Viewport3DSource.h"

#include <QPushButton>

namespace {

using namespace Vorn;
using namespace Vorn::View3DTesting;

class SheetCameraEdit : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(view3DApp());
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "needs QT_QPA_PLATFORM=xcb and a display";
        Viewport3D::setSynchronousConversion(true);
        document = std::make_unique<Document>();
        auto owned = std::make_unique<GeneralSceneDescription>();
        model = owned.get();
        document->addObject(std::move(owned));
        document->setActiveContainer(model);
        document->setActiveDesignLayer(document->addDesignLayer(QStringLiteral("Plan")));
        document->openTransaction(QStringLiteral("Add Box"));
        box = document->createObject<SceneObject3D>();
        box->setMesh(boxTriangles({-10000, -10000, 0}, {10000, 10000, 5000}),
                     boxEdges({-10000, -10000, 0}, {10000, 10000, 5000}));
        box->materialColorAttribute().set(qint32(0xff20c020));
        document->commitTransaction();

        host = std::make_unique<Canvas2DView>();
        host->setAttribute(Qt::WA_DontShowOnScreen);
        host->resize(640, 480);
        host->setDocument(document.get());
        host->setCanvas(model);
        source = std::make_unique<Viewport3DSource>();
        source->setCanvasView(host.get());
        source->setDocument(document.get());

        document->openTransaction(QStringLiteral("Sheet"));
        auto *paper = document->createObject<PaperProperties>();
        auto sheetOwned = std::make_unique<GeneralSceneDescription>();
        GeneralSceneDescription *sheet = sheetOwned.get();
        document->addObject(std::move(sheetOwned));
        sheet->paperSetupAttribute().set(paper);
        document->setActiveContainer(sheet);
        viewport = document->createObject<Viewport>();
        viewport->sourceKindAttribute().set(QStringLiteral("3d"));
        viewport->locationAttribute().set(300.0, 200.0, 0.0);
        viewport->widthAttribute().set(200.0);
        viewport->heightAttribute().set(150.0);
        viewport->projectionAttribute().set(QStringLiteral("orthographic"));
        viewport->cameraTargetAttribute().set(0.0, 0.0, 0.0);
        viewport->cameraYawAttribute().set(0.0);
        viewport->cameraPitchAttribute().set(-89.99);
        viewport->cameraDistanceAttribute().set(60000.0);
        document->setActiveContainer(model);
        document->commitTransaction();

        view = std::make_unique<Canvas2DView>();
        view->resize(800, 600);
        view->setDocument(document.get());
        view->setViewportRenderHost(host.get());
        view->setViewport3DSource(source.get());
        view->setSheetMode(true);
        view->setCanvas(sheet);
        view->setView(QPointF(300, 200), 2.0, 0.0);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        window = view->renderWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // The view may already have drawn the viewport while it came up (on a
        // quiet machine its render pump runs with the first frame); either way
        // the viewport has its picture before the test begins.
        ASSERT_LE(view->flushViewportRenders(true), 1);
        auto *provider = qobject_cast<ViewportViewProvider *>(view->viewProviderFor(viewport));
        ASSERT_TRUE(provider);
        ASSERT_TRUE(provider->hasRender);
        ASSERT_FALSE(provider->picture.isNull());
    }
    void TearDown() override
    {
        if (view) {
            view->finishViewportCameraEdit(false);
            view->setViewport3DSource(nullptr);
            view->setViewportRenderHost(nullptr);
        }
        view.reset();
        source.reset();
        host.reset();
        document.reset();
    }
    QPoint pixel(const QPointF &sheet) const { return view->camera.worldToScreen(sheet).toPoint(); }
    void doubleClickViewport() { QTest::mouseDClick(window, Qt::LeftButton, {}, pixel(QPointF(300, 200))); }
    Viewport3D *editor() const { return qobject_cast<Viewport3D *>(view->viewportCameraEditor()); }
    // Orbits the editor's camera with a middle-button drag of `dx` pixels.
    void orbit(int dx)
    {
        Viewport3D *v = editor();
        ASSERT_TRUE(v);
        QWindow *w = v->quickViewWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        const QPoint from(w->width() / 2, w->height() / 2);
        QTest::mousePress(w, Qt::MiddleButton, Qt::NoModifier, from);
        for (int i = 1; i <= 10; ++i)
            QTest::mouseMove(w, from + QPoint(dx * i / 10, 0));
        QTest::mouseRelease(w, Qt::MiddleButton, Qt::NoModifier, from + QPoint(dx, 0));
    }
    QPushButton *toggle() const
    {
        for (QPushButton *b : view->findChildren<QPushButton *>()) {
            if (b->text() == QStringLiteral("Crop") || b->text() == QStringLiteral("Camera"))
                return b;
        }
        return nullptr;
    }

    std::unique_ptr<Document> document;
    GeneralSceneDescription *model = nullptr;
    SceneObject3D *box = nullptr;
    std::unique_ptr<Canvas2DView> host;
    std::unique_ptr<Viewport3DSource> source;
    Viewport *viewport = nullptr;
    std::unique_ptr<Canvas2DView> view;
    QWindow *window = nullptr;
};

TEST_F(SheetCameraEdit, AnOrbitOverTheViewportIsOneUndoStep)
{
    const qsizetype steps = document->undoTexts().size();
    const qint32 revision = viewport->cameraRevisionAttribute().get();
    doubleClickViewport();
    ASSERT_TRUE(view->viewportCameraEditActive());
    ASSERT_TRUE(editor());
    EXPECT_TRUE(editor()->isVisible());
    EXPECT_EQ(view->updateEditBanner(), QStringLiteral("Editing: Viewport View (camera)"));
    // Laid over the viewport's frame: 200 x 150 sheet units at 2 px each.
    const QRect over = editor()->geometry();
    EXPECT_NEAR(over.center().x(), pixel(QPointF(300, 200)).x(), 2);
    EXPECT_NEAR(over.center().y(), pixel(QPointF(300, 200)).y(), 2);
    EXPECT_NEAR(over.width(), 400, 4);
    EXPECT_NEAR(over.height(), 300, 4);

    orbit(80);
    EXPECT_NEAR(viewport->cameraYawAttribute().get(), -80 * 0.4, 1e-6) << "the camera turned with the drag";
    EXPECT_GT(viewport->cameraRevisionAttribute().get(), revision);
    EXPECT_EQ(document->undoTexts().size(), steps) << "nothing recorded while the edit is open";

    QTest::keyClick(editor()->quickViewWindow(), Qt::Key_Return);
    EXPECT_FALSE(view->viewportCameraEditActive());
    ASSERT_EQ(document->undoTexts().size(), steps + 1);
    EXPECT_EQ(document->undoTexts().back(), QStringLiteral("Edit Viewport Camera"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !view->viewportCameraEditor(); }, 5000)) << "the editor goes";
    EXPECT_NEAR(viewport->cameraYawAttribute().get(), -32.0, 1e-6);
    document->undo();
    EXPECT_EQ(viewport->cameraYawAttribute().get(), 0.0) << "one undo brings the camera back";
}

TEST_F(SheetCameraEdit, EscapeDropsTheOrbit)
{
    const qsizetype steps = document->undoTexts().size();
    doubleClickViewport();
    ASSERT_TRUE(view->viewportCameraEditActive());
    orbit(60);
    ASSERT_NE(viewport->cameraYawAttribute().get(), 0.0);
    QTest::keyClick(editor()->quickViewWindow(), Qt::Key_Escape);
    EXPECT_FALSE(view->viewportCameraEditActive());
    EXPECT_EQ(viewport->cameraYawAttribute().get(), 0.0);
    EXPECT_EQ(document->undoTexts().size(), steps);
    EXPECT_FALSE(document->hasOpenTransaction());
}

TEST_F(SheetCameraEdit, TheBannerSwitchesBetweenCropAndCamera)
{
    doubleClickViewport();
    ASSERT_TRUE(view->viewportCameraEditActive());
    QPushButton *button = toggle();
    ASSERT_TRUE(button);
    ASSERT_TRUE(button->isVisible());
    EXPECT_EQ(button->text(), QStringLiteral("Crop"));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(view->viewportCameraEditActive());
    ASSERT_TRUE(view->viewportCropEditActive());
    EXPECT_EQ(view->updateEditBanner(), QStringLiteral("Editing: Viewport View (crop)"));
    EXPECT_EQ(button->text(), QStringLiteral("Camera"));
    EXPECT_TRUE(button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(view->viewportCameraEditActive());
    EXPECT_FALSE(view->viewportCropEditActive());
    EXPECT_TRUE(editor());

    // Taking the 3D source away drops the edit; without one none opens.
    view->setViewport3DSource(nullptr);
    EXPECT_FALSE(view->viewportCameraEditActive());
    const qsizetype steps = document->undoTexts().size();
    EXPECT_FALSE(view->beginViewportCameraEdit(viewport));
    EXPECT_FALSE(view->viewportCameraEditActive());
    EXPECT_FALSE(document->hasOpenTransaction());
    EXPECT_EQ(document->undoTexts().size(), steps);
}

TEST_F(SheetCameraEdit, PicksAndSnapsReachTheModelThroughTheViewport)
{
    // Top-down and orthographic: model (x, y) shows at the frame's centre
    // plus (x, y) times the frame height over the height the camera sees.
    const double s = 150.0 / (0.828 * 60000.0);
    const QPointF corner(300 + 10000 * s, 200 + 10000 * s);

    view->snapSettings.enabled = true;
    const QPointF snapped = view->resolveSnap(corner + QPointF(1.5, -1.0), true);
    EXPECT_NEAR(snapped.x(), corner.x(), 0.05);
    EXPECT_NEAR(snapped.y(), corner.y(), 0.05);
    EXPECT_EQ(int(view->currentSnap.kind), int(SnapKind::Endpoint));
    const QPointF away(300 + 60, 200 + 50);
    EXPECT_EQ(view->resolveSnap(away, true), away) << "nothing to snap to in empty model space";

    const DimensionAttachment seen = pickThroughViewport(viewport, QPointF(300, 200), document.get());
    EXPECT_TRUE(seen.hit);
    EXPECT_EQ(seen.objectId, box->id());
    EXPECT_NEAR(seen.modelPoint.x(), 0.0, 1.0) << "the line of sight through the centre";
    EXPECT_NEAR(seen.modelPoint.y(), 0.0, 50.0);
    EXPECT_FALSE(pickThroughViewport(viewport, away, document.get()).hit);

    // Click once: the viewport; again: the box seen through it.
    QTest::mouseClick(window, Qt::LeftButton, {}, pixel(QPointF(300, 200)));
    ASSERT_EQ(view->selectedIds.values(), QList<UniqueId>{viewport->id()});
    QTest::mouseClick(window, Qt::LeftButton, {}, pixel(QPointF(300, 200)));
    EXPECT_EQ(view->selectedIds.values(), QList<UniqueId>{box->id()});
}

} // namespace
