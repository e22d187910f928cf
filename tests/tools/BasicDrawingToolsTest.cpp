// Invariants checked here (the drawing base through the line, point and
// rectangle tools, events fed as the canvas feeds them):
// - A click places one point at the press; a drag beyond 6 pixels places the
//   press point at once and the release point when the release comes 200 ms or
//   more after the press; a quicker flick places nothing more.
// - In state 2 typed values replace the cursor's length and angle (the plan's
//   angle: 0 is larger x, 90 screen up); the readout shows them field by
//   field, the measurement shows length and angle (a horizontal segment reads
//   0.0), and a click places the typed point.
// - Escape or a right click drops the gesture and leaves the document as it
//   was; every created object is one undo step.

#include "tools/LineTool.h"
#include "tools/PointTool.h"
#include "tools/RectangleTool.h"

#include "scene/data/LineObject.h"
#include "scene/data/PointObject.h"
#include "scene/data/RectangleObject.h"

#include "ToolTestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace Vorn::Testing {
namespace {

// The scene end points of a line.
std::pair<QPointF, QPointF> drawingLineEnds(const LineObject *line)
{
    const glm::dvec3 l = line->locationAttribute().get();
    const glm::dvec3 a = line->startPointAttribute().get();
    const glm::dvec3 b = line->endPointAttribute().get();
    return {QPointF(l.x + a.x, l.y + a.y), QPointF(l.x + b.x, l.y + b.y)};
}

class BasicDrawingToolsTest : public ToolDocumentTest
{
};

TEST_F(BasicDrawingToolsTest, LineByTwoClicks)
{
    LineTool tool;
    ToolDriver drive(tool, &doc);
    QSignalSpy inserted(&tool, &Tool::objectInserted);
    EXPECT_TRUE(drive.click({100, 100}));
    EXPECT_EQ(tool.drawingState, DrawingTool::Placing);
    EXPECT_TRUE(tool.needsMouseTracking());
    drive.move({400, 500});
    EXPECT_EQ(tool.previewLine(), QLineF(100, 100, 400, 500));
    EXPECT_EQ(tool.measurementText(), QString::fromUtf8("50 mm  \u2220 306.9\u00b0"));
    EXPECT_TRUE(drive.press({400, 500}));
    EXPECT_FALSE(drive.release({400, 500})); // the press placed the point; the release is the view's
    ASSERT_EQ(all<LineObject>().size(), 1);
    EXPECT_EQ(drawingLineEnds(all<LineObject>().front()), std::make_pair(QPointF(100, 100), QPointF(400, 500)));
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(tool.drawingState, DrawingTool::Idle);
    EXPECT_EQ(doc.undoTexts(), QStringList{QStringLiteral("Draw Line")});

    // A second click on the first point creates nothing and keeps waiting.
    drive.click({0, 0});
    drive.click({0, 0});
    EXPECT_EQ(all<LineObject>().size(), 1);
    EXPECT_EQ(tool.drawingState, DrawingTool::Placing);
    drive.click({0, 100});
    ASSERT_EQ(all<LineObject>().size(), 2);
    EXPECT_EQ(drawingLineEnds(all<LineObject>().back()), std::make_pair(QPointF(0, 0), QPointF(0, 100)));
}

TEST_F(BasicDrawingToolsTest, LineByOneClickAndTypedLengthAndAngle)
{
    LineTool tool;
    ToolDriver drive(tool, &doc);
    drive.click({1000, 1000});
    drive.move({1000, 0}); // cursor straight up: angle 90
    drive.type(QStringLiteral("1500"));
    EXPECT_EQ(tool.readoutText(), QString::fromUtf8("\u2192 L 1500 mm"));
    EXPECT_EQ(tool.currentPoint, QPointF(1000, 1000 - 15000));
    drive.move({3000, 3000}); // ignored while typing
    EXPECT_EQ(tool.currentPoint, QPointF(1000, 1000 - 15000));
    drive.type(QStringLiteral(","));
    EXPECT_EQ(tool.readoutText(),
              QString::fromUtf8("\u2192 L 1500 mm\n  \u2220 _ \u00b0"));
    drive.type(QStringLiteral("0"));
    EXPECT_TRUE(drive.enter());
    ASSERT_EQ(all<LineObject>().size(), 1);
    const auto [a, b] = drawingLineEnds(all<LineObject>().front());
    EXPECT_EQ(a, QPointF(1000, 1000));
    EXPECT_NEAR(b.x(), 16000.0, 1e-9);
    EXPECT_NEAR(b.y(), 1000.0, 1e-9);
    EXPECT_TRUE(tool.typedText.isEmpty());

    // A click while a typed value shows places the typed point, not the click.
    drive.click({0, 0});
    drive.move({0, 500});
    drive.type(QStringLiteral("100"));
    drive.click({7777, 7777});
    ASSERT_EQ(all<LineObject>().size(), 2);
    EXPECT_EQ(drawingLineEnds(all<LineObject>().back()).second, QPointF(0, 1000));
}

TEST_F(BasicDrawingToolsTest, LineByDragPlacesPressAndReleasePoints)
{
    LineTool tool;
    ToolDriver drive(tool, &doc);
    drive.press({0, 0});
    drive.move({6, 0}, Qt::LeftButton); // exactly 6 pixels: nothing yet
    EXPECT_EQ(tool.drawingState, DrawingTool::Pressed);
    drive.move({7, 0}, Qt::LeftButton);
    EXPECT_EQ(tool.drawingState, DrawingTool::Placing);
    EXPECT_EQ(tool.anchorPoint, QPointF(0, 0));
    drive.move({500, 200}, Qt::LeftButton);
    drive.hold(220);
    drive.release({500, 200});
    ASSERT_EQ(all<LineObject>().size(), 1);
    EXPECT_EQ(drawingLineEnds(all<LineObject>().front()), std::make_pair(QPointF(0, 0), QPointF(500, 200)));

    // A quick flick places only the press point and waits for a click.
    drive.drag({0, 0}, {300, 0}, 0);
    EXPECT_EQ(all<LineObject>().size(), 1);
    EXPECT_EQ(tool.drawingState, DrawingTool::Placing);
    drive.click({0, 300});
    EXPECT_EQ(all<LineObject>().size(), 2);
}

// The hold is measured between the press's and the release's time stamps,
// whenever the events are handled: 200 ms or more places the release point.
TEST_F(BasicDrawingToolsTest, DragReleasePlacesFrom200MsByTheEventsTimeStamps)
{
    for (const int held : {0, 199, 200, 5000}) {
        SCOPED_TRACE(held);
        Document document;
        LineTool tool;
        ToolDriver drive(tool, &document);
        drive.drag({0, 0}, {400, 0}, held);
        const QList<LineObject *> lines = objectsOf<LineObject>(document);
        EXPECT_EQ(lines.size(), held >= 200 ? 1 : 0);
        if (held < 200)
            EXPECT_EQ(tool.drawingState, DrawingTool::Placing) << "the press point placed, waiting for a click";
        if (!lines.isEmpty())
            EXPECT_EQ(drawingLineEnds(lines.front()), std::make_pair(QPointF(0, 0), QPointF(400, 0)));
    }
}

TEST_F(BasicDrawingToolsTest, EscapeAndRightClickLeaveTheDocumentUnchanged)
{
    LineTool tool;
    ToolDriver drive(tool, &doc);
    EXPECT_FALSE(drive.escape()); // idle: the view may use Escape
    EXPECT_TRUE(drive.press({0, 0}, Qt::RightButton)); // idle: consumed, nothing else
    drive.click({0, 0});
    drive.move({100, 0});
    EXPECT_FALSE(tool.inputHints().isEmpty());
    EXPECT_TRUE(drive.escape());
    EXPECT_EQ(tool.drawingState, DrawingTool::Idle);
    drive.click({0, 0});
    drive.type(QStringLiteral("50"));
    EXPECT_TRUE(drive.press({100, 100}, Qt::RightButton));
    EXPECT_EQ(tool.drawingState, DrawingTool::Idle);
    EXPECT_TRUE(tool.typedText.isEmpty());
    EXPECT_TRUE(doc.objects().empty() || all<LineObject>().isEmpty());
    EXPECT_FALSE(doc.canUndo());
}

TEST_F(BasicDrawingToolsTest, HintsFollowTheState)
{
    LineTool tool;
    ToolDriver drive(tool, &doc);
    InputHints hints = tool.inputHints();
    ASSERT_EQ(hints.size(), 1);
    EXPECT_EQ(hints.at(0).label, QStringLiteral("Place point"));
    EXPECT_EQ(hints.at(0).bindings.size(), 2);
    drive.click({0, 0});
    hints = tool.inputHints();
    ASSERT_EQ(hints.size(), 3);
    EXPECT_EQ(hints.at(0).label, QStringLiteral("Next point"));
    EXPECT_EQ(hints.at(0).bindings.size(), 1);
    EXPECT_EQ(hints.at(1).label, QStringLiteral("Cancel"));
    EXPECT_EQ(hints.at(2).label, QStringLiteral("Type value"));
}

TEST_F(BasicDrawingToolsTest, AnglesAndMeasurementEdges)
{
    LineTool tool;
    ToolDriver drive(tool, &doc);
    drive.click({0, 0});
    EXPECT_EQ(tool.measurementText(), QString()); // cursor on the anchor
    // The four directions on the screen, as the readout names them.
    const struct
    {
        QPointF cursor;
        const char *angle;
    } directions[] = {{{1000, 0}, "0.0"}, {{0, -1000}, "90.0"}, {{-1000, 0}, "180.0"}, {{0, 1000}, "270.0"}};
    for (const auto &d : directions) {
        drive.move(d.cursor);
        EXPECT_TRUE(tool.measurementText().endsWith(QString::fromUtf8("\u2220 %1\u00b0").arg(QLatin1String(d.angle))))
            << tool.measurementText().toStdString();
    }
    const double a = qDegreesToRadians(359.96);
    drive.move({1000 * std::cos(a), -1000 * std::sin(a)});
    EXPECT_TRUE(tool.measurementText().endsWith(QString::fromUtf8("\u2220 0.0\u00b0")));
}

TEST_F(BasicDrawingToolsTest, PointsAreOneStepPerClickAndOnePerDrag)
{
    PointTool tool;
    ToolDriver drive(tool, &doc);
    drive.click({10, 20});
    drive.click({30, 40});
    drive.drag({50, 60}, {300, 300});
    const QList<PointObject *> points = all<PointObject>();
    ASSERT_EQ(points.size(), 3);
    EXPECT_EQ(points.at(2)->locationAttribute().get(), glm::dvec3(50, 60, 0));
    EXPECT_EQ(doc.undoTexts().size(), 3);
    EXPECT_EQ(doc.undoText(), QStringLiteral("Draw Point"));
    EXPECT_EQ(tool.drawingState, DrawingTool::Idle);
}

TEST_F(BasicDrawingToolsTest, RectangleByDragAndByTypedSize)
{
    RectangleTool tool;
    ToolDriver drive(tool, &doc);
    drive.drag({100, 100}, {400, 300});
    ASSERT_EQ(all<RectangleObject>().size(), 1);
    RectangleObject *r = all<RectangleObject>().front();
    EXPECT_EQ(r->locationAttribute().get(), glm::dvec3(250, 200, 0));
    EXPECT_EQ(r->corner2Attribute().get(), glm::dvec3(150, 100, 0));
    EXPECT_EQ(doc.undoText(), QStringLiteral("Draw Rectangle"));

    // The cursor up and left of the corner: typed W and H go that way.
    drive.click({1000, 1000});
    EXPECT_TRUE(tool.previewLine().isNull());
    drive.move({1000, 500});
    EXPECT_FALSE(tool.measurementText().isEmpty()); // zero width, some height
    drive.move({900, 800});
    EXPECT_EQ(tool.previewPath().boundingRect(), QRectF(900, 800, 100, 200));
    EXPECT_EQ(tool.measurementText(), QString::fromUtf8("10 mm \u00d7 20 mm"));
    drive.type(QStringLiteral("20,30"));
    EXPECT_EQ(tool.readoutText(), QString::fromUtf8("\u2192 W 20 mm\n  H 30 mm"));
    drive.enter();
    ASSERT_EQ(all<RectangleObject>().size(), 2);
    RectangleObject *typed = all<RectangleObject>().back();
    EXPECT_EQ(typed->locationAttribute().get(), glm::dvec3(1000 - 100, 1000 - 150, 0));
    EXPECT_EQ(typed->corner2Attribute().get(), glm::dvec3(100, 150, 0));

    // A second corner on the first corner's vertical creates nothing.
    drive.click({0, 0});
    drive.click({0, 500});
    EXPECT_EQ(all<RectangleObject>().size(), 2);
    EXPECT_EQ(tool.drawingState, DrawingTool::Placing);
    drive.escape();
    EXPECT_EQ(doc.undoTexts().size(), 2);
}

} // namespace
} // namespace Vorn::Testing
