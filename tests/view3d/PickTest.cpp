// Pick resolution: a pointer ray resolves to the one object it is about: a
// filled face, a stroke lying on it (strokes win at equal depth), the top,
// bottom and side walls of an extruded shape, a solid (also from inside its
// box), an imported model named by the scene's pick, nothing where nothing
// is; while a group is edited only its members answer. A click on the real
// window selects the object under the pointer. The plane frame carries plan
// points of lifted, turned, tilted and scaled objects into 3D.

#include "Viewport3DTestSupport.h"

#include "scene/data/LineObject.h"
#include "scene/data/SceneGroup.h"
#include "view3d/interaction/ObjectPlaneFrame.h"
#include "view3d/interaction/PickGeometry.h"

namespace {

using namespace Vorn;
using namespace Vorn::View3DTesting;

class Pick : public Viewport3DFixture
{
protected:
    // resolve: the leaf a world ray is about (no scene pick).
    DocumentObject *resolve(const glm::dvec3 &origin, const glm::dvec3 &direction, double wpp = 20.0)
    {
        return viewport->resolvePickedLeaf(false, QVector3D(), origin, glm::normalize(direction), wpp, QString());
    }
    DocumentObject *down(double x, double y) { return resolve({x, y, 1e6}, {0, 0, -1}); }

    LineObject *line(const QPointF &a, const QPointF &b)
    {
        document->openTransaction(QStringLiteral("Add Line"));
        auto *o = document->createObject<LineObject>();
        o->startPointAttribute().set(a.x(), a.y(), 0.0);
        o->endPointAttribute().set(b.x(), b.y(), 0.0);
        o->strokeFill().strokeWidth.set(1.0);
        o->strokeFill().strokeColor.set(qint32(0xff000000));
        document->commitTransaction();
        return o;
    }
};

TEST_F(Pick, RaysResolveToTheNearestObject)
{
    RectangleObject *face = filledRectangle(QRectF(0, 0, 10000, 10000), 0xffd02020);
    LineObject *stroke = line(QPointF(0, 5000), QPointF(10000, 5000));
    RectangleObject *block = filledRectangle(QRectF(20000, 0, 10000, 10000), 0xff2020d0);
    document->openTransaction(QStringLiteral("Extrude"));
    block->extrudeHeightAttribute().set(5000.0);
    document->commitTransaction();
    SceneObject3D *solid = boxSolid({-20000, 5000, 3000}, {6000, 6000, 6000}, 0xff20c020);
    rebuild();

    EXPECT_EQ(down(2000, 2000), face);
    EXPECT_EQ(down(3000, 5000), stroke) << "a stroke on a face at the same height wins";
    EXPECT_EQ(down(25000, 5000), block) << "top";
    EXPECT_EQ(resolve({25000, 5000, -1e6}, {0, 0, 1}), block) << "bottom";
    EXPECT_EQ(resolve({15000, 5000, 2500}, {1, 0, 0}), block) << "wall";
    EXPECT_EQ(resolve({15000, 5000, 7000}, {1, 0, 0}), nullptr) << "above the walls";
    EXPECT_EQ(down(-20000, 5000), solid);
    EXPECT_EQ(resolve({-20000, 5000, 3000}, {1, 0, 0}), solid) << "from inside its box";
    EXPECT_EQ(resolve({-20000, 5000, 3000}, {0, 0, 0.5}), solid) << "any unit direction";
    EXPECT_EQ(down(-50000, -50000), nullptr);
    EXPECT_TRUE(viewport->refusedPickId.isNull());
    // An oblique ray over the solid's corner towards the face hits the face.
    EXPECT_EQ(resolve({-30000, 2000, 20000}, glm::dvec3(32000, 0, -20000)), face);

    // The scene's pick names an imported model's object.
    EXPECT_EQ(viewport->resolvePickedLeaf(true, viewport->toRender({0, 0, 0}), {-50000, -50000, 1e6}, {0, 0, -1}, 20.0,
                                          block->id().toString()),
              block);

    // While a group is edited, only its members answer.
    document->openTransaction(QStringLiteral("Group"));
    auto *group = document->createObject<SceneGroup>();
    group->appendChild(stroke);
    document->commitTransaction();
    canvas->enterGroupEdit(group);
    EXPECT_EQ(down(3000, 5000), stroke);
    EXPECT_EQ(down(2000, 2000), nullptr) << "the face lies outside the edited group";
    canvas->exitAllContainerEdits();
}

TEST_F(Pick, AClickSelectsTheObjectUnderThePointer)
{
    RectangleObject *face = filledRectangle(QRectF(-10000, -10000, 20000, 20000), 0xffd02020);
    SceneObject3D *solid = boxSolid({25000, 0, 2000}, {8000, 8000, 4000}, 0xff20c020);
    rebuild();
    const CameraProjection camera = setCamera(0.0, -90.0, 120000.0, {0, 0, 0}, true);
    VORN_ASSERT_SOON(!grab().isNull());
    QWindow *window = viewport->quickViewWindow();
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, camera.project({25000, 0, 4000}).toPoint());
    VORN_ASSERT_SOON(canvas->selectedObjects() == QList<DocumentObject *>({solid}));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, camera.project({-5000, 5000, 0}).toPoint());
    VORN_ASSERT_SOON(canvas->selectedObjects() == QList<DocumentObject *>({face}));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, camera.project({0, 45000, 0}).toPoint());
    VORN_EXPECT_SOON(canvas->selectedObjects().isEmpty());
}

TEST(ObjectPlaneFrame, LiftsPlanPointsThroughTheObjectsTransform)
{
    ASSERT_TRUE(view3DApp());
    Document document;
    document.openTransaction(QStringLiteral("Add"));
    auto *o = document.createObject<RectangleObject>();
    document.commitTransaction();
    const auto frameOf = [&](glm::dvec3 location, glm::dvec3 rotation, glm::dvec3 scale) {
        document.openTransaction(QStringLiteral("Place"));
        o->locationAttribute().set(location);
        o->rotationAttribute().set(rotation);
        o->scaleAttribute().set(scale);
        document.commitTransaction();
        return objectPlaneFrame(o);
    };
    const auto near = [](const glm::dvec3 &a, const glm::dvec3 &b) { return glm::length(a - b) < 1e-9; };

    ObjectPlaneFrame f = frameOf({5, 6, 7}, {0, 0, 0}, {1, 1, 1});
    EXPECT_TRUE(near(liftPlanPoint(f, QPointF(30, 40), 2.0), {30, 40, 9}));
    EXPECT_TRUE(near(f.normal, {0, 0, 1}));

    f = frameOf({10, 0, 0}, {0, 0, std::numbers::pi / 2}, {2, 1, 1});
    const QPointF local = f.planInverse.map(QPointF(10, 2));
    EXPECT_NEAR(local.x(), 1.0, 1e-12);
    EXPECT_NEAR(local.y(), 0.0, 1e-12);
    EXPECT_TRUE(near(liftPlanPoint(f, QPointF(10, 2), 0.0), {10, 2, 0}));

    f = frameOf({0, 0, 0}, {std::numbers::pi / 2, 0, 0}, {1, 1, 1});
    EXPECT_TRUE(near(f.normal, {0, -1, 0}));
    EXPECT_TRUE(near(liftPlanPoint(f, QPointF(3, 0), 5.0), {3, -5, 0}));

    EXPECT_TRUE(near(frameOf({}, {0.3, 0.2, 0.1}, {1, 1, 0}).normal, {0, 0, 1}));
    EXPECT_TRUE(near(frameOf({}, {0, 0, 0}, {1, 1, -1}).normal, {0, 0, -1}));
    f = frameOf({}, {0, 0, 0}, {0, 1, 1});
    EXPECT_FALSE(f.planInvertible);
    EXPECT_TRUE(f.planInverse.isIdentity());
}

TEST(PickGeometry, SegmentsAndBoxes)
{
    const RaySegmentDistance across = raySegmentDistance({0, 0, 0}, {1, 0, 0}, {5, -1, 2}, {5, 1, 2});
    EXPECT_NEAR(across.distance, 2.0, 1e-12);
    EXPECT_NEAR(across.rayDistance, 5.0, 1e-12);
    // Parallel to the ray: the segment's start stands for it.
    const RaySegmentDistance behind = raySegmentDistance({0, 0, 0}, {1, 0, 0}, {-4, 3, 0}, {-2, 3, 0});
    EXPECT_NEAR(behind.rayDistance, -4.0, 1e-12);
    EXPECT_NEAR(behind.distance, 3.0, 1e-12);
    double entry = -1.0;
    EXPECT_TRUE(rayBoxEntry({0, 0, 10}, {0, 0, -1}, QRectF(-1, -1, 2, 2), 4, 2, &entry));
    EXPECT_DOUBLE_EQ(entry, 6.0) << "heights in either order";
    EXPECT_TRUE(rayBoxEntry({0, 0, 3}, {1, 0, 0}, QRectF(-1, -1, 2, 2), 2, 4, &entry));
    EXPECT_DOUBLE_EQ(entry, 0.0) << "from inside";
    EXPECT_FALSE(rayBoxEntry({5, 0, 3}, {0, 0, 1}, QRectF(-1, -1, 2, 2), 2, 4, &entry)) << "parallel, outside";
}

} // namespace
