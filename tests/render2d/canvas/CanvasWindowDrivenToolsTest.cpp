// Every tool of the drafting canvas driven as a person drives it: the canvas
// in a real window under the X server, synthesized clicks, drags and keys, and
// the exact geometry checked in the document (and on a grab at chosen pixels).
// Each completed action is one undo step; Escape in the middle of an action
// leaves the document as it was. One world unit per pixel, the origin in the
// middle of the view; typed values are millimetres (ten units each).

#include "CanvasWindowFixture.h"
#include "DocumentTestSupport.h"

#include "scene/data/ArcObject.h"
#include "scene/data/CircleObject.h"
#include "scene/data/DimensionAlignedObject.h"
#include "scene/data/DimensionLinearObject.h"
#include "scene/data/DimensionRadiusObject.h"
#include "scene/data/EllipseObject.h"
#include "scene/data/LineObject.h"
#include "scene/data/PolylineObject.h"
#include "scene/data/SceneUnits.h"
#include "scene/data/SplineObject.h"

#include "tools/ArcTool.h"
#include "tools/Boolean2DTool.h"
#include "tools/CircleTool.h"
#include "tools/DimensionTools.h"
#include "tools/FreehandTool.h"
#include "tools/LineTool.h"
#include "tools/MirrorTool.h"
#include "tools/MoveNudgeTool.h"
#include "tools/PolylineTool.h"
#include "tools/RectangleTool.h"
#include "tools/RotateTool.h"
#include "tools/ScaleTool.h"
#include "tools/SplineTool.h"
#include "tools/TapeMeasureTool.h"
#include "tools/VertexEditTool.h"

#include <QLabel>
#include <QThread>

namespace {

using namespace Vorn;

class CanvasWindowDrivenTools : public Vorn::CanvasWindowTesting::CanvasToolWindowFixture
{
protected:
    void SetUp() override
    {
        CanvasToolWindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        savedUnit = SceneUnits::instance().unit();
        SceneUnits::instance().setUnit(SceneUnits::Millimetres);
    }
    void TearDown() override
    {
        CanvasToolWindowFixture::TearDown();
        SceneUnits::instance().setUnit(savedUnit);
    }
    void press(const QPointF &world, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mousePress(window, Qt::LeftButton, modifiers, pixel(world));
    }
    void release(const QPointF &world, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseRelease(window, Qt::LeftButton, modifiers, pixel(world));
    }
    void hover(const QPointF &world) { QTest::mouseMove(window, pixel(world)); }
    // A drag held long enough (over 200 ms) for drawing tools to place the
    // release point as well.
    void slowDrag(const QPointF &from, const QPointF &to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mousePress(window, Qt::LeftButton, modifiers, pixel(from));
        const QPoint a = pixel(from);
        const QPoint b = pixel(to);
        for (int i = 1; i <= 10; ++i) {
            const QPoint p = a + (b - a) * i / 10;
            QMouseEvent move(QEvent::MouseMove, p, window->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, modifiers);
            QCoreApplication::sendEvent(window, &move);
        }
        // The events' clock moves on by the delay; nothing waits.
        QTest::mouseRelease(window, Qt::LeftButton, modifiers, b, 230);
        shown();
    }
    void type(const QString &text)
    {
        for (QChar c : text)
            QTest::keyClick(window, c.toLatin1());
    }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(window, k, modifiers); }

    template <typename T>
    QList<T *> all() const
    {
        return Vorn::Testing::objectsOf<T>(document);
    }
    int steps() const { return int(document.undoTexts().size()); }
    static QPointF at(const glm::dvec3 &v) { return QPointF(v.x, v.y); }
    static QPointF lineStart(const LineObject *l)
    {
        return at(l->locationAttribute().get() + l->startPointAttribute().get());
    }
    static QPointF lineEnd(const LineObject *l) { return at(l->locationAttribute().get() + l->endPointAttribute().get()); }
    static QList<QPointF> scenePoints(const PolylineObject *p)
    {
        QList<QPointF> out;
        for (const glm::dvec3 &v : p->pointsAttribute().get())
            out.append(p->mapToScene(QPointF(v.x, v.y)));
        return out;
    }
    QString readout() const
    {
        auto *label = view->findChild<QLabel *>(QStringLiteral("vorn-move-readout"));
        return label && label->isVisible() ? label->text() : QString();
    }

    int savedUnit = 0;
};

TEST_F(CanvasWindowDrivenTools, LineByTwoClicksAndByTypedLengthAndAngle)
{
    LineTool tool;
    use(tool);
    click(QPointF(-200, -100));
    click(QPointF(100, 50));
    ASSERT_EQ(all<LineObject>().size(), 1);
    EXPECT_EQ(lineStart(all<LineObject>().front()), QPointF(-200, -100));
    EXPECT_EQ(lineEnd(all<LineObject>().front()), QPointF(100, 50));
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(document.undoText(), QStringLiteral("Draw Line"));

    click(QPointF(-100, 150));
    hover(QPointF(-100, 50));
    type(QStringLiteral("15,0"));
    EXPECT_FALSE(readout().isEmpty());
    key(Qt::Key_Return);
    ASSERT_EQ(all<LineObject>().size(), 2);
    EXPECT_EQ(lineStart(all<LineObject>().back()), QPointF(-100, 150));
    EXPECT_NEAR(lineEnd(all<LineObject>().back()).x(), 50.0, 1e-9);
    EXPECT_NEAR(lineEnd(all<LineObject>().back()).y(), 150.0, 1e-9);
    EXPECT_EQ(steps(), 2);

    // Escape after the first point: nothing more in the document.
    click(QPointF(0, 0));
    hover(QPointF(80, 80));
    key(Qt::Key_Escape);
    EXPECT_EQ(tool.drawingState, int(DrawingTool::Idle));
    EXPECT_EQ(all<LineObject>().size(), 2);
    EXPECT_EQ(steps(), 2);
}

TEST_F(CanvasWindowDrivenTools, RectangleByDragShowsOnScreen)
{
    RectangleTool tool;
    use(tool);
    slowDrag(QPointF(-150, -80), QPointF(50, 60));
    ASSERT_EQ(all<RectangleObject>().size(), 1);
    RectangleObject *r = all<RectangleObject>().front();
    EXPECT_EQ(r->locationAttribute().get(), glm::dvec3(-50, -10, 0));
    EXPECT_EQ(r->corner2Attribute().get(), glm::dvec3(100, 70, 0));
    EXPECT_EQ(document.undoText(), QStringLiteral("Draw Rectangle"));
    r->strokeFill().strokeWidth.set(3.0);
    const QImage shot = grab();
    EXPECT_FALSE(isBackground(shot.pixelColor(pixel(QPointF(-150, 0))))) << "the left edge is drawn";
    EXPECT_TRUE(isBackground(shot.pixelColor(pixel(QPointF(-180, 0)))));

    press(QPointF(0, 100));
    hover(QPointF(100, 200));
    key(Qt::Key_Escape);
    release(QPointF(100, 200));
    EXPECT_EQ(all<RectangleObject>().size(), 1);
    EXPECT_EQ(steps(), 1);
}

TEST_F(CanvasWindowDrivenTools, ArcsInEveryInsertionMode)
{
    ArcTool tool;
    use(tool);
    struct Case
    {
        int mode;
        QPointF a, b, c;
        QPointF centre;
        double radius, start, end;
    } cases[] = {
        {ArcTool::StartEndPoint, {0, 0}, {100, 0}, {50, -50}, {50, 0}, 50, M_PI, 0},
        {ArcTool::StartCenterEnd, {100, 0}, {0, 0}, {0, -100}, {0, 0}, 100, 0, -1.5 * M_PI},
        {ArcTool::CenterStartEnd, {0, 0}, {100, 0}, {0, -100}, {0, 0}, 100, 0, M_PI / 2},
        {ArcTool::StartEndTangent, {0, 0}, {100, 100}, {0, 50}, {100, 0}, 100, M_PI, 1.5 * M_PI},
    };
    int made = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        tool.setInsertionMode(c.mode);
        click(c.a);
        click(c.b);
        hover(c.c);
        click(c.c);
        ASSERT_EQ(all<ArcObject>().size(), ++made);
        ArcObject *arc = all<ArcObject>().back();
        EXPECT_NEAR(arc->locationAttribute().get().x, c.centre.x(), 1e-9);
        EXPECT_NEAR(arc->locationAttribute().get().y, c.centre.y(), 1e-9);
        EXPECT_NEAR(arc->radiusAttribute().get(), c.radius, 1e-9);
        EXPECT_NEAR(arc->startAngleAttribute().get(), c.start, 1e-9);
        EXPECT_NEAR(arc->endAngleAttribute().get(), c.end, 1e-9);
        EXPECT_EQ(document.undoText(), QStringLiteral("Draw Arc"));
    }
    EXPECT_EQ(steps(), made);
    click(QPointF(0, 0));
    click(QPointF(30, 0));
    key(Qt::Key_Escape);
    EXPECT_EQ(steps(), made);
}

TEST_F(CanvasWindowDrivenTools, CirclesInEveryInsertionMode)
{
    CircleTool tool;
    use(tool);
    click(QPointF(-100, 0));
    hover(QPointF(-40, 80));
    EXPECT_EQ(readout(), QStringLiteral("R 10 mm"));
    click(QPointF(-40, 80));
    ASSERT_EQ(all<CircleObject>().size(), 1);
    EXPECT_EQ(all<CircleObject>().front()->radiusAttribute().get(), 100.0);
    EXPECT_EQ(all<CircleObject>().front()->locationAttribute().get(), glm::dvec3(-100, 0, 0));

    tool.setInsertionMode(CircleTool::Corner);
    click(QPointF(0, 0));
    click(QPointF(100, 60));
    ASSERT_EQ(all<EllipseObject>().size(), 1);
    EXPECT_EQ(all<EllipseObject>().front()->semiMajorAttribute().get(), 50.0);
    EXPECT_EQ(all<EllipseObject>().front()->semiMinorAttribute().get(), 30.0);
    EXPECT_EQ(all<EllipseObject>().front()->locationAttribute().get(), glm::dvec3(50, 30, 0));
    click(QPointF(0, 100), Qt::ShiftModifier);
    click(QPointF(60, 140), Qt::ShiftModifier);
    ASSERT_EQ(all<CircleObject>().size(), 2);
    EXPECT_EQ(all<CircleObject>().back()->radiusAttribute().get(), 30.0);

    tool.setInsertionMode(CircleTool::AxisEnds);
    click(QPointF(-200, -100));
    click(QPointF(-100, -100));
    click(QPointF(-150, -140));
    ASSERT_EQ(all<EllipseObject>().size(), 2);
    EllipseObject *e = all<EllipseObject>().back();
    EXPECT_EQ(e->semiMajorAttribute().get(), 50.0);
    EXPECT_EQ(e->semiMinorAttribute().get(), 40.0);
    EXPECT_EQ(e->locationAttribute().get(), glm::dvec3(-150, -100, 0));
    EXPECT_EQ(steps(), 4);
}

TEST_F(CanvasWindowDrivenTools, PolylinesWithArcSegmentsClosedAndCancelled)
{
    PolylineTool tool;
    use(tool);
    click(QPointF(-100, -100));
    click(QPointF(100, -100));
    key(Qt::Key_A); // arc segments from here on
    click(QPointF(100, 100));
    key(Qt::Key_A);
    click(QPointF(-100, 100));
    click(QPointF(-100, -100)); // on the first point: closed
    ASSERT_EQ(all<PolylineObject>().size(), 1);
    PolylineObject *p = all<PolylineObject>().front();
    EXPECT_TRUE(p->strokeFill().isClosed.get());
    EXPECT_EQ(p->bulgesAttribute().get(), (std::vector<double>{0, 0.5, 0}));
    EXPECT_EQ(scenePoints(p),
              (QList<QPointF>{{-100, -100}, {100, -100}, {100, 100}, {-100, 100}}));
    EXPECT_EQ(document.undoTexts(),
              (QStringList{QStringLiteral("Draw Polyline"), QStringLiteral("Extend Polyline"),
                           QStringLiteral("Extend Polyline"), QStringLiteral("Close Polyline")}));

    // Escape stops extending and keeps what was drawn; Delete takes it all away.
    click(QPointF(150, -150));
    click(QPointF(200, -150));
    click(QPointF(200, -100));
    key(Qt::Key_Escape);
    ASSERT_EQ(all<PolylineObject>().size(), 2);
    EXPECT_EQ(all<PolylineObject>().back()->pointsAttribute().get().size(), 3u);
    click(QPointF(-200, 150));
    click(QPointF(-150, 150));
    key(Qt::Key_Delete);
    EXPECT_EQ(all<PolylineObject>().size(), 2);
    EXPECT_EQ(document.undoText(), QStringLiteral("Cancel Polyline"));
}

TEST_F(CanvasWindowDrivenTools, SplineAndFreehandStroke)
{
    SplineTool spline;
    use(spline);
    click(QPointF(-200, 0));
    click(QPointF(-100, -80));
    click(QPointF(0, 0));
    click(QPointF(100, 80));
    key(Qt::Key_Return);
    ASSERT_EQ(all<SplineObject>().size(), 1);
    QList<QPointF> fit;
    const SplineObject *s = all<SplineObject>().front();
    for (const glm::dvec3 &v : s->fitPointsAttribute().get())
        fit.append(s->mapToScene(QPointF(v.x, v.y)));
    EXPECT_EQ(fit, (QList<QPointF>{{-200, 0}, {-100, -80}, {0, 0}, {100, 80}}));
    EXPECT_EQ(steps(), 3); // drawn with its second point, then two extensions

    FreehandTool freehand;
    use(freehand);
    drag(QPointF(-100, 120), QPointF(100, 120));
    ASSERT_EQ(all<PolylineObject>().size(), 1);
    const QList<QPointF> stroke = scenePoints(all<PolylineObject>().front());
    EXPECT_EQ(stroke.front(), QPointF(-100, 120));
    EXPECT_EQ(stroke.back(), QPointF(100, 120));
    EXPECT_EQ(document.undoText(), QStringLiteral("Draw Freehand"));
    press(QPointF(0, 180));
    QMouseEvent move(QEvent::MouseMove, pixel(QPointF(60, 180)), window->mapToGlobal(pixel(QPointF(60, 180))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &move);
    key(Qt::Key_Escape);
    release(QPointF(60, 180));
    EXPECT_EQ(all<PolylineObject>().size(), 1);
    EXPECT_EQ(steps(), 4);
}

TEST_F(CanvasWindowDrivenTools, EveryDimensionKindAndTheTapeMeasure)
{
    LinearDimensionTool linear;
    use(linear);
    click(QPointF(-200, 0));
    click(QPointF(0, 0));
    hover(QPointF(-100, -60));
    EXPECT_EQ(readout(), QStringLiteral("20"));
    click(QPointF(-100, -60));
    ASSERT_EQ(all<DimensionLinearObject>().size() - all<DimensionAlignedObject>().size(), 1);
    EXPECT_EQ(document.undoText(), QStringLiteral("Linear Dimension"));

    AlignedDimensionTool aligned;
    use(aligned);
    click(QPointF(0, 100));
    click(QPointF(30, 140));
    click(QPointF(0, 160));
    ASSERT_EQ(all<DimensionAlignedObject>().size(), 1);
    const DimensionAlignedObject *a = all<DimensionAlignedObject>().front();
    EXPECT_EQ(a->locationAttribute().get(), glm::dvec3(15, 120, 0));
    EXPECT_EQ(a->point2Attribute().get(), glm::dvec3(15, 20, 0));

    RadiusDimensionTool radius;
    use(radius);
    click(QPointF(150, 0));
    hover(QPointF(200, 0));
    EXPECT_EQ(readout(), QStringLiteral("R5"));
    click(QPointF(200, 0));
    ASSERT_EQ(all<DimensionRadiusObject>().size(), 1);
    EXPECT_EQ(all<DimensionRadiusObject>().front()->arcPointAttribute().get(), glm::dvec3(50, 0, 0));
    EXPECT_EQ(steps(), 3);

    TapeMeasureTool tape;
    use(tape);
    click(QPointF(-100, 100));
    click(QPointF(-100, 0));
    EXPECT_EQ(readout(), QString::fromUtf8("10 mm   0.0\u00b0"));
    EXPECT_EQ(steps(), 3);
}

TEST_F(CanvasWindowDrivenTools, MoveByDragAndTypedInPlaceAndAsCopies)
{
    RectangleObject *r = rectangle(QRectF(-100, -30, 60, 60), qRgb(220, 30, 30));
    const int base = steps();
    MoveNudgeTool tool;
    use(tool);
    drag(QPointF(-70, 0), QPointF(30, 50));
    EXPECT_EQ(r->locationAttribute().get(), glm::dvec3(30, 50, 0));
    EXPECT_EQ(steps(), base + 1);

    drag(QPointF(30, 50), QPointF(-70, 50), Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(document.undoText(), QStringLiteral("Move Copy"));
    EXPECT_EQ(all<RectangleObject>().size(), 2);
    EXPECT_EQ(r->locationAttribute().get(), glm::dvec3(-70, 50, 0));
    const QImage shot = grab();
    EXPECT_TRUE(isRed(shot.pixelColor(pixel(QPointF(30, 50))))) << "the copy stays";
    EXPECT_TRUE(isRed(shot.pixelColor(pixel(QPointF(-70, 50))))) << "the source moved";

    view->setSelectedObjects({r});
    hover(QPointF(0, 150));
    type(QStringLiteral("5,2"));
    key(Qt::Key_Return);
    EXPECT_EQ(r->locationAttribute().get(), glm::dvec3(-20, 30, 0));
    EXPECT_EQ(document.undoText(), QStringLiteral("Move"));

    press(QPointF(-20, 30));
    hover(QPointF(100, 100));
    key(Qt::Key_Escape);
    release(QPointF(100, 100));
    EXPECT_EQ(r->locationAttribute().get(), glm::dvec3(-20, 30, 0));
    EXPECT_EQ(steps(), base + 3);
}

TEST_F(CanvasWindowDrivenTools, RotateScaleAndMirrorByPointerAndTyped)
{
    RectangleObject *r = rectangle(QRectF(50, -10, 100, 20), qRgb(220, 30, 30));
    view->setSelectedObjects({r});
    const int base = steps();

    RotateTool rotate;
    use(rotate);
    click(QPointF(0, 0));
    click(QPointF(100, 0));
    hover(QPointF(0, -100));
    EXPECT_EQ(readout(), QString::fromUtf8("+90.0\u00b0"));
    click(QPointF(0, -100));
    EXPECT_NEAR(r->locationAttribute().get().x, 0.0, 1e-9);
    EXPECT_NEAR(r->locationAttribute().get().y, -100.0, 1e-9);
    EXPECT_EQ(steps(), base + 1);
    type(QStringLiteral("-90"));
    key(Qt::Key_Return);
    EXPECT_NEAR(r->rotationAttribute().get().z, 0.0, 1e-9);
    click(QPointF(0, 0), Qt::AltModifier);
    click(QPointF(0, -100), Qt::AltModifier);
    click(QPointF(100, 0), Qt::AltModifier);
    EXPECT_EQ(document.undoText(), QStringLiteral("Rotate Copy"));
    EXPECT_EQ(all<RectangleObject>().size(), 2);

    view->setSelectedObjects({r});
    ScaleTool scale;
    use(scale);
    const QPointF centre = view->selectionBounds().center();
    drag(centre + QPointF(50, 0), centre + QPointF(100, 0));
    EXPECT_NEAR(r->scaleAttribute().get().x, 2.0, 1e-9);
    type(QStringLiteral("0.5"));
    key(Qt::Key_Return);
    EXPECT_NEAR(r->scaleAttribute().get().x, 1.0, 1e-9);
    EXPECT_EQ(document.undoText(), QStringLiteral("Scale"));

    MirrorTool mirror;
    use(mirror);
    const glm::dvec3 before = r->locationAttribute().get();
    click(QPointF(0, -300));
    click(QPointF(0, 300));
    EXPECT_EQ(document.undoText(), QStringLiteral("Mirror"));
    EXPECT_EQ(all<RectangleObject>().size(), 3) << "Keep Original adds a mirrored copy";
    EXPECT_EQ(r->locationAttribute().get(), before);
    mirror.setBoolOption(QStringLiteral("copy"), false);
    click(QPointF(0, -300));
    click(QPointF(0, 300));
    EXPECT_NEAR(r->locationAttribute().get().x, -before.x, 1e-9);
    EXPECT_EQ(all<RectangleObject>().size(), 3);
    click(QPointF(0, 0));
    key(Qt::Key_Escape);
    EXPECT_FALSE(mirror.axisStarted());
}

TEST_F(CanvasWindowDrivenTools, VertexAndEdgeDragsAndBoolean2D)
{
    document.openTransaction(QStringLiteral("Add"));
    auto *p = document.createObject<PolylineObject>();
    p->pointsAttribute().set({{-100, -100, 0}, {100, -100, 0}, {100, 100, 0}, {-100, 100, 0}});
    p->strokeFill().isClosed.set(true);
    p->strokeFill().strokeWidth.set(2.0);
    document.commitTransaction();
    view->setSelectedObjects({p});
    const int base = steps();

    VertexEditTool edit;
    use(edit);
    drag(QPointF(100, 100), QPointF(150, 160));
    EXPECT_EQ(scenePoints(p).at(2), QPointF(150, 160));
    EXPECT_EQ(document.undoText(), QStringLiteral("Edit Vertex"));
    drag(QPointF(0, -100), QPointF(2, -140)); // mostly across: along the normal only
    EXPECT_EQ(scenePoints(p).at(0), QPointF(-100, -140));
    EXPECT_EQ(scenePoints(p).at(1), QPointF(100, -140));
    EXPECT_EQ(document.undoText(), QStringLiteral("Offset Edge"));
    EXPECT_EQ(steps(), base + 2);
    press(QPointF(-100, 100));
    QMouseEvent move(QEvent::MouseMove, pixel(QPointF(-160, 160)), window->mapToGlobal(pixel(QPointF(-160, 160))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &move);
    key(Qt::Key_Escape);
    release(QPointF(-160, 160));
    EXPECT_EQ(scenePoints(p).at(3), QPointF(-100, 100));
    EXPECT_EQ(steps(), base + 2);

    RectangleObject *a = rectangle(QRectF(200, -50, 100, 100), qRgb(220, 30, 30));
    RectangleObject *b = rectangle(QRectF(250, -50, 100, 100), qRgb(220, 30, 30));
    view->setSelectedObjects({a, b});
    Boolean2DTool boolean;
    use(boolean);
    boolean.setInsertionMode(1);
    hover(QPointF(330, 0)); // over B only: B is the base
    click(QPointF(330, 0));
    EXPECT_EQ(document.undoText(), QStringLiteral("Boolean Difference"));
    const QList<PolylineObject *> results = all<PolylineObject>();
    ASSERT_EQ(results.size(), 2);
    EXPECT_EQ(results.back()->boundingRect(), QRectF(300, -50, 50, 100));
    const QImage shot = grab();
    EXPECT_TRUE(isBackground(shot.pixelColor(pixel(QPointF(225, 0))))) << "the operands are gone";
}

} // namespace
