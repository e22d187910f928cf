// Invariants: the camera matrix maps world points exactly as the camera does;
// middle-button drags pan and wheel notches zoom by 1.2 about the pointer
// without touching the event target; other input reaches the target with its
// verdict; chrome and selection lists are rebuilt from the view and renderer;
// the first sized frame over content fits the view once.

#include "GpuTestSupport.h"
#include "QuickCanvasTestSupport.h"
#include "RenderTestSupport.h"

#include "render2d/QuickCanvasShapes.h"
#include "render2d/QuickCanvasViewHooks.h"

#include <QContextMenuEvent>
#include <QFile>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// FakeView: an event target with the canvas view's hooks; records what it got.
class FakeView : public QObject, public Vorn::QuickCanvasViewHooks
{
public:
    void setViewCamera(const Vorn::Camera2D &c) override { camera = c; }
    QList<Vorn::ChromeShape> buildGridShapes() override { return {shape(1.0)}; }
    QList<Vorn::ChromeShape> buildOverlayShapes() override { return {shape(2.0), shape(3.0)}; }
    QTransform activeToolPreviewTransform() const override { return preview; }
    QList<Vorn::DocumentObject *> selectedObjects() const override { return {}; }
    void publishInputHints() override { ++hints; }
    bool forwardWheelToTool(QWheelEvent *) override { return toolTakesWheel; }

    bool event(QEvent *e) override
    {
        received.append(e->type());
        if (e->type() == QEvent::ContextMenu)
            menuPos = static_cast<QContextMenuEvent *>(e)->pos();
        if (rejects)
            e->ignore();
        return true;
    }

    static Vorn::ChromeShape shape(double width)
    {
        Vorn::ChromeShape s;
        s.path.addRect(QRectF(0, 0, width, width));
        s.colour = Qt::blue;
        s.width = width;
        return s;
    }

    Vorn::Camera2D camera;
    QTransform preview;
    int hints = 0;
    bool toolTakesWheel = false;
    bool rejects = false;
    QList<QEvent::Type> received;
    QPoint menuPos;
};

class QuickCanvasItemTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(GpuTest::guiApp()); }
};

TEST_F(QuickCanvasItemTest, CameraMatrixMatchesCamera)
{
    QuickCanvasTest::Item item;
    EXPECT_EQ(item.cameraMatrix().map(QPointF(0, 0)), QPointF(0.5, 0.5));

    const Vorn::Camera2D cameras[] = {RenderTest::camera(QPointF(10, -4), 2.5, 0.0, 300, 200),
                                      RenderTest::camera(QPointF(-100, 50), 0.75, 0.6, 640, 480)};
    for (const Vorn::Camera2D &c : cameras) {
        item.setCamera(c);
        for (const QPointF p : {QPointF(0, 0), QPointF(37.5, -12), QPointF(-200, 90)}) {
            const QPointF got = item.cameraMatrix().map(p);
            const QPointF want = c.worldToScreen(p);
            EXPECT_NEAR(got.x(), want.x(), 1e-3);
            EXPECT_NEAR(got.y(), want.y(), 1e-3);
        }
    }
    FakeView view;
    view.preview = QTransform::fromTranslate(5, 0);
    item.eventTarget = &view;
    const QPointF moved = item.selectionMatrix().map(QPointF(0, 0));
    const QPointF expected = item.cameraMatrix().map(QPointF(5, 0));
    EXPECT_NEAR(moved.x(), expected.x(), 1e-3);
    EXPECT_NEAR(moved.y(), expected.y(), 1e-3);
}

TEST_F(QuickCanvasItemTest, WheelZoomsAboutPointerAndIgnoresHorizontalWheel)
{
    QuickCanvasTest::Item item;
    item.setSize(QSizeF(400, 300));
    FakeView view;
    item.eventTarget = &view;
    const QPointF pointer(100, 80);
    const QPointF worldUnderPointer = item.viewCamera().screenToWorld(pointer);
    QWheelEvent notch(pointer, pointer, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    item.wheelEvent(&notch);
    EXPECT_TRUE(notch.isAccepted());
    EXPECT_NEAR(item.viewCamera().zoom, 1.2, 1e-12);
    const QPointF after = item.viewCamera().worldToScreen(worldUnderPointer);
    EXPECT_NEAR(after.x(), pointer.x(), 1e-9);
    EXPECT_NEAR(after.y(), pointer.y(), 1e-9);
    EXPECT_TRUE(item.settleTimer->isActive());
    EXPECT_EQ(view.hints, 1);

    QWheelEvent sideways(pointer, pointer, QPoint(), QPoint(120, 0), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
    item.wheelEvent(&sideways);
    EXPECT_FALSE(sideways.isAccepted());
    EXPECT_NEAR(item.viewCamera().zoom, 1.2, 1e-12);

    view.toolTakesWheel = true;
    QWheelEvent taken(pointer, pointer, QPoint(), QPoint(0, -240), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    item.wheelEvent(&taken);
    EXPECT_TRUE(taken.isAccepted());
    EXPECT_NEAR(item.viewCamera().zoom, 1.2, 1e-12);
}

TEST_F(QuickCanvasItemTest, MiddleDragPansWithoutForwarding)
{
    QuickCanvasTest::Item item;
    item.setSize(QSizeF(200, 200));
    FakeView view;
    item.eventTarget = &view;
    const QPointF centre = item.viewCamera().center;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), Qt::MiddleButton,
                      Qt::MiddleButton, Qt::NoModifier);
    item.mousePressEvent(&press);
    QMouseEvent move(QEvent::MouseMove, QPointF(30, 5), QPointF(30, 5), Qt::NoButton, Qt::MiddleButton,
                     Qt::NoModifier);
    item.mouseMoveEvent(&move);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(30, 5), QPointF(30, 5), Qt::MiddleButton,
                        Qt::NoButton, Qt::NoModifier);
    item.mouseReleaseEvent(&release);
    EXPECT_FALSE(item.panning);
    EXPECT_TRUE(view.received.isEmpty());
    EXPECT_EQ(view.hints, 2);
    Vorn::Camera2D expected;
    expected.center = centre;
    expected.viewportWidth = 200;
    expected.viewportHeight = 200;
    expected.panByScreenDelta(QPointF(20, -5));
    EXPECT_EQ(item.viewCamera().center, expected.center);
}

TEST_F(QuickCanvasItemTest, ForwardsInputWithTargetsVerdict)
{
    QuickCanvasTest::Item item;
    QMouseEvent click(QEvent::MouseButtonRelease, QPointF(2.5, 3.4), QPointF(2.5, 3.4), Qt::RightButton,
                      Qt::NoButton, Qt::NoModifier);
    item.mouseReleaseEvent(&click);
    EXPECT_FALSE(click.isAccepted()); // no target

    FakeView view;
    item.eventTarget = &view;
    QSignalSpy chrome(&item, &Vorn::QuickCanvasItem::chromeShapesChanged);
    item.mouseReleaseEvent(&click);
    EXPECT_TRUE(click.isAccepted());
    ASSERT_EQ(view.received.size(), 2);
    EXPECT_EQ(view.received[0], QEvent::MouseButtonRelease);
    EXPECT_EQ(view.received[1], QEvent::ContextMenu);
    EXPECT_EQ(view.menuPos, QPoint(3, 3));
    EXPECT_EQ(chrome.count(), 1);
    EXPECT_EQ(item.chromeShapes.size(), 2);

    view.rejects = true;
    QHoverEvent hover(QEvent::HoverMove, QPointF(4, 4), QPointF(4, 4), QPointF(3, 3));
    item.hoverMoveEvent(&hover);
    EXPECT_EQ(view.received.last(), QEvent::MouseMove);
    QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    item.mouseMoveEvent(&move);
    EXPECT_FALSE(move.isAccepted());
}

TEST_F(QuickCanvasItemTest, CameraChangesRebuildChromeAndGridFromView)
{
    QuickCanvasTest::Item item;
    FakeView view;
    item.eventTarget = &view;
    QSignalSpy grid(&item, &Vorn::QuickCanvasItem::gridShapesChanged);
    const Vorn::Camera2D c = RenderTest::camera(QPointF(7, 8), 3.0, 0.0, 50, 40);
    item.setCamera(c);
    EXPECT_EQ(grid.count(), 1);
    EXPECT_EQ(view.camera.center, c.center);
    EXPECT_EQ(view.camera.zoom, 3.0);
    ASSERT_EQ(item.gridShapes.size(), 1);
    EXPECT_EQ(item.gridShapes[0].toMap().value("width").toDouble(), 1.0);
    EXPECT_EQ(item.chromeShapes.size(), 2);
}

TEST_F(QuickCanvasItemTest, SelectionChromeIsOneShapeOfAllOutlines)
{
    Vorn::Scene2DRenderer renderer;
    QuickCanvasTest::Item item;
    QSignalSpy spy(&item, &Vorn::QuickCanvasItem::selectionShapesChanged);
    item.rebuildSelectionChrome(); // no renderer: nothing happens
    EXPECT_EQ(spy.count(), 0);

    item.setRenderer(&renderer);
    item.sceneDirty = false;
    item.setRenderer(&renderer); // the same renderer again changes nothing
    EXPECT_FALSE(item.sceneDirty);
    Vorn::Renderable2D *a = QuickCanvasTest::addShape(renderer, QRectF(0, 0, 1, 1), 0, Qt::red);
    Vorn::Renderable2D *b = QuickCanvasTest::addShape(renderer, QRectF(5, 5, 1, 1), 0, Qt::red);
    b->selectionOutlineHidden = true;
    renderer.setSelectionHighlight({a->id, b->id, Vorn::UniqueId::create()}, Qt::green, 3.0);
    item.rebuildSelectionChrome();
    ASSERT_EQ(item.selectionShapes.size(), 1);
    const QVariantMap map = item.selectionShapes[0].toMap();
    EXPECT_EQ(map.value("svg").toString(), Vorn::pathToSvg(a->path));
    EXPECT_EQ(map.value("stroke").value<QColor>(), QColor(Qt::green));
    EXPECT_EQ(map.value("width").toDouble(), 3.0);
    EXPECT_FALSE(renderer.selectionDirty);

    renderer.setSelectionHighlight({}, Qt::green, 3.0);
    item.rebuildSelectionChrome();
    EXPECT_TRUE(item.selectionShapes.isEmpty());
    EXPECT_EQ(spy.count(), 2);
}

TEST_F(QuickCanvasItemTest, FirstSizedFrameOverContentFitsOnce)
{
    Vorn::Scene2DRenderer renderer;
    QuickCanvasTest::Item item;
    item.setRenderer(&renderer);
    item.setSize(QSizeF(100, 100)); // empty scene: no fit
    EXPECT_FALSE(item.fitted);

    QuickCanvasTest::addShape(renderer, QRectF(1000, 1000, 200, 100), 0, Qt::red);
    item.setSize(QSizeF(200, 100));
    EXPECT_TRUE(item.fitted);
    EXPECT_EQ(item.viewCamera().center, QPointF(1100, 1050));
    const double fittedZoom = item.viewCamera().zoom;

    item.setSize(QSizeF(400, 300)); // later resizes keep centre and zoom
    EXPECT_EQ(item.viewCamera().zoom, fittedZoom);
    EXPECT_EQ(item.viewCamera().viewportWidth, 400.0);
}

TEST_F(QuickCanvasItemTest, RegisteredForQml)
{
    Vorn::registerQuickCanvasItem();
    Vorn::registerQuickCanvasItem(); // later calls do nothing
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import Vorn.Canvas 1.0\nSceneCanvas { objectName: \"sceneCanvas\" }", QUrl());
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    auto *item = qobject_cast<Vorn::QuickCanvasItem *>(object.get());
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->property("sgLayerEnabled").isValid());
    EXPECT_EQ(item->property("cameraMatrix").value<QMatrix4x4>(), item->cameraMatrix());
}

TEST_F(QuickCanvasItemTest, HostSceneLoadsWithItsLayers)
{
    Vorn::registerQuickCanvasItem();
    QQmlEngine engine;
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/vorn_quick/Canvas.qml")));
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();
    auto *canvas = root->findChild<Vorn::QuickCanvasItem *>();
    ASSERT_NE(canvas, nullptr);
    // Stroke widths are pixels: divided by the layer's scale, whatever the turn.
    QVariant width;
    QMatrix4x4 zoomed;
    zoomed.rotate(30, 0, 0, 1);
    zoomed.scale(4);
    ASSERT_TRUE(QMetaObject::invokeMethod(root.get(), "cosmeticWidth", Q_RETURN_ARG(QVariant, width),
                                          Q_ARG(QVariant, 2.0), Q_ARG(QVariant, QVariant::fromValue(zoomed))));
    EXPECT_NEAR(width.toDouble(), 0.5, 1e-6); // the matrix holds floats
}

TEST_F(QuickCanvasItemTest, LayerSwitchesFromEnvironment)
{
    struct Case
    {
        const char *noLayer;
        const char *samples;
        bool enabled;
        int expectedSamples;
    };
    const Case cases[] = {{nullptr, nullptr, true, 4}, {"0", "0", true, 4},   {"1", "-3", false, 4},
                          {"x", "8", true, 8},          {"2", "abc", false, 4}};
    for (const Case &c : cases) {
        c.noLayer ? qputenv("VORN_QUICK_NO_LAYER", c.noLayer) : qunsetenv("VORN_QUICK_NO_LAYER");
        c.samples ? qputenv("VORN_QUICK_LAYER_SAMPLES", c.samples) : qunsetenv("VORN_QUICK_LAYER_SAMPLES");
        EXPECT_EQ(Vorn::QuickCanvasItem::sgLayerEnabled(), c.enabled);
        EXPECT_EQ(Vorn::QuickCanvasItem::sgLayerSamples(), c.expectedSamples);
    }
    qunsetenv("VORN_QUICK_NO_LAYER");
    qunsetenv("VORN_QUICK_LAYER_SAMPLES");
}

} // namespace
