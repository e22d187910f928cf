// Invariants checked here:
// - Scale: the reference distance is the press's distance from the bounds'
//   centre (at least 10); a drag past 6 pixels commits on release, a click
//   turns into click-move-click; a typed factor is exact; erasing a typed start
//   cancels; one "Scale" step each.
// - Mirror: two clicks reflect about the drawn axis, keeping the originals and
//   adding copies with "Keep Original" on, in place with it off; one "Mirror"
//   step; the mirrored placement shows a reflection as a negative x scale.

#include "tools/CreationCommands.h"
#include "tools/MirrorTool.h"
#include "tools/ScaleTool.h"

#include "scene/data/CircleObject.h"
#include "scene/data/RectangleObject.h"

#include "ToolTestSupport.h"

#include <gtest/gtest.h>

namespace Vorn::Testing {
namespace {

class ScaleAndMirrorTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { toolTestApp(); }

    int circles() const
    {
        int n = 0;
        for (const auto &o : doc.objects())
            n += qobject_cast<CircleObject *>(o.get()) ? 1 : 0;
        return n;
    }

    Document doc;
    ToolUnitScope units;
};

TEST_F(ScaleAndMirrorTest, ScaleByDragAboutTheBoundsCentre)
{
    CircleObject *c = drawCircle(&doc, {0, 0}, 500); // bounds centred on (0, 0)
    CircleObject *d = drawCircle(&doc, {400, 0}, 100);
    ScaleTool tool;
    tool.selectionChanged({c, d});
    tool.setSnapEnabled(true);
    ToolDriver drive(tool, &doc);
    drive.press({1000, 0});
    EXPECT_EQ(tool.centre(), QPointF(0, 0));
    EXPECT_EQ(tool.referenceDistance(), 1000.0);
    drive.move({1500, 0}, Qt::LeftButton);
    EXPECT_EQ(tool.readoutText(), QString::fromUtf8("\u00d7 1.50"));
    drive.release({1600, 0}); // 1.6 snaps to 1.5 with the 0.25 step
    EXPECT_EQ(doc.undoText(), QStringLiteral("Scale"));
    EXPECT_EQ(d->locationAttribute().get(), glm::dvec3(600, 0, 0));
    EXPECT_EQ(d->scaleAttribute().get(), glm::dvec3(1.5, 1.5, 1.5));

    drive.press({5, 0});
    EXPECT_EQ(tool.referenceDistance(), 10.0);
    drive.escape();
    EXPECT_EQ(tool.factorAt({0, 0}, nullptr), 0.01);
    EXPECT_TRUE(drive.press({0, 0}, Qt::RightButton)); // idle: handled, nothing changes
}

TEST_F(ScaleAndMirrorTest, ScaleByClicksAndByTypedFactor)
{
    CircleObject *c = drawCircle(&doc, {1000, 0}, 100);
    ScaleTool tool;
    tool.selectionChanged({c});
    ToolDriver drive(tool, &doc);
    const int steps = int(doc.undoTexts().size());
    drive.click({1100, 0}); // reference distance 100
    EXPECT_TRUE(tool.isScaling());
    drive.move({1300, 0});
    drive.press({1300, 0});
    EXPECT_FALSE(tool.isScaling());
    EXPECT_EQ(c->scaleAttribute().get(), glm::dvec3(3, 3, 3));
    EXPECT_EQ(int(doc.undoTexts().size()), steps + 1);

    drive.type(QStringLiteral("2"));
    EXPECT_EQ(tool.readoutText(), QString::fromUtf8("\u2192 \u00d72"));
    drive.enter();
    EXPECT_EQ(c->scaleAttribute().get(), glm::dvec3(6, 6, 6));
    EXPECT_EQ(doc.undoText(), QStringLiteral("Scale"));

    drive.type(QStringLiteral("5"));
    drive.key(Qt::Key_Backspace);
    drive.key(Qt::Key_Backspace);
    EXPECT_FALSE(tool.isScaling());
    EXPECT_EQ(c->scaleAttribute().get(), glm::dvec3(6, 6, 6));
    EXPECT_EQ(int(doc.undoTexts().size()), steps + 2);
}

TEST_F(ScaleAndMirrorTest, MirrorKeepsOriginalsOrReflectsInPlace)
{
    CircleObject *c = drawCircle(&doc, {300, 200}, 50);
    MirrorTool tool;
    tool.selectionChanged({c});
    ToolDriver drive(tool, &doc);
    EXPECT_FALSE(drive.press({0, 0}, Qt::RightButton));
    drive.click({0, 0});
    drive.move({0, 1000});
    EXPECT_FALSE(tool.previewPathForScale(1.0).isEmpty());
    drive.click({0, 0}); // on the first point: swallowed
    EXPECT_TRUE(tool.axisStarted());
    drive.click({0, 1000});
    EXPECT_EQ(doc.undoText(), QStringLiteral("Mirror"));
    EXPECT_EQ(circles(), 2);
    EXPECT_EQ(c->locationAttribute().get(), glm::dvec3(300, 200, 0));
    CircleObject *copy = nullptr;
    for (const auto &o : doc.objects()) {
        auto *other = qobject_cast<CircleObject *>(o.get());
        if (other && other != c)
            copy = other;
    }
    ASSERT_NE(copy, nullptr);
    EXPECT_NEAR(copy->locationAttribute().get().x, -300.0, 1e-9);
    EXPECT_NEAR(copy->locationAttribute().get().y, 200.0, 1e-9);

    tool.setBoolOption(QStringLiteral("copy"), false);
    drive.click({0, 0});
    drive.click({0, 1000});
    EXPECT_EQ(circles(), 2);
    EXPECT_NEAR(c->locationAttribute().get().x, -300.0, 1e-9);
    drive.click({0, 0});
    EXPECT_TRUE(drive.escape());
    EXPECT_FALSE(tool.axisStarted());
}

TEST_F(ScaleAndMirrorTest, MirroredPlacementShowsAReflectionAsNegativeXScale)
{
    RectangleObject *r = drawRectangle(&doc, {0, 0}, {10, 10});
    r->locationAttribute().set(0, 0, 0);
    const SceneTransform vertical =
        MirrorTool::mirroredPlacement(r, MirrorTool().reflectionMatrix({0, 0, 0}, {-1000, 0, 0}));
    EXPECT_NEAR(vertical.rotation.z, 0.0, 1e-12);
    EXPECT_NEAR(vertical.scale.x, -1.0, 1e-12);
    EXPECT_NEAR(vertical.scale.y, 1.0, 1e-12);
    const SceneTransform horizontal =
        MirrorTool::mirroredPlacement(r, MirrorTool().reflectionMatrix({0, 0, 0}, {0, 1000, 0}));
    EXPECT_NEAR(std::abs(horizontal.rotation.z), M_PI, 1e-12);
    EXPECT_NEAR(horizontal.scale.x, -1.0, 1e-12);
}

} // namespace
} // namespace Vorn::Testing
