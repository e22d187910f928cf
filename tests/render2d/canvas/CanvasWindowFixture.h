#pragma once

// CanvasWindowFixture: a canvas view of 640 x 480 pixels in a real window over
// a document with one model canvas and one design layer, one world unit per
// pixel with the origin in the middle, in the Light theme on a fresh profile,
// and the helpers that drive it as a person does (clicks, drags, wheel, keys)
// and read the screen back. Every helper waits until what it did is drawn (a
// canvas frame after it), never for a fixed time.

#include "CanvasFrames.h"
#include "ProgramStateResets.h"
#include "WidgetTestSupport.h"
#include "render2d/canvas/Canvas2DView.h"
#include "render2d/canvas/CanvasRenderWindow.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/Document.h"
#include "scene/data/DocumentObjectRegistry.h"
#include "scene/data/GeneralSceneDescription.h"
#include "scene/data/RectangleObject.h"
#include "scene/data/SceneGroup.h"
#include "tools/Tool.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <qpa/qwindowsysteminterface.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace Vorn::CanvasWindowTesting {

inline QApplication *canvasWindowApp()
{
    static const bool prepared = [] {
        VornTest::app();
        registerDocumentObjectTypes();
        VornTest::resetToolDefaultsBetweenTests();
        VornTest::resetSceneUnitsBetweenTests();
        VornTest::resetGridBetweenTests();
        VornTest::resetCategoryFiltersBetweenTests();
        VornTest::resetKeybindingsBetweenTests();
        return true;
    }();
    Q_UNUSED(prepared);
    return VornTest::app();
}

class CanvasWindowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(canvasWindowApp());
        // The GPU window needs a real window system (ctest runs these under Xvfb).
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "needs QT_QPA_PLATFORM=xcb";
        VornTest::theme("Light");
        auto owned = std::make_unique<GeneralSceneDescription>();
        model = owned.get();
        document.addObject(std::move(owned));
        document.setActiveContainer(model);
        layer = document.addDesignLayer(QStringLiteral("Plan"));
        document.setActiveDesignLayer(layer);
        view = std::make_unique<Canvas2DView>();
        view->resize(640, 480);
        view->setDocument(&document);
        view->setCanvas(model);
        view->setView(QPointF(0, 0), 1.0, 0.0); // one world unit per pixel, origin in the middle
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        window = view->renderWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        ASSERT_TRUE(shown());
    }
    void TearDown() override { view.reset(); }

    RectangleObject *rectangle(const QRectF &r, QRgb fill, SceneGroup *group = nullptr)
    {
        document.openTransaction(QStringLiteral("Add"));
        auto *o = document.createObject<RectangleObject>();
        o->locationAttribute().set(r.center().x(), r.center().y(), 0.0);
        o->corner1Attribute().set(-r.width() / 2.0, -r.height() / 2.0, 0.0);
        o->corner2Attribute().set(r.width() / 2.0, r.height() / 2.0, 0.0);
        o->strokeFill().fillColor.set(qint32(fill));
        o->strokeFill().fillOpacity.set(1.0);
        o->strokeFill().isClosed.set(true);
        o->strokeFill().strokeWidth.set(1.0);
        if (group) {
            const glm::dvec3 g = group->locationAttribute().get();
            o->locationAttribute().set(r.center().x() - g.x, r.center().y() - g.y, 0.0);
            group->appendChild(o);
        }
        document.commitTransaction();
        return o;
    }
    SceneGroup *group(const QPointF &at)
    {
        document.openTransaction(QStringLiteral("Add Group"));
        auto *g = document.createObject<SceneGroup>();
        g->locationAttribute().set(at.x(), at.y(), 0.0);
        document.commitTransaction();
        return g;
    }
    // The screen pixel of a world point.
    QPoint pixel(const QPointF &world) const { return view->camera.worldToScreen(world).toPoint(); }
    // Waits until the canvas has drawn what the view holds now.
    bool shown() { return VornTest::waitForCanvasFrame(window); }
    QImage grab()
    {
        EXPECT_TRUE(shown());
        const QPoint origin = view->mapToGlobal(QPoint(0, 0));
        return view->screen()->grabWindow(0, origin.x(), origin.y(), view->width(), view->height()).toImage();
    }
    void click(const QPointF &world, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(window, Qt::LeftButton, modifiers, pixel(world));
        shown();
    }
    void drag(const QPointF &from, const QPointF &to, Qt::MouseButton button = Qt::LeftButton,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mousePress(window, button, modifiers, pixel(from));
        const QPoint a = pixel(from);
        const QPoint b = pixel(to);
        for (int i = 1; i <= 8; ++i) {
            const QPoint p = a + (b - a) * i / 8;
            QMouseEvent move(QEvent::MouseMove, p, window->mapToGlobal(p), Qt::NoButton, button, modifiers);
            QCoreApplication::sendEvent(window, &move);
        }
        QTest::mouseRelease(window, button, modifiers, b);
        shown();
    }
    void wheel(const QPoint &at, int angle)
    {
        QWindowSystemInterface::handleWheelEvent(window, at, window->mapToGlobal(at), QPoint(), QPoint(0, angle));
        QCoreApplication::processEvents();
    }
    static bool isRed(const QColor &c) { return c.red() > 170 && c.green() < 90 && c.blue() < 90; }
    bool isBackground(const QColor &c) const
    {
        const QColor b = view->backgroundColour;
        return std::abs(c.red() - b.red()) < 12 && std::abs(c.green() - b.green()) < 12
               && std::abs(c.blue() - b.blue()) < 12;
    }
    QList<UniqueId> selection() const { return view->selectedIds.values(); }

    Document document;
    GeneralSceneDescription *model = nullptr;
    DesignLayer *layer = nullptr;
    std::unique_ptr<Canvas2DView> view;
    QWindow *window = nullptr;
};

// CanvasToolWindowFixture: the fixture for driving tools: snapping and the
// grid off, the tool made active through use(), and no active tool left when
// the view goes.
class CanvasToolWindowFixture : public CanvasWindowFixture
{
protected:
    void SetUp() override
    {
        CanvasWindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        view->snapSettings.enabled = false;
        view->gridVisible = false;
    }
    void TearDown() override
    {
        if (view)
            view->setActiveTool(nullptr);
        CanvasWindowFixture::TearDown();
    }
    void use(Tool &tool)
    {
        tool.activate(&document);
        view->setActiveTool(&tool);
        ASSERT_EQ(view->activeTool, &tool);
    }
};

} // namespace Vorn::CanvasWindowTesting
