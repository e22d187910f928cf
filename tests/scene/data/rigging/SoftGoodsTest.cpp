// Invariants checked here:
// - The footprint and curtain of a run by hand-computed counts for the default,
//   a 1 m and a 0.2 m run; flat folds at fullness 0; empty geometry for zero,
//   negative and NaN sizes.
// - Ends hang on hosts through their own connections (end 0 and end 1 told
//   apart), the run re-stretches between two hang points, moves rigidly with
//   one, follows a hoist's chain end, ignores itself as host, and stays where it
//   is when its host is deleted (undo brings the hang back).

#include "scene/data/Connection.h"
#include "scene/data/EditableAttribute.h"
#include "scene/data/HoistObject.h"
#include "scene/data/RiggingAttachment.h"
#include "scene/data/SceneObject3D.h"
#include "scene/data/SoftGoodsObject.h"
#include "scene/data/SplineObject.h"

#include "MeshChecks.h"
#include "RiggingTestSupport.h"

#include <glm/matrix.hpp>

#include <limits>

namespace Vorn {
namespace {

using Testing::expectNearVec;

class SoftGoodsTest : public Testing::RiggingTest
{
protected:
    SoftGoodsObject *run(double width)
    {
        auto *goods = doc.createObject<SoftGoodsObject>();
        goods->goodsWidthAttribute().set(width);
        goods->createGeometryChildren(&doc);
        return goods;
    }
    static size_t footprintPoints(SoftGoodsObject *goods)
    {
        return qobject_cast<SplineObject *>(goods->object2D())->fitPointsAttribute().get().size();
    }
    static const std::vector<glm::dvec3> &curtain(SoftGoodsObject *goods)
    {
        return goods->object3D()->meshVerticesAttribute().get();
    }
    static const std::vector<glm::dvec3> &lines(SoftGoodsObject *goods)
    {
        return goods->object3D()->meshEdgesAttribute().get();
    }
    RigDropTarget at(SceneObject *host, const glm::dvec3 &world)
    {
        RigDropTarget target;
        target.hostId = host->id();
        target.position = world;
        target.localPosition = glm::dvec3(glm::inverse(host->worldMatrix()) * glm::dvec4(world, 1.0));
        return target;
    }
};

TEST_F(SoftGoodsTest, FootprintAndCurtainCounts)
{
    const struct
    {
        double width;
        size_t footprint, intervals, curveEdges;
    } cases[] = {
        {30000, 37, 288, 72},  // 9 waves: 73 control samples, stride 4
        {10000, 13, 96, 96},   // 3 waves: 25 samples, stride 1
        {2000, 5, 32, 32},     // 0.6 waves count as one: 9 samples
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        SoftGoodsObject *goods = run(c.width);
        EXPECT_EQ(footprintPoints(goods), c.footprint);
        EXPECT_EQ(curtain(goods).size(), c.intervals * 12);
        EXPECT_EQ(lines(goods).size(), (c.curveEdges + 4) * 2);
        const auto *spline = qobject_cast<SplineObject *>(goods->object2D());
        EXPECT_EQ(spline->label(), QStringLiteral("Drape Footprint"));
        EXPECT_FALSE(spline->isClosed());
        EXPECT_EQ(Testing::meshZRange(curtain(goods)), (std::pair<double, double>{0.0, 40000.0}));
    }
    SoftGoodsObject *goods = run(30000);
    const std::vector<glm::dvec3> &points = qobject_cast<SplineObject *>(goods->object2D())->fitPointsAttribute().get();
    expectNearVec(points.front(), {-15000, 0, 0});
    expectNearVec(points[1], {-15000 + 30000.0 / 36, 1200 * std::sin(2 * 3.141592653589793 * 9 / 36), 0});

    goods->fullnessAttribute().set(0);
    for (const glm::dvec3 &p : curtain(goods))
        EXPECT_EQ(p.y, 0.0);
    EXPECT_EQ(goods->editableAttributes().size(), 3);
    EXPECT_EQ(goods->editableAttributes().at(2).kind, int(EditableAttribute::Number));
    EXPECT_TRUE(goods->editableAttributes().at(2).hasRange);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double bad : {0.0, -3000.0, nan}) {
        goods->goodsWidthAttribute().set(bad);
        EXPECT_EQ(footprintPoints(goods), 0u);
        EXPECT_TRUE(curtain(goods).empty());
    }
    goods->goodsWidthAttribute().set(30000);
    goods->dropAttribute().set(nan);
    EXPECT_TRUE(curtain(goods).empty());
    EXPECT_EQ(footprintPoints(goods), 37u);
    goods->dropAttribute().set(1e300);
    goods->goodsWidthAttribute().set(1e12); // damaged: capped, never exhausting memory
    EXPECT_LE(footprintPoints(goods), 4001u);
}

TEST_F(SoftGoodsTest, EndsHangAndFollowTheirHosts)
{
    RigMemberObject *left = member({-10000, 0, 60000}, 0.0, 10000);
    RigMemberObject *right = member({10000, 0, 50000}, 0.0, 10000);
    SoftGoodsObject *goods = run(30000);
    EXPECT_FALSE(goods->followsHost());

    goods->attachEnd(0, at(left, {-10000, 0, 58500}), true);
    goods->attachEnd(1, at(right, {10000, 0, 48500}), true);
    ASSERT_NE(goods->hangingConnection(0), nullptr);
    ASSERT_NE(goods->hangingConnection(1), nullptr);
    EXPECT_NE(goods->hangingConnection(0), goods->hangingConnection(1));
    EXPECT_LT(goods->hangingConnection(0)->fromPointAttribute().get().x, 0.0);
    EXPECT_TRUE(goods->attachParentLink().targetId().isNull());
    // Both hung: the run spans the two hang points at the lower height.
    EXPECT_NEAR(goods->goodsWidthAttribute().get(), 20000.0, 1e-6);
    EXPECT_NEAR(goods->worldTransform().location.z, 48500.0, 1e-6);
    const std::vector<RigConnectionPoint> points = goods->connectionPoints();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].connectionId, goods->hangingConnection(0)->id());

    // Moving one host re-stretches the run between both hang points.
    doc.openTransaction(QStringLiteral("Move"));
    right->locationAttribute().set(10000, 10000, 50000);
    doc.commitTransaction();
    const QList<QPointF> ends = goods->pipeEnds();
    EXPECT_NEAR(ends[0].x(), -10000, 1e-6);
    EXPECT_NEAR(ends[1].y(), 10000, 1e-6);
    EXPECT_NEAR(goods->goodsWidthAttribute().get(), std::hypot(20000.0, 10000.0), 1e-6);
    doc.undo();
    EXPECT_NEAR(goods->goodsWidthAttribute().get(), 20000.0, 1e-6);
    doc.redo();
    EXPECT_NEAR(goods->goodsWidthAttribute().get(), std::hypot(20000.0, 10000.0), 1e-6);

    // Freed at end 1, hung by end 0 only: moving its host moves the run rigidly.
    goods->setEndHost(1, RigDropTarget{});
    EXPECT_EQ(goods->hangingConnection(1), nullptr);
    ASSERT_NE(goods->hangingConnection(0), nullptr);
    const double width = goods->goodsWidthAttribute().get();
    const QList<QPointF> before = goods->pipeEnds();
    left->locationAttribute().set(-10000, 3000, 60000);
    const QList<QPointF> after = goods->pipeEnds();
    EXPECT_NEAR(after[1].x() - after[0].x(), before[1].x() - before[0].x(), 1e-6);
    EXPECT_NEAR(after[0].y() - before[0].y(), 3000, 1e-6);
    EXPECT_NEAR(goods->goodsWidthAttribute().get(), width, 1e-6);

    // Its own end is never its host.
    goods->setEndHost(1, at(goods, {0, 0, 0}));
    EXPECT_EQ(goods->hangingConnection(1), nullptr);

    // Deleting the host: the run stays; the dropped link comes back with undo.
    const glm::dvec3 location = goods->locationAttribute().get();
    Connection *connection = goods->hangingConnection(0);
    const UniqueId leftId = left->id();
    doc.openTransaction(QStringLiteral("Delete"));
    doc.removeObject(leftId);
    doc.commitTransaction();
    EXPECT_TRUE(connection->toObjectAttribute().targetId().isNull());
    goods->recompute();
    EXPECT_EQ(goods->locationAttribute().get(), location);
    doc.undo();
    EXPECT_EQ(connection->toObjectAttribute().targetId(), leftId);
}

TEST_F(SoftGoodsTest, AHoistEndFollowsTheChainEnd)
{
    HoistObject *hoist = createHoist(&doc, ensureObjectType(&doc, QStringLiteral("Hoist")), {0, 0, 80000}, 6000);
    SoftGoodsObject *goods = run(10000);
    RigDropTarget onHoist;
    onHoist.hostId = hoist->id();
    onHoist.position = hoist->connectionPoints().front().position;
    onHoist.localPosition = glm::dvec3(999, 999, 999); // ignored: a hoist host gives its chain end
    goods->attachEnd(1, onHoist, true);
    EXPECT_NEAR(goods->pipeEnds()[1].x(), 0.0, 1e-6);
    EXPECT_NEAR(goods->worldTransform().location.z, 74000.0, 1e-6);
    hoist->equipment()->setNumberParameter(QStringLiteral("chainDrop"), 9000);
    EXPECT_NEAR(goods->worldTransform().location.z, 71000.0, 1e-6);
}

} // namespace
} // namespace Vorn
