// Dragging reshape grips in the real 3D window with QTest input. Invariants:
// a corner moves by exactly the world distance under the pointer in its own
// plane, a top grip moves the same outline vertex in the top face, a height
// grip changes "ExtrudeHeight" along the normal and never to zero or below;
// each drag is one named undo step that undo takes back whole; a press and
// release without movement, Escape during a drag, and an undo in the middle
// of a drag leave no step and the object as it was; a double-click on a base
// edge grip inserts a vertex and Delete over a polyline vertex removes it,
// while Delete over a rectangle corner deletes the selection instead. A soft
// goods end follows the pointer at the goods' height with the other end kept,
// and hangs on a truss that it is dropped near; a fixture's hang point moves
// in the upright plane facing the viewer and hangs on the truss it meets.
// Grip ids of a wrong form, rays of no length or of NaN, and rays along the
// drag plane change nothing and leave no step.

#include "Viewport3DTestSupport.h"

#include "scene/data/ComputedGeometryObject.h"
#include "scene/data/PolylineObject.h"
#include "scene/data/SoftGoodsObject.h"

namespace {

using namespace Vorn;
using namespace Vorn::View3DTesting;

class ReshapeGestures : public Viewport3DFixture
{
protected:
    QWindow *window() const { return viewport->quickViewWindow(); }
    double unitsPerPixel() const { return 0.828 * camera.dist / camera.height; }
    int steps() const { return int(document->undoTexts().size()); }

    glm::dvec3 gripWorld(const QString &id) const
    {
        for (const QVariant &grip : viewport->reshapeHandles()) {
            const QVariantMap map = grip.toMap();
            if (map.value(QStringLiteral("id")).toString() == id)
                return viewport->toWorld(QVector3D(map[QStringLiteral("x")].toFloat(),
                                                   map[QStringLiteral("y")].toFloat(),
                                                   map[QStringLiteral("z")].toFloat()));
        }
        ADD_FAILURE() << "no grip " << id.toStdString();
        return glm::dvec3(0.0);
    }
    QPoint gripPixel(const QString &id) const { return camera.project(gripWorld(id)).toPoint(); }

    // A press on the grip, moves in ten steps by the offset, and (unless
    // told not to) the release.
    void dragGrip(const QString &id, const QPoint &by, bool release = true)
    {
        const QPoint press = gripPixel(id);
        QTest::mouseMove(window(), press);
        QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, press);
        for (int i = 1; i <= 10; ++i)
            QTest::mouseMove(window(), press + by * i / 10);
        if (release)
            QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, press + by);
    }

    static QPointF corner(const RectangleObject *rect, int index)
    {
        return rect->editHandles().at(index).position;
    }

    CameraProjection camera;
};

TEST_F(ReshapeGestures, ACornerFollowsThePointerAsOneUndoStep)
{
    RectangleObject *rect = filledRectangle(QRectF(-10000, -5000, 20000, 10000), 0xff808080);
    rebuild();
    camera = setCamera(0.0, -89.99, 80000.0, {0, 0, 0}, true);
    canvas->setSelectedObjects({rect});
    ASSERT_TRUE(viewport->reshapeActive());
    grab();
    const int before = steps();
    const QList<QPointF> start = {corner(rect, 0), corner(rect, 1), corner(rect, 2), corner(rect, 3)};
    const glm::dvec3 worldStart = gripWorld(QStringLiteral("reshape:v:2"));

    // Pressed and released without moving: nothing changes, no step.
    const QPoint at = gripPixel(QStringLiteral("reshape:v:2"));
    QTest::mouseMove(window(), at);
    QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(steps(), before);
    EXPECT_FALSE(viewport->reshapeGestureArmed());

    dragGrip(QStringLiteral("reshape:v:2"), QPoint(60, -40));
    const double k = unitsPerPixel();
    const glm::dvec3 moved = gripWorld(QStringLiteral("reshape:v:2")) - worldStart;
    const glm::dvec3 under = camera.onPlane(at + QPoint(60, -40), 0.0) - camera.onPlane(at, 0.0);
    EXPECT_NEAR(glm::length(under), 72.1 * k, 0.1 * k);
    EXPECT_NEAR(moved.x, under.x, 0.02 * k);
    EXPECT_NEAR(moved.y, under.y, 0.02 * k);
    EXPECT_NEAR(moved.z, 0.0, 1e-6);
    ASSERT_EQ(steps(), before + 1);
    EXPECT_EQ(document->undoText(), QStringLiteral("Edit Vertex"));
    EXPECT_FALSE(viewport->reshapeGestureArmed());
    // The grip is drawn where the corner went.
    const QPoint landed = gripPixel(QStringLiteral("reshape:v:2"));
    EXPECT_LE((landed - (at + QPoint(60, -40))).manhattanLength(), 2);
    VORN_EXPECT_SOON(colourAround(grab(), landed, QColor(0x9e, 0xcb, 0xff), 40)
                     || colourAround(grab(), landed, QColor(0x46, 0x82, 0xff), 40));

    document->undo();
    for (int i = 0; i < 4; ++i)
        EXPECT_LT(QLineF(corner(rect, i), start[i]).length(), 1e-6) << i;
}

TEST_F(ReshapeGestures, EscapeAndUndoInTheMiddleLeaveNothing)
{
    RectangleObject *rect = filledRectangle(QRectF(-10000, -5000, 20000, 10000), 0xff808080);
    rebuild();
    camera = setCamera(0.0, -89.99, 80000.0, {0, 0, 0}, true);
    canvas->setSelectedObjects({rect});
    grab();
    const int before = steps();
    const QRectF bounds = rect->boundingRect();

    // Escape after many steps: the rectangle as it was, in one go.
    dragGrip(QStringLiteral("reshape:e:1"), QPoint(50, 0), false);
    EXPECT_NE(rect->boundingRect(), bounds) << "the edge moved during the drag";
    QTest::keyClick(window(), Qt::Key_Escape);
    EXPECT_FALSE(viewport->reshapeGestureArmed());
    QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, gripPixel(QStringLiteral("reshape:e:1")));
    EXPECT_EQ(rect->boundingRect(), bounds);
    EXPECT_EQ(steps(), before);

    // An undo while dragging takes the drag back and ends it: later moves
    // and the release change nothing.
    const QPoint press = gripPixel(QStringLiteral("reshape:v:0"));
    dragGrip(QStringLiteral("reshape:v:0"), QPoint(-30, 30), false);
    EXPECT_NE(rect->boundingRect(), bounds);
    document->undo();
    EXPECT_FALSE(viewport->reshapeGestureArmed());
    EXPECT_EQ(rect->boundingRect(), bounds);
    for (int i = 1; i <= 5; ++i)
        QTest::mouseMove(window(), press + QPoint(-30 - 10 * i, 30));
    QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, press + QPoint(-80, 30));
    EXPECT_EQ(rect->boundingRect(), bounds);
    EXPECT_EQ(steps(), before);
    EXPECT_TRUE(document->redoTexts().size() <= 1);
}

TEST_F(ReshapeGestures, TopAndHeightGripsOfAnExtrusion)
{
    RectangleObject *rect = filledRectangle(QRectF(-8000, -4000, 16000, 8000), 0xff808080);
    document->openTransaction(QStringLiteral("Extrude"));
    rect->extrudeHeightAttribute().set(6000.0);
    ComputedGeometryObject *solid = ComputedGeometryObject::wrap(rect, document.get());
    document->commitTransaction();
    ASSERT_TRUE(solid);
    rebuild();
    // From the front (looking along +y), slightly from above.
    camera = setCamera(0.0, -0.01, 60000.0, {0, 0, 3000}, true);
    canvas->setSelectedObjects({solid});
    grab();
    const double k = unitsPerPixel();

    // The height grip dragged up by 50 pixels: 50 pixels higher.
    dragGrip(QStringLiteral("reshape:zv:1"), QPoint(0, -50));
    EXPECT_NEAR(rect->extrudeHeightAttribute().get(), 6000.0 + 50 * k, 0.05 * k);
    EXPECT_EQ(document->undoText(), QStringLiteral("Change Height"));
    // Far below the base: the least height, never zero.
    dragGrip(QStringLiteral("reshape:zv:1"), QPoint(0, 400));
    EXPECT_DOUBLE_EQ(rect->extrudeHeightAttribute().get(), 0.001);
    document->undo();
    document->undo();
    EXPECT_DOUBLE_EQ(rect->extrudeHeightAttribute().get(), 6000.0);

    // A top vertex grip, seen from above at a slant, moves the outline's
    // vertex by what the pointer travels in the top face.
    viewport->rebuildNow();
    camera = setCamera(30.0, -50.0, 60000.0, {0, 0, 3000}, true);
    grab();
    const glm::dvec3 base = gripWorld(QStringLiteral("reshape:v:3"));
    const glm::dvec3 top = gripWorld(QStringLiteral("reshape:tv:3"));
    const QPoint press = gripPixel(QStringLiteral("reshape:tv:3"));
    dragGrip(QStringLiteral("reshape:tv:3"), QPoint(-40, 0));
    EXPECT_EQ(document->undoText(), QStringLiteral("Edit Vertex"));
    const glm::dvec3 travel = camera.onPlane(press + QPoint(-40, 0), 6000.0) - camera.onPlane(press, 6000.0);
    const glm::dvec3 baseMoved = gripWorld(QStringLiteral("reshape:v:3"));
    const glm::dvec3 topMoved = gripWorld(QStringLiteral("reshape:tv:3"));
    EXPECT_NEAR(topMoved.x - top.x, travel.x, 0.05 * k);
    EXPECT_NEAR(topMoved.y - top.y, travel.y, 0.05 * k);
    EXPECT_NEAR(topMoved.z, top.z, 1e-6);
    EXPECT_NEAR(baseMoved.x - base.x, travel.x, 0.05 * k) << "the base vertex is the same vertex";
    EXPECT_NEAR(baseMoved.y - base.y, travel.y, 0.05 * k);
}

TEST_F(ReshapeGestures, DoubleClickInsertsAndDeleteRemovesVertices)
{
    document->openTransaction(QStringLiteral("Add Polyline"));
    auto *line = document->createObject<PolylineObject>();
    line->pointsAttribute().set({{-10000, 0, 0}, {0, 6000, 0}, {10000, 0, 0}});
    line->strokeFill().isClosed.set(false);
    line->strokeFill().strokeWidth.set(1.0);
    line->strokeFill().strokeColor.set(qint32(0xff000000));
    document->commitTransaction();
    rebuild();
    camera = setCamera(0.0, -89.99, 60000.0, {0, 0, 0}, true);
    canvas->setSelectedObjects({line});
    grab();
    ASSERT_EQ(line->pointsAttribute().get().size(), 3u);

    // A double-click on the first edge's grip: one vertex more there.
    const glm::dvec3 middle = gripWorld(QStringLiteral("reshape:e:0"));
    const QPoint edge = gripPixel(QStringLiteral("reshape:e:0"));
    QTest::mouseMove(window(), edge);
    QTest::mouseDClick(window(), Qt::LeftButton, Qt::NoModifier, edge);
    ASSERT_EQ(line->pointsAttribute().get().size(), 4u);
    EXPECT_EQ(document->undoText(), QStringLiteral("Insert Vertex"));
    const glm::dvec3 inserted = line->pointsAttribute().get().at(1) + line->locationAttribute().get();
    EXPECT_NEAR(inserted.x, middle.x, unitsPerPixel());
    EXPECT_NEAR(inserted.y, middle.y, unitsPerPixel());

    // Delete with the pointer on a vertex grip removes that vertex.
    const QPoint vertex = gripPixel(QStringLiteral("reshape:v:1"));
    QTest::mouseMove(window(), vertex + QPoint(30, 30));
    QTest::mouseMove(window(), vertex);
    VORN_ASSERT_SOON(viewport->reshapeActiveHandle() == QStringLiteral("reshape:v:1"));
    QTest::keyClick(window(), Qt::Key_Delete);
    EXPECT_EQ(line->pointsAttribute().get().size(), 3u);
    EXPECT_EQ(document->undoText(), QStringLiteral("Remove Vertex"));
    EXPECT_EQ(canvas->selectedObjects(), QList<DocumentObject *>({line})) << "the polyline stays";

    // Over a rectangle corner (which cannot go) Delete deletes the selection.
    RectangleObject *rect = filledRectangle(QRectF(-4000, -14000, 8000, 4000), 0xff808080);
    rebuild();
    canvas->setSelectedObjects({rect});
    grab();
    const QPoint cornerPixel = gripPixel(QStringLiteral("reshape:v:0"));
    QTest::mouseMove(window(), cornerPixel + QPoint(30, 30));
    QTest::mouseMove(window(), cornerPixel);
    VORN_ASSERT_SOON(viewport->reshapeActiveHandle() == QStringLiteral("reshape:v:0"));
    const UniqueId rectId = rect->id();
    QTest::keyClick(window(), Qt::Key_Delete);
    EXPECT_EQ(document->findObject(rectId), nullptr);
}

TEST_F(ReshapeGestures, ASoftGoodsEndFollowsThePointerOrHangsOnATruss)
{
    document->openTransaction(QStringLiteral("Add Soft Goods"));
    auto *goods = document->createObject<SoftGoodsObject>();
    goods->goodsWidthAttribute().set(6000.0);
    goods->createGeometryChildren(document.get());
    goods->reshapeTo(QPointF(-3000, -10000), QPointF(3000, -10000), 5000.0);
    document->commitTransaction();
    // A truss run 20 m long along x at 5 m, 10 m north of the goods.
    trussRun({-10000, 10000, 5000}, 2, 10000.0, 0);
    rebuild();
    camera = setCamera(0.0, -89.99, 80000.0, {0, 0, 0}, true);
    canvas->setSelectedObjects({goods});
    grab();
    ASSERT_TRUE(viewport->reshapeActive());
    const QList<QPointF> start = goods->pipeEnds();
    const double k = unitsPerPixel();

    dragGrip(QStringLiteral("reshape:sg:1"), QPoint(30, 0));
    QList<QPointF> ends = goods->pipeEnds();
    EXPECT_LT(QLineF(ends[0], start[0]).length(), 1.0) << "end 0 stays";
    // The end is where the pointer meets the goods' height (the press
    // pixel is the grip's, rounded).
    EXPECT_NEAR(ends[1].x(), start[1].x() + 30 * k, 0.75 * k);
    EXPECT_NEAR(ends[1].y(), start[1].y(), 0.75 * k);
    EXPECT_NEAR(goods->worldTransform().location.z, 5000.0, 1.0);
    EXPECT_EQ(document->undoText(), QStringLiteral("Resize Soft Goods"));
    document->undo();
    ends = goods->pipeEnds();
    EXPECT_LT(QLineF(ends[1], start[1]).length(), 1.0);

    // Dropped just beside the truss: the end sits on its chord, in plan on
    // the truss's line, and hangs there.
    const QPoint truss = camera.project({3000, 10300, 5000}).toPoint();
    dragGrip(QStringLiteral("reshape:sg:1"), truss - gripPixel(QStringLiteral("reshape:sg:1")));
    ends = goods->pipeEnds();
    EXPECT_NEAR(ends[1].y(), 10000.0, 2000.0) << "on the truss";
    EXPECT_TRUE(goods->hangingConnection(1) != nullptr);
    document->undo();
    EXPECT_EQ(goods->hangingConnection(1), nullptr);
}

TEST_F(ReshapeGestures, AFixtureHangPointMovesOntoAnotherTruss)
{
    const std::vector<RigMemberObject *> first = trussRun({-10000, 0, 5000}, 2, 10000.0, 1);
    const std::vector<RigMemberObject *> second = trussRun({-10000, 9000, 5000}, 2, 10000.0, 0);
    LightingDevice *device = nullptr;
    for (const auto &owned : document->objects()) {
        if (auto *found = qobject_cast<LightingDevice *>(owned.get()); found && !device)
            device = found;
    }
    ASSERT_TRUE(device);
    // The truss the fixture hangs on (it follows its host).
    const auto host = [&] {
        return device->hangingConnection() ? device->attachParentLink().targetId() : UniqueId();
    };
    ASSERT_EQ(host(), first.front()->id());
    rebuild();
    // Looking along -x, from above at a slant: the hang point moves in the
    // upright plane across the two runs.
    camera = setCamera(90.0, -40.0, 60000.0, {0, 4500, 4000}, true);
    canvas->setSelectedObjects({device});
    grab();
    ASSERT_TRUE(viewport->reshapeHandles().size() >= 1);
    const glm::dvec3 point = gripWorld(QStringLiteral("reshape:rc:0"));
    const int before = int(document->undoTexts().size());

    // Onto the near bottom chord of the second run (the chords run either
    // side of its centre line).
    const QPoint onSecond = camera.project({point.x, 9000 - 1450, point.z}).toPoint();
    dragGrip(QStringLiteral("reshape:rc:0"), onSecond - gripPixel(QStringLiteral("reshape:rc:0")));
    ASSERT_EQ(int(document->undoTexts().size()), before + 1);
    EXPECT_EQ(document->undoText(), QStringLiteral("Move Connection Point"));
    EXPECT_EQ(host(), second.front()->id());
    EXPECT_NEAR(device->worldTransform().location.y, 9000.0, 2000.0);
    document->undo();
    EXPECT_EQ(host(), first.front()->id());
}

TEST_F(ReshapeGestures, BadIdsAndRaysChangeNothing)
{
    RectangleObject *rect = filledRectangle(QRectF(-10000, -5000, 20000, 10000), 0xff808080);
    rebuild();
    camera = setCamera(0.0, -89.99, 80000.0, {0, 0, 0}, true);
    canvas->setSelectedObjects({rect});
    const QRectF bounds = rect->boundingRect();
    const int before = int(document->undoTexts().size());
    const double nan = std::nan("");
    const QVector3D o = viewport->toRender({0, 0, 50000});

    for (const char *id : {"reshape", "reshape:v", "grip:v:0", "reshape:v:99", "reshape:e:-1", "reshape:e:4",
                           "reshape:v:0:1", "reshape:sg:0", "reshape:rc:0"}) {
        viewport->reshapePress(QLatin1String(id), o.x(), o.y(), o.z(), 0, -1, 0, 0, 0);
        EXPECT_FALSE(viewport->reshapeGestureArmed()) << id;
    }
    // No length, NaN, and a ray along the ground (the drag plane).
    viewport->reshapePress(QStringLiteral("reshape:v:0"), o.x(), o.y(), o.z(), 0, 0, 0, 0, 0);
    viewport->reshapePress(QStringLiteral("reshape:v:0"), o.x(), o.y(), o.z(), nan, -1, 0, 0, 0);
    viewport->reshapePress(QStringLiteral("reshape:v:0"), o.x(), o.y(), o.z(), 1, 0, 0, 0, 0);
    EXPECT_FALSE(viewport->reshapeGestureArmed());

    // Armed by a good press, then steps that cannot be used.
    viewport->reshapePress(QStringLiteral("reshape:v:0"), o.x(), o.y(), o.z(), 0, -1, 0, 0, 0);
    ASSERT_TRUE(viewport->reshapeGestureArmed());
    viewport->reshapeDrag(o.x(), o.y(), o.z(), 0, 0, 0, 1, 0, 0);
    viewport->reshapeDrag(o.x(), o.y(), o.z(), nan, nan, nan, 1, 0, 0);
    viewport->reshapeDrag(o.x(), o.y(), o.z(), 1, 0, 0, 1, 0, 0);
    viewport->reshapeRelease();
    viewport->reshapeInsert(QStringLiteral("reshape:te:0"), o.x(), o.y(), o.z(), 0, -1, 0);
    viewport->reshapeInsert(QStringLiteral("reshape:e:0"), o.x(), o.y(), o.z(), 0, 0, 0);
    EXPECT_FALSE(viewport->reshapeGestureArmed());
    EXPECT_EQ(rect->boundingRect(), bounds);
    EXPECT_EQ(int(document->undoTexts().size()), before);

    // Without a document nothing is armed.
    viewport->setDocument(nullptr);
    viewport->reshapePress(QStringLiteral("reshape:v:0"), o.x(), o.y(), o.z(), 0, -1, 0, 0, 0);
    EXPECT_FALSE(viewport->reshapeGestureArmed());
    EXPECT_FALSE(viewport->removeHoveredVertex());
}

} // namespace
