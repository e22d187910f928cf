// Invariants checked here:
// - A data tag stands at anchor + base scale x its offset turned by the target's
//   angle; upright tags keep rotation 0, others turn with the target.
// - setOffsetFromPoint inverts that; following twice moves only once; a leader
//   tag with a zero offset captures the offset from where it stands.
// - Tag scale keeps the base scale; detached states; removing the target clears
//   the link.
// - Plan viewports map model points through "SourceCenter" and "SourceScale"
//   and the viewport's placement; angles follow.

#include "scene/data/DataTagInstance.h"
#include "scene/data/Document.h"
#include "scene/data/DocumentObjectRegistry.h"
#include "scene/data/RectangleObject.h"
#include "scene/data/Viewport.h"
#include "scene/data/ViewportProjection.h"

#include <gtest/gtest.h>

#include <numbers>

namespace Vorn {
namespace {

constexpr double kTagPi = std::numbers::pi;

class DataTagInstanceTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { registerDocumentObjectTypes(); }

    void SetUp() override
    {
        target = doc.createObject<RectangleObject>();
        target->locationAttribute().set(1000.0, 500.0, 0.0);
        tag = doc.createObject<DataTagInstance>();
        tag->targetObjectLink().set(target);
    }

    QPointF tagLocation() const
    {
        const glm::dvec3 l = tag->locationAttribute().get();
        return QPointF(l.x, l.y);
    }

    Document doc;
    RectangleObject *target = nullptr;
    DataTagInstance *tag = nullptr;
};

TEST_F(DataTagInstanceTest, OffsetTurnsWithTheTargetAndScalesByTheBase)
{
    struct FollowCase
    {
        const char *name;
        double targetAngle;
        bool upright;
        QPointF location;
        double rotation;
    };
    const FollowCase cases[] = {
        {"unturned", 0.0, true, {1200.0, 500.0}, 0.0},
        {"turned, upright", kTagPi / 2.0, true, {1000.0, 700.0}, 0.0},
        {"turned, turning", kTagPi / 2.0, false, {1000.0, 700.0}, kTagPi / 2.0},
    };
    tag->scaleAttribute().set(2.0, 2.0, 1.0);
    tag->tagScaleAttribute().set(1.0);
    tag->placementAttribute().set(DataTagInstance::Offset);
    tag->tagOffsetAttribute().set(100.0, 0.0, 0.0);
    for (const FollowCase &c : cases) {
        SCOPED_TRACE(c.name);
        target->rotationAttribute().set(0.0, 0.0, c.targetAngle);
        tag->textUprightAttribute().set(c.upright);
        tag->followTarget(1e-6);
        EXPECT_NEAR(tagLocation().x(), c.location.x(), 1e-9);
        EXPECT_NEAR(tagLocation().y(), c.location.y(), 1e-9);
        EXPECT_NEAR(tag->rotationAttribute().get().z, c.rotation, 1e-12);
        EXPECT_FALSE(tag->followTarget(1e-6)); // nothing left to do
    }
    tag->setOffsetFromPoint(QPointF(1000.0, 900.0));
    EXPECT_NEAR(tag->tagOffsetAttribute().get().x, 200.0, 1e-9);
    EXPECT_NEAR(tag->tagOffsetAttribute().get().y, 0.0, 1e-9);
}

TEST_F(DataTagInstanceTest, LeaderTagWithoutOffsetKeepsItsPlace)
{
    tag->locationAttribute().set(1030.0, 540.0, 0.0);
    EXPECT_FALSE(tag->followTarget(1e-6));
    EXPECT_NEAR(tag->tagOffsetAttribute().get().x, 30.0, 1e-9);
    EXPECT_NEAR(tag->tagOffsetAttribute().get().y, 40.0, 1e-9);
    target->locationAttribute().set(0.0, 0.0, 0.0);
    EXPECT_TRUE(tag->followTarget(1e-6));
    EXPECT_NEAR(tagLocation().x(), 30.0, 1e-9);
}

TEST_F(DataTagInstanceTest, TagScaleDetachmentAndRemovedTarget)
{
    tag->scaleAttribute().set(3.0, 3.0, 1.0);
    tag->setTagScale(2.0);
    EXPECT_EQ(tag->scaleAttribute().get(), glm::dvec3(6.0, 6.0, 1.0));
    EXPECT_DOUBLE_EQ(tag->baseScale(), 3.0);
    tag->setTagScale(0.0);
    tag->setTagScale(-1.0);
    EXPECT_EQ(tag->scaleAttribute().get(), glm::dvec3(6.0, 6.0, 1.0));

    EXPECT_FALSE(tag->isDetached());
    auto *viewport = doc.createObject<Viewport>();
    tag->viewportLink().set(viewport);
    tag->attachmentValidAttribute().set(false);
    EXPECT_TRUE(tag->isDetached());
    tag->viewportLink().clear();

    doc.openTransaction(QStringLiteral("Delete"));
    doc.removeObjects({target->id()});
    doc.commitTransaction();
    EXPECT_TRUE(tag->targetObjectLink().targetId().isNull());
    EXPECT_TRUE(tag->isDetached());
    EXPECT_FALSE(tag->attachLeader(QPointF(), nullptr, nullptr, false));
}

TEST_F(DataTagInstanceTest, PlanViewportProjection)
{
    auto *viewport = doc.createObject<Viewport>();
    viewport->locationAttribute().set(500.0, 300.0, 0.0);
    const std::optional<QPointF> p = projectModelPointToSheet(viewport, {1000.0, -2000.0, 7.0});
    ASSERT_TRUE(p.has_value());
    EXPECT_NEAR(p->x(), 520.0, 1e-9); // 1:50 around the model origin
    EXPECT_NEAR(p->y(), 260.0, 1e-9);
    EXPECT_NEAR(projectAngleToSheet(viewport, {}, 0.3).value_or(-1.0), 0.3, 1e-9);
    EXPECT_FALSE(projectModelPointToSheet(nullptr, {}).has_value());
    EXPECT_EQ(viewportFrameRect(viewport), QRectF(-1000.0, -750.0, 2000.0, 1500.0));

    // Through a viewport the anchor is the projected point.
    tag->viewportLink().set(viewport);
    EXPECT_NEAR(tag->targetAnchorPoint().x(), 520.0, 1e-9);
    EXPECT_NEAR(tag->targetAnchorPoint().y(), 310.0, 1e-9);
}

} // namespace
} // namespace Vorn
