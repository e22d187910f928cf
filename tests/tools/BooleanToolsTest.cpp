// Invariants checked here:
// - Boolean 2D: the base is the shape under the pointer (else the lowest in
//   the stacking order); the preview is cached per change; apply replaces the
//   operands by polylines in one named step; open two-point paths are no
//   operands; one shape does nothing.
// - Boolean 3D through its commands: two overlapping push/pull boxes unite
//   into one mesh object centred on the result, with sharp edges only, the
//   boxes and all their parts removed in one "Boolean 3D" step that undo
//   reverses; too few solids and an empty intersection give their messages.

#include "tools/Boolean2DTool.h"
#include "tools/Boolean3DTool.h"
#include "tools/CreationCommands.h"

#include "ops/SolidBoolean.h"

#include "scene/data/ComputedGeometryObject.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/PolylineObject.h"
#include "scene/data/RectangleObject.h"
#include "scene/data/SceneObject3D.h"

#include "SolidTestMeshes.h"
#include "ToolTestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace Vorn::Testing {
namespace {

class BooleanToolsTest : public ToolDocumentTest
{
protected:
    // Objects on a design layer get their place in the stacking order.
    void SetUp() override { doc.setActiveDesignLayer(doc.addDesignLayer(QStringLiteral("Plan"))); }

    // A push/pull box: a rectangle extruded by `height` and wrapped.
    ComputedGeometryObject *box(QPointF a, QPointF b, double height)
    {
        doc.openTransaction(QStringLiteral("Box"));
        RectangleObject *r = drawRectangle(&doc, a, b);
        r->extrudeHeightAttribute().set(height);
        ComputedGeometryObject *solid = ComputedGeometryObject::wrap(r, &doc);
        doc.commitTransaction();
        return solid;
    }

};

TEST_F(BooleanToolsTest, Boolean2DBaseFollowsThePointer)
{
    RectangleObject *a = drawRectangle(&doc, {0, 0}, {100, 100});
    RectangleObject *b = drawRectangle(&doc, {50, 0}, {150, 100});
    PolylineObject *open = drawPolyline(&doc, {{0, 200}, {100, 200}}, false);
    ASSERT_LT(a->sortKey(), b->sortKey());
    const UniqueId aId = a->id();
    const UniqueId bId = b->id();
    Boolean2DTool tool;
    QSignalSpy changed(&tool, &Tool::previewChanged);
    tool.selectionChanged({a, b, open});
    EXPECT_EQ(tool.operationLabel(), QString::fromUtf8("Boolean Union of 2 shapes \u2014 press Enter to apply"));
    tool.setInsertionMode(1);
    EXPECT_EQ(tool.previewPath().boundingRect(), QRectF(0, 0, 50, 100)); // A minus B
    ToolDriver drive(tool, &doc);
    EXPECT_FALSE(drive.move({140, 50})); // over B only
    EXPECT_EQ(tool.previewPath().boundingRect(), QRectF(100, 0, 50, 100)); // B minus A
    EXPECT_EQ(tool.hoverPath(), tool.previewPath());
    changed.clear();
    tool.previewPath();
    EXPECT_EQ(changed.count(), 0);

    EXPECT_TRUE(drive.key(Qt::Key_Return, QStringLiteral("\r")));
    EXPECT_EQ(doc.undoText(), QStringLiteral("Boolean Difference"));
    EXPECT_EQ(doc.findObject(aId), nullptr);
    EXPECT_EQ(doc.findObject(bId), nullptr);
    EXPECT_TRUE(tool.operands().isEmpty());
    EXPECT_TRUE(tool.previewPath().isEmpty());
    EXPECT_FALSE(drive.press({0, 0}));
}

TEST_F(BooleanToolsTest, Boolean2DNeedsTwoClosedShapes)
{
    RectangleObject *a = drawRectangle(&doc, {0, 0}, {100, 100});
    Boolean2DTool tool;
    tool.selectionChanged({a});
    EXPECT_EQ(tool.operationLabel(), QString::fromUtf8("Boolean Union \u2014 select 2+ closed 2D shapes"));
    ToolDriver drive(tool, &doc);
    const int steps = int(doc.undoTexts().size());
    EXPECT_FALSE(drive.press({50, 50}));
    EXPECT_EQ(int(doc.undoTexts().size()), steps);
}

TEST_F(BooleanToolsTest, Boolean3DUnitesPushPullBoxes)
{
    ComputedGeometryObject *first = box({0, 0}, {1000, 1000}, 1000);
    ComputedGeometryObject *second = box({500, 0}, {1500, 1000}, 1000);
    ASSERT_TRUE(first && second);
    const int before = int(doc.objects().size());
    const UniqueId firstId = first->id();
    Boolean3DTool tool;
    EXPECT_EQ(tool.planMessage({first}), QStringLiteral("Boolean 3D: select 2+ solids"));
    EXPECT_EQ(tool.planMessage({first, second}),
              QString::fromUtf8("Boolean Union of 2 solids \u2014 press Enter to apply"));
    SceneObject3D *result = tool.apply(&doc, {first, second});
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(doc.undoText(), QStringLiteral("Boolean 3D"));
    EXPECT_EQ(doc.findObject(firstId), nullptr);
    EXPECT_EQ(int(doc.objects().size()), before - 6 + 1); // two groups with their 2D and 3D parts
    const glm::dvec3 centre = result->locationAttribute().get();
    EXPECT_NEAR(centre.x, 750.0, 1e-6);
    EXPECT_NEAR(centre.y, 500.0, 1e-6);
    const SolidMesh world = solidWorldTriangles(result);
    EXPECT_NEAR(solidVolume(world), 1.5e9, 1.5e9 * 1e-9);
    EXPECT_EQ(result->meshEdgesAttribute().get().size(), 24u); // the 12 edges of the united box
    const UniqueId resultId = result->id();
    doc.undo();
    EXPECT_NE(doc.findObject(firstId), nullptr);
    EXPECT_EQ(doc.findObject(resultId), nullptr);
}

TEST_F(BooleanToolsTest, Boolean3DMessagesAndHover)
{
    ComputedGeometryObject *first = box({0, 0}, {100, 100}, 100);
    ComputedGeometryObject *far = box({1000, 0}, {1100, 100}, 100);
    RectangleObject *flat = drawRectangle(&doc, {0, 500}, {100, 600});
    Boolean3DTool tool;
    tool.setInsertionMode(2);
    EXPECT_EQ(tool.planMessage({first, far}), QStringLiteral("Boolean 3D produced no solid"));
    EXPECT_EQ(tool.apply(&doc, {first, far}), nullptr);
    EXPECT_EQ(tool.planMessage({first, flat}), QStringLiteral("Boolean 3D: select 2+ solids"));

    QSignalSpy changed(&tool, &Tool::previewChanged);
    tool.activate(&doc);
    tool.setHoverObject(first);
    tool.setHoverObject(first);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(tool.hoverPath().isEmpty());
    EXPECT_EQ(tool.hoverElevation(), first->object2D()->worldTransform().location.z);
    doc.removeObject(first->object2D()->id());
    EXPECT_TRUE(tool.hoverPath().isEmpty());
    EXPECT_EQ(changed.count(), 2);
    tool.deactivate();
}

} // namespace
} // namespace Vorn::Testing
