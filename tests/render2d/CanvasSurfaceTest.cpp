// Canvas surface: the demo scene's records and extent, wheel zoom about the
// mouse, middle-button panning, resizing that keeps the view, repaints only
// for a new clear colour; under an X server both modes draw real frames, and
// exposures that come after the first frame (a window system sends several
// while it maps and places a window) are drawn in one frame, showing the scene;
// a view change made as the window comes up is in its very first frame.

#include "GpuTestSupport.h"

#include "render2d/CanvasSurface.h"

#include <QElapsedTimer>
#include <QExposeEvent>
#include <QRegion>
#include <QTest>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QWheelEvent>
#include <QtGui/private/qwindow_p.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Vorn::CanvasSurface;

// Why a window cannot draw with OpenGL 3.3 here, or null when it can.
const char *windowGlMissing()
{
    GpuTest::Target probe;
    if (!probe.makeGl())
        return "no OpenGL 3.3 context (needs an X server, e.g. xvfb-run)";
    // The offscreen platform makes window contexts the legacy GLX way (GL
    // 2.1, no GLSL 330): only xcb gives a window the core context it asks for.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return "window OpenGL 3.3 needs QT_QPA_PLATFORM=xcb";
    return nullptr;
}

class CanvasSurfaceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(GpuTest::guiApp());
        surface = std::make_unique<CanvasSurface>();
        surface->resize(400, 300);
        QObject::connect(surface.get(), &CanvasSurface::cameraChanged, surface.get(), [this] { ++cameraChanges; });
    }

    bool send(QEvent &event) { return QCoreApplication::sendEvent(surface.get(), &event) && event.isAccepted(); }

    bool wheel(const QPointF &at, int angle)
    {
        QWheelEvent event(at, at, QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        return send(event);
    }

    bool mouse(QEvent::Type type, const QPointF &at, Qt::MouseButton button)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, at, at, button, held, Qt::NoModifier);
        return send(event);
    }

    std::unique_ptr<CanvasSurface> surface;
    int cameraChanges = 0;
};

TEST_F(CanvasSurfaceTest, DemoSceneHasBoxesStarAndLines)
{
    surface->loadDemoScene();
    EXPECT_TRUE(surface->isSceneMode());
    EXPECT_EQ(surface->demoSceneRect(), QRectF(0, 0, 1170, 870));
    const Vorn::Scene2DRenderer &r = surface->sceneRenderer();
    ASSERT_EQ(r.renderables.size(), 48u + 1u + 5u);
    int boxes = 0, lines = 0;
    for (const auto &entry : r.renderables) {
        const Vorn::Renderable2D *rec = entry.second;
        if (rec->z < 48) {
            ++boxes;
            const int row = int(rec->z) / 8;
            const int column = int(rec->z) % 8;
            EXPECT_EQ(rec->bounds, QRectF(150.0 * column, 150.0 * row, 120, 120));
            EXPECT_NEAR(rec->opacity, 0.4 + 0.6 * row / 5.0, 1e-12);
            EXPECT_EQ(rec->fillMode, 1);
        } else if (rec->z == 1000) {
            EXPECT_NEAR(rec->bounds.top(), 450 - 220, 1e-9); // first point straight above the centre
            EXPECT_DOUBLE_EQ(rec->fillOpacity, 0.85);
        } else {
            ++lines;
            EXPECT_EQ(rec->fillMode, 0);
            EXPECT_TRUE(rec->strokeEnabled);
        }
    }
    EXPECT_EQ(boxes, 48);
    EXPECT_EQ(lines, 5);
}

TEST_F(CanvasSurfaceTest, WheelZoomsAboutTheMouse)
{
    const QPointF at(100, 80);
    const QPointF world = surface->currentCamera().screenToWorld(at);
    const double zoom = surface->currentCamera().zoom;
    EXPECT_TRUE(wheel(at, 120));
    EXPECT_NEAR(surface->currentCamera().zoom, zoom * 1.2, 1e-12);
    const QPointF stays = surface->currentCamera().worldToScreen(world);
    EXPECT_NEAR(stays.x(), at.x(), 1e-9);
    EXPECT_NEAR(stays.y(), at.y(), 1e-9);
    EXPECT_TRUE(wheel(at, -120));
    EXPECT_NEAR(surface->currentCamera().zoom, zoom, 1e-12);
    EXPECT_EQ(cameraChanges, 2);

    EXPECT_FALSE(wheel(at, 0)); // ignored, left unaccepted
    EXPECT_EQ(cameraChanges, 2);
}

TEST_F(CanvasSurfaceTest, MiddleButtonPans)
{
    const QPointF centre = surface->currentCamera().center;
    EXPECT_FALSE(mouse(QEvent::MouseButtonPress, QPointF(10, 10), Qt::LeftButton));
    EXPECT_FALSE(mouse(QEvent::MouseMove, QPointF(50, 50), Qt::LeftButton));
    EXPECT_EQ(surface->currentCamera().center, centre);

    EXPECT_TRUE(mouse(QEvent::MouseButtonPress, QPointF(10.4, 10.6), Qt::MiddleButton));
    EXPECT_TRUE(mouse(QEvent::MouseMove, QPointF(40.2, 5.4), Qt::MiddleButton));
    // Content follows the mouse: (+30, -6) whole pixels at zoom 1.
    EXPECT_NEAR(surface->currentCamera().center.x(), centre.x() - 30, 1e-9);
    EXPECT_NEAR(surface->currentCamera().center.y(), centre.y() + 6, 1e-9);
    EXPECT_EQ(cameraChanges, 1);
    EXPECT_TRUE(mouse(QEvent::MouseButtonRelease, QPointF(40, 5), Qt::MiddleButton));
    EXPECT_FALSE(mouse(QEvent::MouseMove, QPointF(90, 90), Qt::NoButton));
    EXPECT_EQ(cameraChanges, 1);
}

TEST_F(CanvasSurfaceTest, ResizeKeepsCentreAndZoom)
{
    ASSERT_TRUE(wheel(QPointF(30, 30), 240));
    const Vorn::Camera2D before = surface->currentCamera();
    cameraChanges = 0;
    QResizeEvent event(QSize(640, 480), QSize(400, 300));
    QCoreApplication::sendEvent(surface.get(), &event);
    const Vorn::Camera2D &after = surface->currentCamera();
    EXPECT_EQ(after.center, before.center);
    EXPECT_DOUBLE_EQ(after.zoom, before.zoom);
    EXPECT_DOUBLE_EQ(after.viewportWidth, surface->width());
    EXPECT_DOUBLE_EQ(after.viewportHeight, surface->height());
    EXPECT_EQ(cameraChanges, 1);
}

TEST_F(CanvasSurfaceTest, SameClearColourSchedulesNoRepaint)
{
    surface->create();
    QWindowPrivate *window = QWindowPrivate::get(surface.get());
    surface->setClearColor(QColor(30, 30, 30));
    EXPECT_FALSE(window->updateRequestPending);
    surface->setClearColor(QColor(10, 20, 30));
    EXPECT_TRUE(window->updateRequestPending);
}

// Shown under an X server, each mode renders frames through its own QRhi.
TEST_F(CanvasSurfaceTest, BothModesDrawOnOpenGl)
{
    if (const char *missing = windowGlMissing())
        GTEST_SKIP() << missing;
    for (bool scene : {false, true}) {
        auto shown = std::make_unique<CanvasSurface>();
        if (scene)
            shown->loadDemoScene();
        shown->resize(320, 240);
        shown->show();
        QElapsedTimer timer;
        timer.start();
        while (shown->framesRendered() < 2 && timer.elapsed() < 5000) {
            shown->requestUpdate();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        ASSERT_GE(shown->framesRendered(), 2) << "scene mode " << scene;
        const QImage grabbed = shown->screen()->grabWindow(shown->winId()).toImage();
        ASSERT_FALSE(grabbed.isNull());
        EXPECT_EQ(grabbed.pixelColor(2, 2), QColor(30, 30, 30)); // the clear colour
        if (scene) {
            EXPECT_GT(shown->sceneRenderer().frameStats.drawCalls, 0);
            // Inside the star and inside a box: its orange at 0.85 over the box.
            const QPoint star = shown->currentCamera().worldToScreen(QPointF(630, 480)).toPoint();
            const QColor c = grabbed.pixelColor(star);
            EXPECT_GT(c.red(), 180) << c.name().toStdString();
            EXPECT_LT(c.blue(), 80) << c.name().toStdString() << " at " << star.x() << "," << star.y();
            // Fitted to the boxes with a 10 % margin: all of them in view.
            EXPECT_TRUE(shown->currentCamera().visibleWorldRect().contains(shown->demoSceneRect()));
        } else {
            // Orange inside the star, just below its centre (off the diagonal line).
            const QColor inside = grabbed.pixelColor(grabbed.width() / 2, grabbed.height() / 2 + 30);
            EXPECT_NEAR(inside.red(), 242, 3);
            EXPECT_NEAR(inside.green(), 140, 3);
            EXPECT_NEAR(inside.blue(), 38, 3);
            // Fitted to the star's bounds (radius 200) with a 15 % margin.
            EXPECT_TRUE(shown->currentCamera().visibleWorldRect().contains(QRectF(-150, -150, 300, 300)));
        }
    }
}

TEST_F(CanvasSurfaceTest, LaterExposuresJoinOneFrame)
{
    if (const char *missing = windowGlMissing())
        GTEST_SKIP() << missing;
    auto shown = std::make_unique<CanvasSurface>();
    shown->loadDemoScene();
    shown->resize(320, 240);
    shown->show();
    const auto settled = [&shown] {
        return shown->framesRendered() > 0 && !QWindowPrivate::get(shown.get())->updateRequestPending;
    };
    ASSERT_TRUE(QTest::qWaitFor(settled, 5000));
    const int before = shown->framesRendered();

    // Three exposures and a change, as when a window is mapped, placed and
    // framed in one go: one frame draws them all.
    for (int i = 0; i < 3; ++i) {
        QExposeEvent exposure{QRegion(0, 0, 320, 240)};
        QCoreApplication::sendEvent(shown.get(), &exposure);
    }
    shown->requestUpdate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown->framesRendered() > before && settled(); }, 5000));
    EXPECT_EQ(shown->framesRendered(), before + 1);

    // And that frame shows the scene: orange inside the star.
    const QImage grabbed = shown->screen()->grabWindow(shown->winId()).toImage();
    ASSERT_FALSE(grabbed.isNull());
    const QColor star = grabbed.pixelColor(shown->currentCamera().worldToScreen(QPointF(630, 480)).toPoint());
    EXPECT_GT(star.red(), 180) << star.name().toStdString();
    EXPECT_LT(star.blue(), 80) << star.name().toStdString();
}

// Where the star's centre was on screen in each frame the surface drew, in
// order. A frame is drawn inside one event; the view it was drawn at is the
// one found when the next event comes (nothing moves the view in between).
class StarPerFrame : public QObject
{
public:
    explicit StarPerFrame(CanvasSurface *watched)
        : surface(watched)
    {
        surface->installEventFilter(this);
    }
    const QList<QPoint> &frames()
    {
        catchUp();
        return drawn;
    }

protected:
    bool eventFilter(QObject *, QEvent *) override
    {
        catchUp();
        return false;
    }

private:
    void catchUp()
    {
        while (drawn.size() < surface->framesRendered())
            drawn.append(surface->currentCamera().worldToScreen(QPointF(630, 480)).toPoint());
    }
    CanvasSurface *surface;
    QList<QPoint> drawn;
};

TEST_F(CanvasSurfaceTest, ViewChangedAsTheWindowComesUpIsItsFirstFrame)
{
    if (const char *missing = windowGlMissing())
        GTEST_SKIP() << missing;
    auto shown = std::make_unique<CanvasSurface>();
    shown->loadDemoScene();
    shown->resize(320, 240);
    StarPerFrame frames(shown.get());
    shown->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shown.get()));

    // Panned with the middle button in the same turn of the event loop as the
    // window came on screen, as a drawing is framed when it opens: the first
    // frame is already at the new view, never at the one before it.
    const QPoint unpanned = shown->currentCamera().worldToScreen(QPointF(630, 480)).toPoint();
    const QPoint from(160, 120);
    const QPoint to(200, 150);
    const auto pan = [&shown](QEvent::Type type, const QPoint &at, Qt::MouseButtons held) {
        QMouseEvent event(type, at, shown->mapToGlobal(at), Qt::MiddleButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(shown.get(), &event);
    };
    pan(QEvent::MouseButtonPress, from, Qt::MiddleButton);
    pan(QEvent::MouseMove, to, Qt::MiddleButton);
    pan(QEvent::MouseButtonRelease, to, Qt::NoButton);
    const auto settled = [&shown] {
        return shown->framesRendered() > 0 && !QWindowPrivate::get(shown.get())->updateRequestPending;
    };
    ASSERT_TRUE(QTest::qWaitFor(settled, 5000));
    const QPoint star = shown->currentCamera().worldToScreen(QPointF(630, 480)).toPoint();
    EXPECT_EQ(star - unpanned, to - from);
    ASSERT_FALSE(frames.frames().isEmpty());
    EXPECT_EQ(frames.frames().first(), star) << "first frame drawn with the star at " << frames.frames().first().x()
                                             << "," << frames.frames().first().y();

    const QImage grabbed = shown->screen()->grabWindow(shown->winId()).toImage();
    ASSERT_FALSE(grabbed.isNull());
    const QColor c = grabbed.pixelColor(star);
    EXPECT_GT(c.red(), 180) << c.name().toStdString() << " at " << star.x() << "," << star.y();
    EXPECT_LT(c.blue(), 80) << c.name().toStdString();
}

} // namespace
