// The canvas hosting its active tool, driven through the window system:
// a drawing tool gets snapped, axis-locked points and shows its preview line,
// readout and hints; the move tool selects what it presses on and moves it
// as one undo step through the preview lift; its icon becomes the cursor and
// an Alt tap reaches it; a wheel turn that a tool takes replays the pointer
// instead of zooming; a 3D-only tool leaves the canvas without a tool.

#include "CanvasWindowFixture.h"

#include "scene/data/LineObject.h"
#include "tools/LineTool.h"
#include "tools/MoveNudgeTool.h"
#include "tools/SelectTool.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

namespace {

using namespace Vorn;
using CanvasWindowTools = Vorn::CanvasWindowTesting::CanvasWindowFixture;

// ToolHostingProbe: a plain tool that takes wheel turns and counts what the
// canvas hands it.
class ToolHostingProbe : public Tool
{
public:
    int surfaceKind = 0;
    int turns = 0;
    int moves = 0;
    QPointF lastMove;
    int surface() const override { return surfaceKind; }
    bool wheelEvent(double, Qt::KeyboardModifiers, Document *) override
    {
        ++turns;
        return true;
    }
    bool mouseMoveEvent(QMouseEvent *, QPointF point, Document *) override
    {
        ++moves;
        lastMove = point;
        return true;
    }
};

TEST_F(CanvasWindowTools, DrawingToolGetsAxisLockedPointsPreviewReadoutAndHints)
{
    view->snapSettings.enabled = false;
    view->gridVisible = false;
    LineTool tool;
    view->setActiveTool(&tool);
    ASSERT_EQ(view->activeTool, &tool);
    ASSERT_FALSE(view->publishedHints.isEmpty());
    EXPECT_EQ(view->publishedHints.first().label, tool.inputHints().first().label) << "the tool's hints come first";

    click(QPointF(-100, 0));
    ASSERT_EQ(tool.drawingState, int(DrawingTool::Placing));
    QTest::mouseMove(window, pixel(QPointF(60, 50)));
    QTest::keyClick(window, Qt::Key_Right);
    EXPECT_EQ(view->axisLock, 0) << "Right locks horizontally after the first point";
    QTest::mouseMove(window, pixel(QPointF(50, 40)));
    auto *readout = view->findChild<QLabel *>(QStringLiteral("vorn-move-readout"));
    ASSERT_NE(readout, nullptr);
    EXPECT_TRUE(readout->isVisible());
    const QImage shot = grab();
    EXPECT_FALSE(isBackground(shot.pixelColor(pixel(QPointF(-25, 0))))) << "the preview line runs along the lock";
    EXPECT_TRUE(isBackground(shot.pixelColor(pixel(QPointF(0, 20)))));

    click(QPointF(50, 40));
    LineObject *line = nullptr;
    for (const auto &object : document.objects()) {
        if (auto *l = qobject_cast<LineObject *>(object.get()))
            line = l;
    }
    ASSERT_NE(line, nullptr);
    const glm::dvec3 end = line->endPointAttribute().get() + line->locationAttribute().get();
    EXPECT_NEAR(end.y, 0.0, 1e-9) << "the second point was held to the horizontal";
    EXPECT_NEAR(end.x, 50.0, 1e-9);
    EXPECT_EQ(view->axisLock, -1) << "an inserted object releases the lock";
    EXPECT_EQ(selection(), QList<UniqueId>{line->id()}) << "the new object is selected";

    view->setActiveTool(nullptr);
    EXPECT_FALSE(readout->isVisible());
}

TEST_F(CanvasWindowTools, MoveToolSelectsOnPressAndMovesInOneUndoStep)
{
    view->snapSettings.enabled = false;
    RectangleObject *r = rectangle(QRectF(-100, -30, 60, 60), qRgb(220, 30, 30));
    MoveNudgeTool tool;
    QTemporaryDir dir;
    const QString icon = dir.filePath(QStringLiteral("move.svg"));
    QFile svg(icon);
    ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
    svg.write("<svg xmlns='http://www.w3.org/2000/svg' width='32' height='32'>"
              "<rect x='4' y='4' width='24' height='24' fill='currentColor'/></svg>");
    svg.close();
    tool.setIconPath(icon);
    view->setActiveTool(&tool);
    EXPECT_EQ(view->cursor().shape(), Qt::BitmapCursor) << "the tool's icon is the cursor";

    const qsizetype undoDepth = document.undoTexts().size();
    drag(QPointF(-70, 0), QPointF(30, 50));
    EXPECT_EQ(selection(), QList<UniqueId>{r->id()}) << "the pressed object was selected";
    EXPECT_NEAR(r->locationAttribute().get().x, 30.0, 1e-9);
    EXPECT_NEAR(r->locationAttribute().get().y, 50.0, 1e-9);
    EXPECT_EQ(document.undoTexts().size(), undoDepth + 1);
    EXPECT_EQ(document.undoText(), QStringLiteral("Move"));
    EXPECT_FALSE(view->previewLiftActive) << "the lift ended with the drag";
    const QImage moved = grab();
    EXPECT_TRUE(isRed(moved.pixelColor(pixel(QPointF(30, 50)))));
    EXPECT_TRUE(isBackground(moved.pixelColor(pixel(QPointF(-90, -20)))));

    document.undo();
    EXPECT_NEAR(r->locationAttribute().get().x, -70.0, 1e-9);
    const QImage back = grab();
    EXPECT_TRUE(isRed(back.pixelColor(pixel(QPointF(-70, 0)))));

    // An Alt tap over the canvas reaches the transform tool (copy mode).
    QTest::mouseMove(window, pixel(QPointF(0, 100)));
    QTest::keyClick(window, Qt::Key_Alt);
    EXPECT_TRUE(tool.copyMode);
    view->setActiveTool(nullptr);
    EXPECT_NE(view->cursor().shape(), Qt::BitmapCursor);
}

TEST_F(CanvasWindowTools, SelectToolDragMovesTheSelectionInOneUndoStep)
{
    view->snapSettings.enabled = false;
    RectangleObject *a = rectangle(QRectF(-150, -30, 60, 60), qRgb(220, 30, 30));
    RectangleObject *b = rectangle(QRectF(50, -30, 60, 60), qRgb(30, 30, 220));
    SelectTool tool;
    view->setActiveTool(&tool);
    ASSERT_TRUE(view->isSelectToolActive());

    const qsizetype steps = document.undoTexts().size();
    drag(QPointF(-120, 0), QPointF(-20, 80));
    EXPECT_EQ(selection(), QList<UniqueId>{a->id()}) << "the pressed object was selected first";
    EXPECT_NEAR(a->locationAttribute().get().x, -20.0, 1e-9);
    EXPECT_NEAR(a->locationAttribute().get().y, 80.0, 1e-9);
    EXPECT_NEAR(b->locationAttribute().get().x, 80.0, 1e-9) << "the other object stays";
    EXPECT_EQ(document.undoTexts().size(), steps + 1) << "one drag, one undo step";
    const QImage moved = grab();
    EXPECT_TRUE(isRed(moved.pixelColor(pixel(QPointF(-20, 80)))));
    EXPECT_TRUE(isBackground(moved.pixelColor(pixel(QPointF(-140, -20)))));

    // Shift-drag on a selected object only deselects it; nothing moves.
    drag(QPointF(-20, 80), QPointF(60, 120), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_TRUE(view->selectedIds.isEmpty());
    EXPECT_NEAR(a->locationAttribute().get().x, -20.0, 1e-9);

    document.undo();
    EXPECT_NEAR(a->locationAttribute().get().x, -120.0, 1e-9);
    EXPECT_NEAR(a->locationAttribute().get().y, 0.0, 1e-9);
    EXPECT_TRUE(isRed(grab().pixelColor(pixel(QPointF(-120, 0)))));
    view->setActiveTool(nullptr);
}

TEST_F(CanvasWindowTools, WheelTakenByTheToolReplaysThePointerAndThreeDToolsAreRefused)
{
    ToolHostingProbe probe;
    view->setActiveTool(&probe);
    QTest::mouseMove(window, pixel(QPointF(40, 30)));
    const int movesBefore = probe.moves;
    const double zoom = view->camera.zoom;
    wheel(pixel(QPointF(40, 30)), 120);
    EXPECT_EQ(probe.turns, 1);
    EXPECT_EQ(probe.moves, movesBefore + 1) << "the pointer is replayed at once";
    EXPECT_NEAR(probe.lastMove.x(), 40.0, 1.0);
    EXPECT_DOUBLE_EQ(view->camera.zoom, zoom) << "a taken turn does not zoom";

    ToolHostingProbe threeD;
    threeD.surfaceKind = 1;
    view->setActiveTool(&threeD);
    EXPECT_EQ(view->activeTool, nullptr);
    ASSERT_GE(view->publishedHints.size(), 2);
    EXPECT_EQ(view->publishedHints.first().label, QStringLiteral("Select"));
    EXPECT_EQ(view->publishedHints.last().label, QStringLiteral("Zoom"));
    wheel(pixel(QPointF(40, 30)), 120);
    EXPECT_NEAR(view->camera.zoom, zoom * 1.2, 1e-9) << "without a tool the wheel zooms";
}

} // namespace
