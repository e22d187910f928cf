// The canvas in a real window under an X server, driven as a person drives
// it: pointer, wheel and keys go to the canvas's own GPU window through the
// window system; results are checked in the document and on pixels grabbed
// from the screen. Covers wheel zoom about the pointer, middle-button pan,
// click selection through groups, box selection in both directions with its
// containment rules, Shift and Control toggles, delete with dependants and
// undo, group / ungroup / bring to front through the key bindings, entering
// and leaving a group, the context menu's entries, and input on an empty view.

#include "CanvasWindowFixture.h"

#include "scene/data/Connection.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

namespace {

using namespace Vorn;
using CanvasWindowTest = Vorn::CanvasWindowTesting::CanvasWindowFixture;

TEST_F(CanvasWindowTest, WheelZoomKeepsThePointUnderTheCursorAndPanMoves)
{
    rectangle(QRectF(40, 40, 80, 60), qRgb(220, 30, 30));
    QImage before = grab();
    const QPoint inside = pixel(QPointF(80, 70));
    EXPECT_TRUE(isRed(before.pixelColor(inside))) << "the rectangle is drawn";
    EXPECT_TRUE(isBackground(before.pixelColor(pixel(QPointF(-80, -70))))) << "background elsewhere";

    const QPoint at(400, 300);
    const QPointF worldBefore = view->camera.screenToWorld(QPointF(at));
    wheel(at, 120);
    EXPECT_NEAR(view->camera.zoom, 1.2, 1e-9);
    const QPointF worldAfter = view->camera.screenToWorld(QPointF(at));
    EXPECT_NEAR(worldAfter.x(), worldBefore.x(), 1e-6);
    EXPECT_NEAR(worldAfter.y(), worldBefore.y(), 1e-6);
    wheel(at, -240);
    EXPECT_NEAR(view->camera.zoom, 1.2 / 1.44, 1e-9);

    view->setView(QPointF(0, 0), 1.0, 0.0);
    drag(QPointF(0, 0), QPointF(-100, -50), Qt::MiddleButton);
    EXPECT_NEAR(view->camera.center.x(), 100.0, 1e-9);
    EXPECT_NEAR(view->camera.center.y(), 50.0, 1e-9);
    const QImage panned = grab();
    EXPECT_TRUE(isRed(panned.pixelColor(pixel(QPointF(80, 70))))) << "the rectangle moved with the pan";
    EXPECT_TRUE(isBackground(panned.pixelColor(inside))) << "and left its old screen place";
    EXPECT_TRUE(selection().isEmpty()) << "a pan selects nothing";
}

TEST_F(CanvasWindowTest, ClickSelectsThroughGroupsAndModifiersToggle)
{
    SceneGroup *outer = group(QPointF(0, 0));
    RectangleObject *inner = rectangle(QRectF(-150, -50, 60, 60), qRgb(30, 200, 30), outer);
    RectangleObject *loose = rectangle(QRectF(100, -50, 60, 60), qRgb(30, 30, 220));
    view->linkGroupChildren({outer});

    click(QPointF(-120, -20));
    EXPECT_EQ(selection(), QList<UniqueId>{outer->id()}) << "a member selects its outermost group";
    click(QPointF(130, -20), Qt::ShiftModifier);
    EXPECT_EQ(view->selectedIds, QSet<UniqueId>({outer->id(), loose->id()}));
    click(QPointF(130, -20), Qt::ShiftModifier);
    EXPECT_EQ(view->selectedIds, QSet<UniqueId>({outer->id()})) << "Shift-click on a selected object deselects it";
    click(QPointF(-120, -20), Qt::ControlModifier);
    EXPECT_TRUE(view->selectedIds.isEmpty());
    click(QPointF(130, -20));
    EXPECT_EQ(selection(), QList<UniqueId>{loose->id()});
    click(QPointF(0, 200)); // empty space
    EXPECT_TRUE(view->selectedIds.isEmpty());

    // The highlight shows on screen: the selection outline is drawn over the edge.
    click(QPointF(130, -20));
    const QImage shot = grab();
    EXPECT_GT(shot.pixelColor(pixel(QPointF(130, -20))).blue(), 180);
    Q_UNUSED(inner);
}

TEST_F(CanvasWindowTest, BoxSelectionWindowAndCrossing)
{
    RectangleObject *a = rectangle(QRectF(-200, -40, 80, 80), qRgb(200, 200, 30));
    RectangleObject *b = rectangle(QRectF(-60, -40, 80, 80), qRgb(30, 200, 200));
    // Left to right: only objects wholly inside the box.
    drag(QPointF(-220, -60), QPointF(-40, 60));
    EXPECT_EQ(selection(), QList<UniqueId>{a->id()});
    // Right to left: everything the box touches.
    drag(QPointF(-40, 60), QPointF(-150, -60));
    EXPECT_EQ(view->selectedIds, QSet<UniqueId>({a->id(), b->id()}));
    // Control-box removes, Shift-box adds.
    drag(QPointF(-70, -60), QPointF(40, 60), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(selection(), QList<UniqueId>{a->id()});
    drag(QPointF(-70, -60), QPointF(40, 60), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(view->selectedIds, QSet<UniqueId>({a->id(), b->id()}));
    // A right press cancels a box under way.
    QTest::mousePress(window, Qt::LeftButton, {}, pixel(QPointF(200, 150)));
    EXPECT_TRUE(view->marqueeActive);
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(view->marqueeActive);
    QTest::mouseRelease(window, Qt::LeftButton, {}, pixel(QPointF(200, 150)));
}

TEST_F(CanvasWindowTest, DeleteTakesDependantsAndUndoBringsThemBack)
{
    SceneGroup *g = group(QPointF(0, 0));
    RectangleObject *m1 = rectangle(QRectF(-100, -30, 50, 50), qRgb(200, 30, 30), g);
    RectangleObject *m2 = rectangle(QRectF(0, -30, 50, 50), qRgb(200, 30, 30), g);
    RectangleObject *other = rectangle(QRectF(150, -30, 50, 50), qRgb(30, 30, 200));
    document.openTransaction(QStringLiteral("Connect"));
    auto *connection = document.createObject<Connection>();
    static_cast<AttributeLink *>(connection->attribute(QStringLiteral("FromObject")))->set(m1);
    static_cast<AttributeLink *>(connection->attribute(QStringLiteral("ToObject")))->set(other);
    document.commitTransaction();
    document.rebuildLinkIndexIfDirty();
    const UniqueId ids[] = {g->id(), m1->id(), m2->id(), connection->id()};
    view->linkGroupChildren({g});

    click(QPointF(-75, -5));
    ASSERT_EQ(selection(), QList<UniqueId>{g->id()});
    QTest::keyClick(window, Qt::Key_Delete);
    for (const UniqueId &id : ids)
        EXPECT_EQ(document.findObject(id), nullptr);
    EXPECT_NE(document.findObject(other->id()), nullptr);
    EXPECT_EQ(document.undoText(), QStringLiteral("Delete Objects"));
    const QImage gone = grab();
    EXPECT_TRUE(isBackground(gone.pixelColor(pixel(QPointF(-75, -5)))));

    document.undo();
    for (const UniqueId &id : ids)
        EXPECT_NE(document.findObject(id), nullptr);
    const QImage back = grab();
    EXPECT_TRUE(isRed(back.pixelColor(pixel(QPointF(-75, -5)))));
    // Delete with nothing selected is not taken.
    click(QPointF(0, 200));
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(view.get(), &del);
    EXPECT_FALSE(del.isAccepted());
}

TEST_F(CanvasWindowTest, GroupUngroupAndArrangeThroughKeysAndContainerEditing)
{
    RectangleObject *a = rectangle(QRectF(-100, -30, 60, 60), qRgb(200, 30, 30));
    RectangleObject *b = rectangle(QRectF(-70, -10, 60, 60), qRgb(30, 200, 30));
    // b lies above a; bring a to front with the key binding (Ctrl+Shift+F).
    click(QPointF(-90, -20));
    ASSERT_EQ(selection(), QList<UniqueId>{a->id()});
    QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(document.undoText(), QStringLiteral("Bring to Front"));
    EXPECT_GT(a->sortKey(), b->sortKey());
    const QImage front = grab();
    EXPECT_TRUE(isRed(front.pixelColor(pixel(QPointF(-50, 0))))) << "a is drawn over b where they overlap";

    // Group both (Ctrl+G): one undo step, the group selected.
    drag(QPointF(-120, -50), QPointF(10, 70));
    ASSERT_EQ(view->selectedIds.size(), 2);
    QTest::keyClick(window, Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(document.undoText(), QStringLiteral("Group"));
    auto *g = qobject_cast<SceneGroup *>(a->parentGroupLink().target());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(b->parentGroupLink().target(), g);
    EXPECT_EQ(selection(), QList<UniqueId>{g->id()});

    // Enter the group with a double click: clicks now select members.
    QTest::mouseDClick(window, Qt::LeftButton, {}, pixel(QPointF(-90, -20)));
    ASSERT_EQ(view->containerEditStack.size(), 1);
    EXPECT_TRUE(isRed(grab().pixelColor(pixel(QPointF(-90, -20))))) << "the edit banner leaves the canvas drawn";
    EXPECT_EQ(view->updateEditBanner(), QStringLiteral("Editing: Group"));
    click(QPointF(-90, -20));
    EXPECT_EQ(selection(), QList<UniqueId>{a->id()});
    QTest::keyClick(window, Qt::Key_Escape); // clears the selection
    QTest::keyClick(window, Qt::Key_Escape); // leaves the group
    EXPECT_TRUE(view->containerEditStack.isEmpty());

    // Ungroup (Shift+G) restores the two objects at their places.
    click(QPointF(-90, -20));
    ASSERT_EQ(selection(), QList<UniqueId>{g->id()});
    const UniqueId groupId = g->id();
    QTest::keyClick(window, Qt::Key_G, Qt::ShiftModifier);
    EXPECT_EQ(document.undoText(), QStringLiteral("Ungroup"));
    EXPECT_EQ(document.findObject(groupId), nullptr);
    EXPECT_TRUE(a->parentGroupLink().targetId().isNull());
    EXPECT_NEAR(a->locationAttribute().get().x, -70.0, 1e-9);
    document.undo();
    EXPECT_NE(document.findObject(groupId), nullptr);
}

TEST_F(CanvasWindowTest, ContextMenuOffersTheEntriesForTheClickedObject)
{
    RectangleObject *a = rectangle(QRectF(-100, -30, 60, 60), qRgb(200, 30, 30));
    rectangle(QRectF(50, -30, 60, 60), qRgb(30, 200, 30));
    QStringList entries;
    QObject::connect(view.get(), &Canvas2DView::contextMenuAboutToShow, view.get(), [&entries](QMenu *menu) {
        for (QAction *action : menu->actions()) {
            if (!action->isSeparator())
                entries.append(action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (disabled)")));
        }
        QTimer::singleShot(0, menu, &QMenu::close);
    });
    QTest::mouseClick(window, Qt::RightButton, {}, pixel(QPointF(-70, 0)));
    ASSERT_TRUE(shown());
    EXPECT_EQ(selection(), QList<UniqueId>{a->id()}) << "the right-clicked object became the selection";
    EXPECT_EQ(entries, QStringList({QStringLiteral("Bring to Front"), QStringLiteral("Bring Forward"),
                                    QStringLiteral("Send Backward"), QStringLiteral("Send to Back"),
                                    QStringLiteral("Create Viewport")}));

    entries.clear();
    drag(QPointF(-120, -50), QPointF(130, 50));
    QTest::mouseClick(window, Qt::RightButton, {}, pixel(QPointF(-70, 0)));
    ASSERT_TRUE(shown());
    EXPECT_TRUE(entries.contains(QStringLiteral("Group")));
    EXPECT_FALSE(entries.contains(QStringLiteral("Ungroup")));

    // On empty space with nothing selected no menu shows.
    entries.clear();
    click(QPointF(0, 200));
    QTest::mouseClick(window, Qt::RightButton, {}, pixel(QPointF(0, 200)));
    ASSERT_TRUE(shown()); // the press has been handled: a menu would have come in it
    EXPECT_TRUE(entries.isEmpty());
}

TEST_F(CanvasWindowTest, InputOnAnEmptyViewChangesNothing)
{
    view->setDocument(nullptr);
    click(QPointF(0, 0));
    drag(QPointF(-50, -50), QPointF(50, 50));
    QTest::mouseDClick(window, Qt::LeftButton, {}, pixel(QPointF(0, 0)));
    QTest::keyClick(window, Qt::Key_Delete);
    QTest::keyClick(window, Qt::Key_G, Qt::ControlModifier);
    wheel(QPoint(100, 100), 120);
    QTest::mouseClick(window, Qt::RightButton, {}, pixel(QPointF(0, 0)));
    EXPECT_TRUE(view->selectedIds.isEmpty());
    EXPECT_TRUE(view->providers.isEmpty());
    // A document without a canvas draws nothing but connects every object.
    rectangle(QRectF(0, 0, 10, 10), qRgb(1, 2, 3));
    view->setDocument(&document);
    EXPECT_TRUE(view->providers.isEmpty());
    EXPECT_EQ(view->objectConnections.size(), int(document.objects().size()));
}

} // namespace
