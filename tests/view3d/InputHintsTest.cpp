// The 3D view's input actions: one table decides the hint strip of each
// state (hovering, with a selection, flying, inside a group, with a tool that
// applies), the scene's navigation (orbit, pan, fly) and the selection
// modifiers, so what the strip promises is what the mouse does. A middle drag
// in the real window orbits, Shift with it pans.

#include "Viewport3DTestSupport.h"

#include "scene/data/SceneGroup.h"
#include "tools/Boolean3DTool.h"
#include "ui/kit/InputHintHub.h"

namespace {

using namespace Vorn;
using namespace Vorn::View3DTesting;

class InputHints3D : public Viewport3DFixture
{
protected:
    QStringList labels()
    {
        viewport->publishInputHints();
        QStringList out;
        for (const InputHint &hint : InputHintHub::instance()->currentHints())
            out.append(hint.label);
        return out;
    }
};

TEST_F(InputHints3D, TheStripFollowsTheState)
{
    const QStringList hover{"Select", "Box select", "Add to selection", "Remove from selection",
                            "Orbit",  "Pan",        "Zoom",             "Hold + WASD to fly"};
    EXPECT_EQ(labels(), hover);

    RectangleObject *face = filledRectangle(QRectF(0, 0, 1000, 1000), 0xff808080);
    rebuild();
    canvas->setSelectedObjects({face});
    // A single selected shape also offers its grips.
    QStringList selected = hover;
    selected.prepend(QStringLiteral("Move vertex"));
    selected.insert(5, QStringLiteral("Delete"));
    selected.append(QStringLiteral("Context menu"));
    EXPECT_EQ(labels(), selected);

    document->openTransaction(QStringLiteral("Group"));
    auto *group = document->createObject<SceneGroup>();
    group->appendChild(face);
    document->commitTransaction();
    canvas->setSelectedObjects({});
    canvas->enterGroupEdit(group);
    EXPECT_TRUE(labels().contains(QStringLiteral("Exit group")));
    canvas->exitAllContainerEdits();

    Boolean3DTool boolean;
    viewport->setActiveTool(&boolean);
    EXPECT_TRUE(labels().contains(QStringLiteral("Apply")));
    viewport->setActiveTool(nullptr);

    viewport->setFlyActive(true, 10000.0);
    EXPECT_EQ(labels(), QStringList({"Move", "Up/Down", "Faster", "Look", "Speed", "Release to stop"}));
    viewport->setFlyActive(false, 10000.0);

    // A hidden view publishes nothing.
    InputHintHub::instance()->publish(this->canvas.get(), {});
    viewport->hide();
    viewport->publishInputHints();
    EXPECT_TRUE(InputHintHub::instance()->currentHints().isEmpty());
}

TEST_F(InputHints3D, NavigationAndSelectionModifiersComeFromTheTable)
{
    const struct
    {
        int button;
        int mods;
        bool orbit, pan, fly;
    } presses[] = {
        {Qt::MiddleButton, 0, true, false, false},
        {Qt::MiddleButton, Qt::ShiftModifier, false, true, false},
        {Qt::MiddleButton, Qt::ShiftModifier | Qt::ControlModifier, false, true, false},
        {Qt::MiddleButton, Qt::ControlModifier, false, false, false},
        {Qt::RightButton, Qt::AltModifier, false, false, true},
        {Qt::LeftButton, Qt::ShiftModifier, false, false, false},
    };
    for (const auto &p : presses) {
        EXPECT_EQ(viewport->navMatchesOrbit(p.button, p.mods), p.orbit) << p.button << " " << p.mods;
        EXPECT_EQ(viewport->navMatchesPan(p.button, p.mods), p.pan) << p.button << " " << p.mods;
        EXPECT_EQ(viewport->navMatchesFly(p.button, p.mods), p.fly) << p.button << " " << p.mods;
    }
    EXPECT_TRUE(viewport->selectHasModifier(Qt::ShiftModifier | Qt::AltModifier));
    EXPECT_TRUE(viewport->selectHasModifier(Qt::ControlModifier));
    EXPECT_FALSE(viewport->selectHasModifier(Qt::AltModifier));
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::ShiftModifier);
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    EXPECT_TRUE(viewport->isCancelKey(&escape));
    EXPECT_TRUE(viewport->isFlyMoveKey(&space));
    EXPECT_FALSE(viewport->isFlyMoveKey(&escape));
}

TEST_F(InputHints3D, MiddleDragOrbitsAndShiftMiddleDragPans)
{
    boxSolid({0, 0, 2000}, {4000, 4000, 4000}, 0xff20c020);
    rebuild();
    setCamera(30.0, -30.0, 60000.0, {0, 0, 0}, false);
    QWindow *window = viewport->quickViewWindow();
    const auto drag = [&](Qt::KeyboardModifiers mods) {
        const QPoint from(320, 240), to(420, 240);
        QTest::mousePress(window, Qt::MiddleButton, mods, from);
        for (int i = 1; i <= 10; ++i) {
            const QPointF at = from + (to - from) * i / 10;
            QMouseEvent move(QEvent::MouseMove, at, window->mapToGlobal(at), Qt::NoButton, Qt::MiddleButton, mods,
                             QPointingDevice::primaryPointingDevice());
            QCoreApplication::sendEvent(window, &move);
        }
        QTest::mouseRelease(window, Qt::MiddleButton, mods, to);
    };
    // The scene's middle-button area, which holds a released drag for a
    // short grace (a press within it goes on with the same drag).
    QQuickItem *area = nullptr;
    for (QQuickItem *item : viewport->sceneRoot()->findChildren<QQuickItem *>()) {
        if (item->property("midReleaseGraceMs").isValid())
            area = item;
    }
    ASSERT_TRUE(area);
    CameraProjection before = liveCamera();
    drag(Qt::NoModifier);
    VORN_EXPECT_SOON(std::abs(liveCamera().yaw - before.yaw) > 1.0) << "orbit turns the camera";
    VORN_ASSERT_SOON(!area->property("midReleasePending").toBool() && area->property("dragMode").toString().isEmpty());
    before = liveCamera();
    drag(Qt::ShiftModifier);
    VORN_EXPECT_SOON(glm::length(liveCamera().target - before.target) > 100.0) << "pan moves the target";
    EXPECT_NEAR(liveCamera().yaw, before.yaw, 1e-6) << "pan does not turn";
}

} // namespace
