// Box selection in the real 3D window, seen at a slant: a drag left to right
// takes what lies wholly inside the band (a block's top included), right to
// left what the band touches; what lies behind the camera is never taken;
// members of a group give the group once; with Shift what was selected
// stays; Control takes the band's objects away.

#include "Viewport3DTestSupport.h"

#include "scene/data/SceneGroup.h"

#include <QSet>

namespace {

using namespace Vorn;
using namespace Vorn::View3DTesting;

class Marquee : public Viewport3DFixture
{
protected:
    void SetUp() override
    {
        Viewport3DFixture::SetUp();
        if (IsSkipped())
            return;
        // A tall block in the middle, a flat tile to its left.
        block = filledRectangle(QRectF(-5000, -5000, 10000, 10000), 0xffd02020);
        document->openTransaction(QStringLiteral("Extrude"));
        block->extrudeHeightAttribute().set(30000.0);
        document->commitTransaction();
        tile = filledRectangle(QRectF(-40000, -5000, 10000, 10000), 0xff2020d0);
        rebuild();
        camera = setCamera(0.0, -25.0, 150000.0, {0, 0, 10000}, false);
        VORN_ASSERT_SOON(!grab().isNull());
    }
    // band: a marquee drag between two pixels.
    void band(const QPointF &from, const QPointF &to, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWindow *window = viewport->quickViewWindow();
        const QPoint a = from.toPoint(), b = to.toPoint();
        QTest::mousePress(window, Qt::LeftButton, mods, a);
        for (int i = 1; i <= 8; ++i)
            QTest::mouseMove(window, a + (b - a) * i / 8);
        QTest::mouseRelease(window, Qt::LeftButton, mods, b);
    }
    bool selectionIs(const QList<DocumentObject *> &objects)
    {
        const auto asSet = [](const QList<DocumentObject *> &list) { return QSet<DocumentObject *>(list.begin(), list.end()); };
        return QTest::qWaitFor([&] { return asSet(canvas->selectedObjects()) == asSet(objects); }, 3000);
    }
    QRectF screenBox(const glm::dvec3 &lo, const glm::dvec3 &hi) const { return camera.projectBox(lo, hi); }

    RectangleObject *block = nullptr;
    RectangleObject *tile = nullptr;
    CameraProjection camera;
};

TEST_F(Marquee, WindowNeedsTheWholeBlockCrossingATouch)
{
    const QRectF base = screenBox({-5000, -5000, 0}, {5000, 5000, 0});
    const QRectF whole = screenBox({-5000, -5000, 0}, {5000, 5000, 30000});
    ASSERT_LT(whole.top() + 20, base.top()) << "the block's top shows above its base";

    // Around the base only: the top sticks out of the band.
    band(base.topLeft() - QPointF(8, 8), base.bottomRight() + QPointF(8, 8));
    EXPECT_TRUE(selectionIs({}));
    band(whole.topLeft() - QPointF(8, 8), whole.bottomRight() + QPointF(8, 8));
    EXPECT_TRUE(selectionIs({block}));
    // Right to left over the base's lower half: touched is enough.
    band(base.bottomRight() + QPointF(8, 8), base.center());
    EXPECT_TRUE(selectionIs({block}));
    band(QPointF(5, 5), QPointF(40, 40));
    EXPECT_TRUE(selectionIs({})) << "a plain band over nothing clears";
}

TEST_F(Marquee, NothingBehindTheCameraGroupsOnceShiftKeepsControlRemoves)
{
    // A tile behind the camera (which stands at y of about +136 m, looking along -y).
    RectangleObject *behind = filledRectangle(QRectF(-5000, 190000, 10000, 10000), 0xff20d020);
    document->openTransaction(QStringLiteral("Group"));
    auto *group = document->createObject<SceneGroup>();
    group->appendChild(tile);
    RectangleObject *mate = filledRectangle(QRectF(-60000, -5000, 10000, 10000), 0xff20d020);
    group->appendChild(mate);
    document->commitTransaction();
    rebuild();

    const QSizeF size = viewport->quickViewWindow()->size();
    band(QPointF(2, 2), QPointF(size.width() - 3, size.height() - 3));
    EXPECT_TRUE(selectionIs({block, group})) << "the group once; nothing from behind the camera";
    EXPECT_FALSE(canvas->selectedObjects().contains(behind));

    canvas->setSelectedObjects({block});
    const QRectF tiles = screenBox({-65000, -5000, 0}, {-30000, 5000, 0});
    band(tiles.topLeft() - QPointF(8, 8), tiles.bottomRight() + QPointF(8, 8), Qt::ShiftModifier);
    EXPECT_TRUE(selectionIs({block, group})) << "Shift adds and keeps";
    band(tiles.topLeft() - QPointF(8, 8), tiles.bottomRight() + QPointF(8, 8), Qt::ShiftModifier);
    EXPECT_TRUE(selectionIs({block, group})) << "Shift never toggles off";
    band(tiles.topLeft() - QPointF(8, 8), tiles.bottomRight() + QPointF(8, 8), Qt::ControlModifier);
    EXPECT_TRUE(selectionIs({block})) << "Control takes the band's objects away";
}

} // namespace
