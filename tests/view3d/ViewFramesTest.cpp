// View frames: a frame switches its canvas to the 3D view and back with the
// camera handed over (same centre, same scale, the canvas back unrotated), by
// the floating "3D" button, by Alt with the middle button (the drag goes on
// in 3D) and by toggleMode; it warms its 3D view up once, offers a paperwork
// page and keeps its view state. The split host lays out one, two or four
// frames and follows the frame the user last pressed or focused.

#include "Viewport3DTestSupport.h"

#include "view3d/Canvas2DPanel.h"
#include "view3d/host/UnifiedViewport.h"
#include "view3d/host/ViewportSplitHost.h"

#include <QMouseEvent>
#include <QQuickView>
#include <QSplitter>
#include <QToolButton>

namespace {

using namespace Vorn;
using namespace Vorn::View3DTesting;

constexpr double kViewFramesFov = 0.8284271247461902;

class ViewFrames : public ::testing::Test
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
    }

    void TearDown() override
    {
        host.reset();
        frame.reset();
        document.reset();
    }

    // A canvas view bound to the document's model canvas.
    void bind(Canvas2DPanel *panel)
    {
        panel->canvasView()->setDocument(document.get());
        panel->canvasView()->setCanvas(model);
    }

    UnifiedViewport::View3DFactory factory()
    {
        return [this](UnifiedViewport *owner) -> Viewport3D * {
            ++viewsMade;
            auto *view = new Viewport3D(owner);
            view->setDocument(document.get());
            view->setCanvasView(owner->canvasPanel()->canvasView());
            return view;
        };
    }

    // A shown frame of 800 x 600 with its own canvas and the 3D factory.
    void showFrame(bool withFactory = true)
    {
        frame = std::make_unique<UnifiedViewport>();
        bind(frame->canvasPanel());
        if (withFactory)
            frame->setView3DFactory(factory());
        frame->resize(800, 600);
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    }

    RectangleObject *greenSquare(const QPointF &centre, double side)
    {
        document->openTransaction(QStringLiteral("Add Rectangle"));
        auto *o = document->createObject<RectangleObject>();
        o->locationAttribute().set(centre.x(), centre.y(), 0.0);
        o->corner1Attribute().set(-side / 2.0, -side / 2.0, 0.0);
        o->corner2Attribute().set(side / 2.0, side / 2.0, 0.0);
        o->strokeFill().fillColor.set(qint32(0xff20c020));
        o->strokeFill().fillOpacity.set(1.0);
        o->strokeFill().isClosed.set(true);
        document->commitTransaction();
        return o;
    }

    static bool camera(const Viewport3D *view, double *yaw, double *pitch, double *dist, glm::dvec3 *target,
                       bool *ortho)
    {
        return view && view->currentCamera(yaw, pitch, dist, target, ortho);
    }

    static bool isGreen(const QColor &c) { return c.green() > 150 && c.red() < 110 && c.blue() < 110; }

    std::unique_ptr<Document> document;
    GeneralSceneDescription *model = nullptr;
    std::unique_ptr<UnifiedViewport> frame;
    std::unique_ptr<ViewportSplitHost> host;
    int viewsMade = 0;
};

TEST_F(ViewFrames, TheButtonOpens3DOnTheCanvasCentreAndScaleAndF4ComesBack)
{
    showFrame();
    greenSquare(QPointF(1000, 2000), 100);
    Canvas2DView *canvas = frame->canvasPanel()->canvasView();
    canvas->setView(QPointF(1000, 2000), 0.5, 0.0);
    const double canvasHeight = canvas->camera.viewportHeight;
    ASSERT_GT(canvasHeight, 100.0);
    QSignalSpy modes(frame.get(), &UnifiedViewport::modeChanged);

    QToolButton *button = frame->to3DButton();
    ASSERT_TRUE(button && button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(frame->mode(), UnifiedViewport::Mode::View3D);
    ASSERT_EQ(modes.count(), 1);
    Viewport3D *view = frame->view3D();
    ASSERT_TRUE(view);
    EXPECT_FALSE(button->isVisible());
    double yaw = 1, pitch = 0, dist = 0;
    glm::dvec3 target;
    bool ortho = false;
    VORN_ASSERT_SOON(view->isVisible() && camera(view, &yaw, &pitch, &dist, &target, &ortho));
    EXPECT_NEAR(yaw, 0.0, 1e-9);
    EXPECT_NEAR(pitch, -90.0, 1e-9);
    EXPECT_NEAR(dist, canvasHeight / (0.5 * kViewFramesFov), 1e-6);
    EXPECT_NEAR(target.x, 1000.0, 1e-6);
    EXPECT_NEAR(target.y, 2000.0, 1e-6);
    EXPECT_TRUE(ortho);
    // The square at the canvas centre is drawn in the middle of the 3D view.
    VORN_EXPECT_SOON([&] {
        const QImage image = view->quickViewWindow()->grabWindow();
        return isGreen(image.pixelColor(image.width() / 2, image.height() / 2));
    }());

    // Back to the canvas without touching the 3D camera: the same centre, at
    // the scale that shows the same height of drawing in the page.
    frame->toggleMode();
    ASSERT_EQ(frame->mode(), UnifiedViewport::Mode::View2D);
    EXPECT_EQ(modes.count(), 2);
    EXPECT_TRUE(button->isVisible());
    EXPECT_NEAR(canvas->camera.center.x(), 1000.0, 1e-6);
    EXPECT_NEAR(canvas->camera.center.y(), 2000.0, 1e-6);
    // The page (the whole frame) is higher than the canvas without its
    // ruler: the canvas comes back proportionally closer.
    const double page = frame->height();
    EXPECT_NEAR(canvas->camera.zoom, page / (kViewFramesFov * dist), 1e-9);
    EXPECT_NEAR(canvas->camera.zoom, 0.5 * page / canvasHeight, 1e-9);
    EXPECT_GT(page, canvasHeight);

    // Asking for the mode already shown does nothing.
    frame->showMode2D();
    EXPECT_EQ(modes.count(), 2);
    frame->showMode3D();
    frame->showMode3D();
    EXPECT_EQ(modes.count(), 3);
    EXPECT_EQ(viewsMade, 1);
}

TEST_F(ViewFrames, ARotatedCanvasOpensWithTheYawAndComesBackUnrotated)
{
    showFrame();
    greenSquare(QPointF(-300, 700), 100);
    Canvas2DView *canvas = frame->canvasPanel()->canvasView();
    canvas->setView(QPointF(-300, 700), 2.0, 30.0 * std::numbers::pi / 180.0);
    frame->toggleMode();
    double yaw = 0, pitch = 0, dist = 0;
    glm::dvec3 target;
    bool ortho = false;
    VORN_ASSERT_SOON(camera(frame->view3D(), &yaw, &pitch, &dist, &target, &ortho));
    EXPECT_NEAR(yaw, -30.0, 1e-9);
    frame->toggleMode();
    EXPECT_EQ(canvas->camera.rotation, 0.0);
    EXPECT_NEAR(canvas->camera.center.x(), -300.0, 1e-6);
    EXPECT_NEAR(canvas->camera.center.y(), 700.0, 1e-6);
}

TEST_F(ViewFrames, AltMiddleOnTheCanvasSwitchesAndTheDragGoesOnIn3D)
{
    showFrame();
    greenSquare(QPointF(0, 0), 100);
    Canvas2DView *canvas = frame->canvasPanel()->canvasView();
    QTest::mousePress(canvas, Qt::MiddleButton, Qt::AltModifier, QPoint(400, 300));
    ASSERT_EQ(frame->mode(), UnifiedViewport::Mode::View3D);
    Viewport3D *view = frame->view3D();
    ASSERT_TRUE(view && view->quickViewWindow());
    double yaw0 = 0, pitch = 0, dist = 0;
    glm::dvec3 target;
    bool ortho = false;
    VORN_ASSERT_SOON(camera(view, &yaw0, &pitch, &dist, &target, &ortho));
    // The press is replayed in the 3D window once it has rendered: moves
    // with the middle button held then orbit the 3D camera.
    QQuickView *window = view->quickViewWindow();
    int step = 0;
    const auto orbited = [&] {
        step += 8;
        const QPointF at(400 + step, 300);
        QMouseEvent move(QEvent::MouseMove, at, window->mapToGlobal(at), Qt::NoButton, Qt::MiddleButton,
                         Qt::NoModifier, QPointingDevice::primaryPointingDevice());
        QCoreApplication::sendEvent(window, &move);
        double yaw = yaw0;
        return camera(view, &yaw, &pitch, &dist, &target, &ortho) && std::abs(yaw - yaw0) > 1.0;
    };
    EXPECT_TRUE(QTest::qWaitFor(orbited, 5000));
    const QPointF end(400 + step, 300);
    QMouseEvent release(QEvent::MouseButtonRelease, end, window->mapToGlobal(end), Qt::MiddleButton, Qt::NoButton,
                        Qt::NoModifier, QPointingDevice::primaryPointingDevice());
    QCoreApplication::sendEvent(window, &release);
}

TEST_F(ViewFrames, WithoutAFactoryTheFrameStaysIn2DAndTheCanvasGetsThePress)
{
    showFrame(false);
    Canvas2DView *canvas = frame->canvasPanel()->canvasView();
    const QPointF before = canvas->camera.center;
    QTest::mousePress(canvas, Qt::MiddleButton, Qt::AltModifier, QPoint(400, 300));
    QTest::mouseMove(canvas, QPoint(480, 340));
    QTest::mouseRelease(canvas, Qt::MiddleButton, Qt::AltModifier, QPoint(480, 340));
    EXPECT_EQ(frame->mode(), UnifiedViewport::Mode::View2D);
    EXPECT_FALSE(frame->view3D());
    EXPECT_NE(canvas->camera.center, before) << "the middle drag panned the canvas";
    frame->toggleMode();
    QTest::mouseClick(frame->to3DButton(), Qt::LeftButton);
    EXPECT_EQ(frame->mode(), UnifiedViewport::Mode::View2D);
}

TEST_F(ViewFrames, WarmUpRendersBehindTheCanvasOnceAndLeavesTheCanvasShown)
{
    showFrame();
    RectangleObject *square = greenSquare(QPointF(0, 0), 1000);
    int done = 0;
    frame->warmup3D([&done] { ++done; });
    EXPECT_EQ(done, 1) << "no 3D view yet: done at once";
    EXPECT_FALSE(frame->warmedUp());

    Viewport3D *view = frame->ensureView3D();
    ASSERT_TRUE(view);
    QSignalSpy modes(frame.get(), &UnifiedViewport::modeChanged);
    done = 0;
    frame->warmup3D([&done] { ++done; });
    EXPECT_TRUE(frame->warmedUp());
    VORN_ASSERT_SOON(done == 1);
    EXPECT_TRUE(view->hasBakedGeometry(square->id())) << "the scene was built";
    EXPECT_TRUE(frame->canvasPanel()->isVisible());
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(frame->mode(), UnifiedViewport::Mode::View2D);
    EXPECT_EQ(modes.count(), 0);
    frame->warmup3D([&done] { ++done; });
    EXPECT_EQ(done, 2) << "a warmed-up frame is done at once";
}

TEST_F(ViewFrames, PaperworkPageAndViewStates)
{
    showFrame();
    greenSquare(QPointF(50000, 0), 2000);
    int pagesMade = 0;
    frame->setPaperworkFactory([&pagesMade](UnifiedViewport *owner) -> QWidget * {
        ++pagesMade;
        return new QWidget(owner);
    });
    QSignalSpy modes(frame.get(), &UnifiedViewport::modeChanged);
    frame->showModePaperwork();
    frame->showModePaperwork();
    ASSERT_EQ(frame->mode(), UnifiedViewport::Mode::Paperwork);
    EXPECT_EQ(modes.count(), 1);
    EXPECT_EQ(pagesMade, 1);
    EXPECT_TRUE(frame->paperworkWidget()->isVisible());
    EXPECT_FALSE(frame->to3DButton()->isVisible());
    EXPECT_FALSE(frame->captureViewState(ViewState()).is3D) << "paperwork counts as 2D";
    frame->toggleMode();
    EXPECT_EQ(frame->mode(), UnifiedViewport::Mode::View2D) << "toggle from paperwork goes to 2D";

    // A 3D state without a camera ends with the whole scene in view.
    ViewState state = ViewState::preset(3);
    state.hasCam = false;
    frame->applyViewState(state);
    ASSERT_EQ(frame->mode(), UnifiedViewport::Mode::View3D);
    Viewport3D *view = frame->view3D();
    VORN_EXPECT_SOON([&] {
        if (!view->quickViewWindow())
            return false;
        const QImage image = view->quickViewWindow()->grabWindow();
        return isGreen(image.pixelColor(image.width() / 2, image.height() / 2));
    }());
    const ViewState captured = frame->captureViewState(ViewState());
    EXPECT_TRUE(captured.valid && captured.is3D && captured.hasCam);

    // A 2D state with a camera puts the canvas there.
    ViewState flat;
    flat.valid = true;
    flat.hasCam = true;
    flat.cx = 123.0;
    flat.cy = -456.0;
    flat.zoom = 0.25;
    flat.rot = 0.5;
    frame->applyViewState(flat);
    ASSERT_EQ(frame->mode(), UnifiedViewport::Mode::View2D);
    const Camera2D &c = frame->canvasPanel()->canvasView()->camera;
    EXPECT_NEAR(c.center.x(), 123.0, 1e-6);
    EXPECT_NEAR(c.center.y(), -456.0, 1e-6);
    EXPECT_NEAR(c.zoom, 0.25, 1e-12);
    EXPECT_NEAR(c.rotation, 0.5, 1e-12);
}

TEST_F(ViewFrames, TheButtonKeepsTwelvePixelsFromTheTopRightWhileResized)
{
    showFrame();
    QToolButton *button = frame->to3DButton();
    for (const QSize size : {QSize(800, 600), QSize(420, 300), QSize(60, 200), QSize(1000, 400)}) {
        frame->resize(size);
        QWidget *parent = button->parentWidget();
        VORN_EXPECT_SOON(button->y() == 12
                         && button->x() == std::max(12, parent->width() - button->width() - 12))
            << size.width();
    }
}

TEST_F(ViewFrames, SplitHostLaysOutFramesAndFollowsTheActiveOne)
{
    auto *primaryPanel = new Canvas2DPanel;
    bind(primaryPanel);
    auto *primary = new UnifiedViewport(primaryPanel, nullptr);
    primary->setView3DFactory(factory());
    // The host lays the primary frame out as its child and deletes it.
    host = std::make_unique<ViewportSplitHost>(primary);
    QList<int> created;
    int canvasHooks = 0;
    host->canvasViewHook = [&](Canvas2DView *view) {
        ++canvasHooks;
        view->setDocument(document.get());
        view->setCanvas(model);
    };
    host->frameCreatedHook = [&](UnifiedViewport *, int index) { created.append(index); };
    host->setView3DFactory(factory());
    host->resize(900, 700);
    host->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    EXPECT_TRUE(host->canvasViews().isEmpty());
    EXPECT_TRUE(host->view3Ds().isEmpty());
    QSignalSpy active(host.get(), &ViewportSplitHost::activeFrameChanged);

    host->setSplitMode(ViewportSplitHost::Layout::Quad);
    ASSERT_EQ(host->frames().size(), 4);
    EXPECT_EQ(created, QList<int>({1, 2, 3}));
    EXPECT_EQ(canvasHooks, 3);
    EXPECT_EQ(host->canvasViews().size(), 3);
    const QList<UnifiedViewport *> quad = host->frames();
    VORN_ASSERT_SOON(quad[3]->isVisible() && quad[3]->width() > 300);
    // Two by two: primary top left, frame 1 top right, frames 2 and 3 below.
    const auto at = [&](UnifiedViewport *f) { return f->mapTo(host.get(), QPoint(0, 0)); };
    EXPECT_EQ(at(quad[0]), QPoint(0, 0));
    EXPECT_GT(at(quad[1]).x(), 300);
    EXPECT_EQ(at(quad[1]).y(), 0);
    EXPECT_GT(at(quad[2]).y(), 250);
    EXPECT_EQ(at(quad[2]).x(), 0);
    EXPECT_GT(at(quad[3]).x(), 300);

    // A press in frame 3's canvas makes it active, once.
    QTest::mouseClick(quad[3]->canvasPanel()->canvasView(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
    EXPECT_EQ(host->activeFrame(), quad[3]);
    EXPECT_EQ(active.count(), 1);
    QTest::mouseClick(quad[3]->canvasPanel()->canvasView(), Qt::LeftButton, Qt::NoModifier, QPoint(60, 40));
    EXPECT_EQ(active.count(), 1);
    // Its mode change is announced; another frame's is not.
    quad[3]->showMode3D();
    EXPECT_EQ(active.count(), 2);
    quad[1]->showMode3D();
    EXPECT_EQ(active.count(), 2);
    EXPECT_EQ(host->view3Ds().size(), 2);
    // A 3D view made after wiring is watched: a press in frame 1's 3D scene
    // makes frame 1 active.
    Viewport3D *frame1View = quad[1]->view3D();
    ASSERT_TRUE(frame1View && frame1View->quickViewWindow());
    VORN_ASSERT_SOON(frame1View->quickViewWindow()->isExposed());
    QTest::mouseClick(frame1View->quickViewWindow(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    EXPECT_EQ(host->activeFrame(), quad[1]);
    EXPECT_EQ(active.count(), 3);

    // The same layout again changes nothing.
    host->setSplitMode(ViewportSplitHost::Layout::Quad);
    EXPECT_EQ(host->frames(), quad);
    EXPECT_EQ(active.count(), 3);

    // Down to two: frame 1 stays active and keeps its 3D view; frames 2 and 3 go.
    QPointer<UnifiedViewport> gone = quad[3];
    host->setSplitMode(ViewportSplitHost::Layout::TwoV);
    EXPECT_EQ(active.count(), 3);
    ASSERT_EQ(host->frames().size(), 2);
    EXPECT_EQ(host->frames()[1], quad[1]);
    EXPECT_EQ(host->frames()[1]->view3D(), frame1View);
    VORN_EXPECT_SOON(gone.isNull());
    ASSERT_TRUE(host->outerSplitter());
    EXPECT_EQ(host->outerSplitter()->orientation(), Qt::Vertical);
    VORN_EXPECT_SOON(at(quad[1]).y() > 250 && at(quad[1]).x() == 0);
    host->setSplitMode(ViewportSplitHost::Layout::TwoH);
    EXPECT_EQ(host->frames()[1], quad[1]);
    EXPECT_EQ(host->outerSplitter()->orientation(), Qt::Horizontal);
    VORN_EXPECT_SOON(at(quad[1]).x() > 300 && at(quad[1]).y() == 0);

    // Down to one while frame 1 is active: the primary becomes active, once.
    host->setSplitMode(ViewportSplitHost::Layout::Single);
    EXPECT_EQ(host->activeFrame(), primary);
    EXPECT_EQ(active.count(), 4);
    EXPECT_TRUE(host->canvasViews().isEmpty());
    EXPECT_FALSE(host->outerSplitter());
}

} // namespace
