// Sheet viewports on a real sheet canvas with a hidden render host: the
// viewport shows the model region it looks at; snapping reaches model points
// through it (and the axis lock holds a drawing tool's rubber band); a click
// on the selected viewport selects the model object seen through it; Alt and
// the middle button pan its model as one undo step; a double click opens the
// crop edit, where Escape restores the view as one step and a drawn
// rectangle becomes the crop that Return commits. Under the data tags tool
// the model objects a viewport shows are tag targets at their sheet bounds.

#include "CanvasWindowFixture.h"

#include "render2d/canvas/ViewportViewProvider.h"
#include "scene/data/Asset.h"
#include "scene/data/PaperProperties.h"
#include "scene/data/Viewport.h"
#include "tools/LineTool.h"
#include "tools/RectangleTool.h"
#include "tools/rigging/DataTagsTool.h"
#include "tools/rigging/DataTagsToolNotifier.h"

#include <QLabel>
#include <QSignalSpy>

namespace {

using namespace Vorn;

class CanvasWindowSheet : public Vorn::CanvasWindowTesting::CanvasWindowFixture
{
protected:
    void SetUp() override
    {
        CanvasWindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        view->gridVisible = false;
        // The model: a red square of 1000 around the origin.
        red = rectangle(QRectF(-500, -500, 1000, 1000), qRgb(230, 20, 20));
        host = std::make_unique<Canvas2DView>();
        host->chromeSuppressed = true;
        host->setDocument(&document);
        host->setCanvas(model);

        document.openTransaction(QStringLiteral("Sheet"));
        paper = document.createObject<PaperProperties>();
        auto owned = std::make_unique<GeneralSceneDescription>();
        sheet = owned.get();
        document.addObject(std::move(owned));
        sheet->paperSetupAttribute().set(paper);
        document.setActiveContainer(sheet);
        viewport = document.createObject<Viewport>();
        viewport->locationAttribute().set(300.0, 200.0, 0.0);
        viewport->widthAttribute().set(200.0);
        viewport->heightAttribute().set(150.0);
        viewport->sourceScaleAttribute().set(10.0);
        document.setActiveContainer(model);
        document.commitTransaction();

        view->setViewportRenderHost(host.get());
        view->setSheetMode(true);
        view->setCanvas(sheet);
        view->setView(QPointF(300, 200), 1.0, 0.0);
        ASSERT_EQ(view->flushViewportRenders(true), 1);
    }
    void TearDown() override
    {
        if (view)
            view->setViewportRenderHost(nullptr);
        CanvasWindowFixture::TearDown();
        host.reset();
    }
    RectangleObject *red = nullptr;
    std::unique_ptr<Canvas2DView> host;
    PaperProperties *paper = nullptr;
    GeneralSceneDescription *sheet = nullptr;
    Viewport *viewport = nullptr;
};

TEST_F(CanvasWindowSheet, ViewportShowsTheModelAndSnapsThroughIt)
{
    const QImage shot = grab();
    EXPECT_TRUE(isRed(shot.pixelColor(pixel(QPointF(300, 200))))) << "the model square inside the viewport";
    EXPECT_FALSE(isRed(shot.pixelColor(pixel(QPointF(380, 200))))) << "model space beyond the square";
    EXPECT_TRUE(viewport->visibleIndexContains(red->id()));

    view->snapSettings.enabled = true;
    host->snapSettings.enabled = true;
    struct Case
    {
        const char *what;
        QPointF at;
        QPointF expected;
        SnapKind kind;
        int axisKey; // 0: no tool; else the arrow key pressed after the line's first point at (100, 100)
    };
    const Case cases[] = {
        {"corner through the viewport", QPointF(352, 248), QPointF(350, 250), SnapKind::Endpoint, 0},
        {"edge middle through the viewport", QPointF(301, 253), QPointF(300, 250), SnapKind::Midpoint, 0},
        {"axis lock horizontal", QPointF(160, 131), QPointF(160, 100), SnapKind::AxisExtension, Qt::Key_Right},
        {"axis lock vertical", QPointF(163, 130), QPointF(100, 130), SnapKind::AxisExtension, Qt::Key_Left},
    };
    LineTool line;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.axisKey) {
            view->setActiveTool(&line);
            click(QPointF(100, 100));
            QTest::mouseMove(window, pixel(c.at));
            QTest::keyClick(window, Qt::Key(c.axisKey));
        }
        const QPointF snapped = view->constrainToAxis(view->resolveSnap(c.at, true), true);
        EXPECT_NEAR(snapped.x(), c.expected.x(), 1e-6);
        EXPECT_NEAR(snapped.y(), c.expected.y(), 1e-6);
        EXPECT_EQ(int(view->currentSnap.kind), int(c.kind));
        if (c.axisKey) {
            QTest::keyClick(window, Qt::Key_Escape);
            QTest::keyClick(window, Qt::Key_Escape);
            view->setActiveTool(nullptr);
        }
    }
}

TEST_F(CanvasWindowSheet, ClickThroughSourcePanAndCropEdit)
{
    // Click once: the viewport; again: the model object seen through it.
    click(QPointF(300, 200));
    ASSERT_EQ(selection(), QList<UniqueId>{viewport->id()});
    click(QPointF(300, 200));
    EXPECT_EQ(selection(), QList<UniqueId>{red->id()});
    EXPECT_EQ(view->pickViewportId, viewport->id());

    // Alt + middle drag inside the selected viewport pans its model.
    click(QPointF(390, 260));
    ASSERT_EQ(selection(), QList<UniqueId>{viewport->id()});
    drag(QPointF(300, 200), QPointF(320, 200), Qt::MiddleButton, Qt::AltModifier);
    EXPECT_NEAR(viewport->sourceCenterAttribute().get().x, -200.0, 1e-6) << "20 sheet units at 1:10";
    EXPECT_EQ(document.undoText(), QStringLiteral("Pan Viewport Source"));
    document.undo();
    EXPECT_NEAR(viewport->sourceCenterAttribute().get().x, 0.0, 1e-9);

    // Double click: crop edit with its banner and hints.
    QTest::mouseDClick(window, Qt::LeftButton, {}, pixel(QPointF(300, 200)));
    ASSERT_TRUE(view->viewportCropEditActive());
    EXPECT_EQ(view->updateEditBanner(), QStringLiteral("Editing: Viewport View"));
    auto *hint = view->findChild<QLabel *>(QStringLiteral("vorn-viewport-edit-hint"));
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisible());
    // The wheel zooms the model inside the edit; Escape puts it back as one step.
    wheel(pixel(QPointF(300, 200)), 120);
    EXPECT_NEAR(viewport->sourceScaleAttribute().get(), 10.0 / 1.2, 1e-9);
    const qsizetype steps = document.undoTexts().size();
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(view->viewportCropEditActive());
    EXPECT_NEAR(viewport->sourceScaleAttribute().get(), 10.0, 1e-12);
    EXPECT_EQ(document.undoTexts().size(), steps + 1);
    EXPECT_EQ(document.undoText(), QStringLiteral("Cancel Viewport View Edit"));

    // A rectangle drawn during the crop edit becomes the crop; Return commits it.
    QTest::mouseDClick(window, Qt::LeftButton, {}, pixel(QPointF(300, 200)));
    ASSERT_TRUE(view->viewportCropEditActive());
    RectangleTool tool;
    view->setActiveTool(&tool);
    view->snapSettings.enabled = false;
    click(QPointF(250, 150));
    click(QPointF(330, 230));
    view->setActiveTool(nullptr);
    int rectangles = 0;
    for (const auto &object : document.objects())
        rectangles += qobject_cast<RectangleObject *>(object.get()) ? 1 : 0;
    EXPECT_EQ(rectangles, 1) << "the drawn rectangle only carried the crop";
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_FALSE(view->viewportCropEditActive());
    EXPECT_EQ(document.undoText(), QStringLiteral("Edit Viewport Crop"));
    EXPECT_EQ(viewport->cropPolygonAttribute().get().size(), 4u);
    view->flushViewportRenders(false); // the pump may have rendered it already
    EXPECT_FALSE(viewport->renderStale);
    const QImage cropped = grab();
    EXPECT_TRUE(isRed(cropped.pixelColor(pixel(QPointF(290, 190)))));
    EXPECT_FALSE(isRed(cropped.pixelColor(pixel(QPointF(340, 240))))) << "outside the crop nothing is shown";
}

TEST_F(CanvasWindowSheet, DataTagTargetsSeenThroughTheViewport)
{
    document.openTransaction(QStringLiteral("Style"));
    auto *style = document.createObject<Asset>();
    style->isDataTagStyleAttribute().set(true);
    document.commitTransaction();
    DataTagsToolNotifier::setActiveStyleId(style->id());
    DataTagsTool tool;
    tool.activate(&document);
    view->setActiveTool(&tool);
    view->snapSettings.enabled = false;

    // The model square of 1000 at 1:10 covers 250..350 x 150..250 of the sheet.
    QTest::mouseMove(window, pixel(QPointF(300, 200)));
    EXPECT_EQ(tool.hoveredTargetId(), red->id());
    EXPECT_EQ(tool.hoveredViewport(), viewport);
    const QRectF sheetBounds(247, 147, 106, 106);
    EXPECT_EQ(view->dataTagTargetBounds(red, viewport), sheetBounds);
    QRectF drawn;
    for (const ChromeShape &shape : view->buildOverlayShapes()) {
        if (shape.filled && shape.fillOpacity == 0.12)
            drawn = shape.path.boundingRect();
    }
    EXPECT_EQ(drawn, sheetBounds) << "the viewport itself is no target";
    EXPECT_EQ(view->dataTagTargetCache.count, 1);
    const QImage shot = grab();
    const QColor edge = shot.pixelColor(pixel(QPointF(353, 200)));
    EXPECT_GT(edge.blue() - edge.red(), 100) << "the hovered target's outline on the sheet";

    view->setActiveTool(nullptr);
    DataTagsToolNotifier::setActiveStyleId(UniqueId());
}

} // namespace
