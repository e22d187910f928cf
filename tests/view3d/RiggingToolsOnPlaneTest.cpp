// The rigging placement tools used in the real 3D window: each tool places
// its object once on the plain ground and once on the raised top of a block,
// with the same clicks moved over by the same distance. The object on the top
// lands where it was clicked, lifted by exactly the top's height above its
// twin on the ground, in one undo step of its own that one undo takes away.
// A Ctrl+wheel turn over the view turns the placement and not the camera.

#include "Viewport3DTestSupport.h"

#include "scene/data/HoistObject.h"
#include "scene/data/SoftGoodsObject.h"
#include "scene/data/SpeakerObject.h"
#include "scene/data/StageObject.h"
#include "tools/rigging/HoistTool.h"
#include "tools/rigging/SoftGoodsTool.h"
#include "tools/rigging/SpeakerTool.h"
#include "tools/rigging/StageDeckTool.h"
#include "tools/rigging/TrussTool.h"

#include <functional>

namespace {

using namespace Vorn;
using namespace Vorn::View3DTesting;

constexpr double riggingOnPlaneTopHeight = 3000.0;

class RiggingToolsOnPlane : public Viewport3DFixture
{
protected:
    void SetUp() override
    {
        Viewport3DFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        block = filledRectangle(QRectF(8000, -12000, 24000, 24000), 0xff808080);
        document->openTransaction(QStringLiteral("Extrude"));
        block->extrudeHeightAttribute().set(riggingOnPlaneTopHeight);
        document->commitTransaction();
        rebuild();
        camera = setCamera(0.0, -89.99, 60000.0, {0, 0, 0}, true);
        grab();
    }
    void TearDown() override
    {
        Viewport3DFixture::TearDown();
        tool.reset();
    }
    QWindow *window() const { return viewport->quickViewWindow(); }
    // Scene units per pixel of the top-down view: the slack of a click.
    double k() const { return 0.828 * camera.dist / camera.height; }
    QPoint pixel(const QPointF &plan, double z) const { return camera.project({plan.x(), plan.y(), z}).toPoint(); }
    void clickAt(const QPoint &p)
    {
        QTest::mouseMove(window(), p + QPoint(2, 2));
        QTest::mouseMove(window(), p);
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, p);
    }
    QList<SceneObject *> placedOf(const QMetaObject &type) const
    {
        QList<SceneObject *> out;
        for (const auto &owned : document->objects()) {
            auto *o = qobject_cast<SceneObject *>(owned.get());
            if (o && o->metaObject()->inherits(&type))
                out.append(o);
        }
        return out;
    }

    RectangleObject *block = nullptr;
    CameraProjection camera;
    std::unique_ptr<Tool> tool;
};

struct RiggingOnPlaneCase
{
    const char *name;
    std::function<Tool *()> make;
    const QMetaObject *type;
    QList<QPointF> clicks; // plan offsets from where the placement is made
    QString undoText;
};

TEST_F(RiggingToolsOnPlane, EachToolPlacesOnTheTopItWasUsedOn)
{
    SpeakerProfile cabinet;
    cabinet.name = QStringLiteral("K2");
    cabinet.width = 4000;
    cabinet.depth = 3000;
    const QList<RiggingOnPlaneCase> cases = {
        {"truss",
         [] {
             auto *t = new TrussTool();
             t->setInsertionMode(1);
             return t;
         },
         &RigMemberObject::staticMetaObject, {QPointF(-6000, 2000), QPointF(6000, 2000)},
         QStringLiteral("Place Straight Truss")},
        {"hoist", [] { return new HoistTool(); }, &HoistObject::staticMetaObject, {QPointF(0, -6000)},
         QStringLiteral("Place Hoist")},
        {"speaker",
         [cabinet] {
             auto *t = new SpeakerTool();
             t->setProfile(cabinet);
             return t;
         },
         &SpeakerObject::staticMetaObject, {QPointF(-5000, 7000)}, QStringLiteral("Place Speaker")},
        {"soft goods", [] { return new SoftGoodsTool(); }, &SoftGoodsObject::staticMetaObject,
         {QPointF(-6000, -2000), QPointF(6000, -2000)}, QStringLiteral("Place Soft Goods")},
        {"stage deck",
         [] {
             auto *t = new StageDeckTool();
             t->setNumericOption(QStringLiteral("width"), 4000);
             return t;
         },
         &StageObject::staticMetaObject, {QPointF(5000, 7000)}, QStringLiteral("Place Stage Deck")},
    };
    const QPointF ground(-20000, 0), top(20000, 0);
    for (const RiggingOnPlaneCase &c : cases) {
        SCOPED_TRACE(c.name);
        viewport->setActiveTool(nullptr);
        tool.reset(c.make());
        viewport->setActiveTool(tool.get());
        glm::dvec3 placed[2];
        for (int where = 0; where < 2; ++where) {
            const QPointF base = where == 0 ? ground : top;
            const double z = where == 0 ? 0.0 : riggingOnPlaneTopHeight;
            const QList<SceneObject *> before = placedOf(*c.type);
            const qsizetype steps = document->undoTexts().size();
            for (const QPointF &offset : c.clicks)
                clickAt(pixel(base + offset, z));
            QList<SceneObject *> after = placedOf(*c.type);
            for (SceneObject *o : before)
                after.removeOne(o);
            ASSERT_EQ(after.size(), 1) << (where == 0 ? "on the ground" : "on the top");
            EXPECT_EQ(document->undoTexts().size(), steps + 1) << "one step per placement";
            EXPECT_EQ(document->undoTexts().back(), c.undoText);
            placed[where] = after[0]->worldTransform().location;
            if (where == 1) {
                document->undo();
                EXPECT_EQ(placedOf(*c.type).size(), before.size()) << "one undo takes it away";
                document->redo();
                EXPECT_EQ(placedOf(*c.type).size(), before.size() + 1);
            }
        }
        const glm::dvec3 shift = placed[1] - placed[0];
        EXPECT_NEAR(shift.x, top.x() - ground.x(), 2.0 * k()) << "where it was clicked";
        EXPECT_NEAR(shift.y, 0.0, 2.0 * k());
        EXPECT_NEAR(shift.z, riggingOnPlaneTopHeight, 1e-6) << "lifted onto the top";
    }
}

TEST_F(RiggingToolsOnPlane, ControlWheelTurnsTheHoistNotTheCamera)
{
    tool.reset(new HoistTool());
    viewport->setActiveTool(tool.get());
    auto *hoist = static_cast<HoistTool *>(tool.get());
    const QPoint at = pixel(QPointF(20000, 0), riggingOnPlaneTopHeight);
    QTest::mouseMove(window(), at + QPoint(2, 2));
    QTest::mouseMove(window(), at);
    const double distBefore = viewport->sceneRoot()->property("dist").toDouble();
    QWheelEvent wheel(QPointF(at), window()->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(window(), &wheel);
    ASSERT_TRUE(QTest::qWaitFor([&] { return hoist->placementRotation() != 0.0; }, 5000));
    EXPECT_NEAR(hoist->placementRotation(), M_PI / 12.0, 1e-12);
    EXPECT_EQ(viewport->sceneRoot()->property("dist").toDouble(), distBefore) << "the camera did not zoom";
    clickAt(at);
    const QList<SceneObject *> hoists = placedOf(HoistObject::staticMetaObject);
    ASSERT_EQ(hoists.size(), 1);
    EXPECT_NEAR(hoists[0]->rotationAttribute().get().z, M_PI / 12.0, 1e-12) << "placed turned";
}

} // namespace
