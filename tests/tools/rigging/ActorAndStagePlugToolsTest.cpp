// Invariants checked here (the place actor and custom stage piece tools):
// - Every click places one actor of the asset in its own "Place Actor" step;
//   after the asset is deleted, or for an asset of another document, clicks
//   place nothing and leave the tool idle; on a sheet the actor carries no
//   layer, type or department.
// - A closed, loose, non-text 2D shape is highlighted and turns into a stage
//   centred on its outline's bounds, its footprint centred on the origin, the
//   options copied, as one "Create Stage" step that removes the shape unless
//   "Keep Source Shape" is on; undo brings the shape back. Anything else gives
//   the tool's message and no step; a right click is not used.

#include "RiggingToolTestSupport.h"

#include "scene/data/Actor.h"
#include "scene/data/Asset.h"
#include "scene/data/CircleObject.h"
#include "scene/data/LineObject.h"
#include "scene/data/PolylineObject.h"
#include "scene/data/RectangleObject.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/StageObject.h"
#include "scene/data/TextObject.h"

#include "tools/CreationCommands.h"
#include "tools/rigging/PlaceActorTool.h"
#include "tools/rigging/StagePlugTool.h"

#include <QSignalSpy>

namespace Vorn::Testing {
namespace {

class PlaceActorToolTest : public RiggingToolTest
{
protected:
    Asset *asset(Document &d)
    {
        d.openTransaction(QStringLiteral("Asset"));
        auto *a = d.createObject<Asset>();
        d.commitTransaction();
        return a;
    }

    PlaceActorTool tool;
    ToolDriver drive{tool, &doc};
};

TEST_F(PlaceActorToolTest, OneActorPerClickOfALiveAssetOfThisDocument)
{
    Asset *definition = asset(doc);
    tool.setAsset(definition);
    tool.activate(&doc);
    drive.move({300, 400});
    EXPECT_EQ(tool.previewPath().boundingRect(), QRectF(-200, -100, 1000, 1000));
    drive.click({300, 400});
    drive.click({-300, 0});
    const QList<Actor *> actors = all<Actor>();
    ASSERT_EQ(actors.size(), 2);
    EXPECT_EQ(doc.undoTexts().mid(1), QStringList({QStringLiteral("Place Actor"), QStringLiteral("Place Actor")}));
    EXPECT_EQ(actors.first()->locationAttribute().get(), glm::dvec3(300, 400, 0));
    EXPECT_EQ(actors.first()->assetDefLink().target(), definition);
    EXPECT_EQ(actors.first()->designLayerLink().target(), layer);

    Document other;
    Asset *foreign = asset(other);
    tool.setAsset(foreign);
    const int before = steps();
    drive.click({0, 0});
    EXPECT_EQ(steps(), before);
    EXPECT_EQ(tool.drawingState, DrawingTool::Idle);
    EXPECT_EQ(tool.promptText(), QStringLiteral("Place point"));

    tool.setAsset(definition);
    doc.openTransaction(QStringLiteral("Delete"));
    doc.removeObject(definition->id());
    doc.commitTransaction();
    const int afterDelete = steps();
    drive.click({0, 0});
    EXPECT_EQ(steps(), afterDelete);
    EXPECT_EQ(tool.drawingState, DrawingTool::Idle);
}

TEST_F(PlaceActorToolTest, OnASheetTheActorHasNoOrganisation)
{
    Asset *definition = asset(doc);
    GeneralSceneDescription *sheet = useSheet();
    tool.setAsset(definition);
    drive.click({0, 0});
    ASSERT_EQ(all<Actor>().size(), 1);
    Actor *actor = all<Actor>().first();
    EXPECT_TRUE(sheet->containsChild(actor));
    EXPECT_EQ(actor->designLayerLink().target(), nullptr);
    EXPECT_EQ(actor->objectTypeLink().target(), nullptr);
}

class StagePlugToolTest : public RiggingToolTest
{
protected:
    StagePlugTool tool;
    ToolDriver drive{tool, &doc};
};

TEST_F(StagePlugToolTest, ShapesThatDoNotQualifyGiveTheMessage)
{
    tool.activate(&doc);
    QSignalSpy errors(&tool, &Tool::errorRaised);
    LineObject *line = drawLine(&doc, {0, 0}, {1000, 0});
    PolylineObject *open = drawPolyline(&doc, {{0, 0}, {1000, 0}, {1000, 1000}}, false);
    TextObject *text = drawText(&doc, QRectF(0, 0, 1000, 500), QStringLiteral("Stage"));
    RectangleObject *grouped = drawRectangle(&doc, {0, 0}, {1000, 1000});
    doc.openTransaction(QStringLiteral("Group"));
    auto *group = doc.createObject<SceneGroup>();
    group->appendChild(grouped);
    doc.commitTransaction();
    const int before = steps();
    for (DocumentObject *object : QList<DocumentObject *>{line, open, text, grouped, nullptr}) {
        tool.setHoverObject(object);
        EXPECT_TRUE(tool.hoverPath().isEmpty());
        EXPECT_TRUE(drive.press({0, 0}));
    }
    EXPECT_EQ(errors.count(), 5);
    EXPECT_TRUE(errors.first().first().toString().startsWith(QStringLiteral("The Custom Stage Piece tool builds")));
    EXPECT_EQ(steps(), before);
    EXPECT_FALSE(drive.press({0, 0}, Qt::RightButton));
    EXPECT_FALSE(drive.release({0, 0}, Qt::RightButton));
    EXPECT_TRUE(drive.release({0, 0}));
}

TEST_F(StagePlugToolTest, ACircleBecomesAStageInOneStep)
{
    tool.activate(&doc);
    CircleObject *circle = drawCircle(&doc, {3000, 2000}, 5000);
    ASSERT_TRUE(circle);
    circle->strokeFill().isClosed.set(true);
    tool.setNumericOption(QStringLiteral("height"), 8000);
    tool.setBoolOption(QStringLiteral("facade"), true);
    tool.setHoverObject(circle);
    EXPECT_EQ(tool.targetId(), circle->id());
    EXPECT_EQ(tool.hoverPath().elementCount(), 65); // 64 points and the closing line
    QSignalSpy inserted(&tool, &Tool::objectInserted);
    const int before = steps();
    const UniqueId circleId = circle->id();
    EXPECT_TRUE(drive.press({3000, 2000}));
    ASSERT_EQ(steps(), before + 1);
    EXPECT_EQ(doc.undoText(), QStringLiteral("Create Stage"));
    ASSERT_EQ(inserted.count(), 1);
    auto *stage = qobject_cast<StageObject *>(inserted.first().first().value<DocumentObject *>());
    ASSERT_TRUE(stage);
    EXPECT_NEAR(stage->locationAttribute().get().x, 3000, 1e-6);
    EXPECT_NEAR(stage->locationAttribute().get().y, 2000, 1e-6);
    EquipmentObject *plan = stage->planEquipment();
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->label(), QStringLiteral("Stage"));
    EXPECT_EQ(plan->numberParameter(QStringLiteral("height"), 0), 8000.0);
    EXPECT_TRUE(plan->boolParameter(QStringLiteral("facade"), false));
    EXPECT_TRUE(plan->boolParameter(QStringLiteral("legs"), false));
    const QList<QPointF> footprint = plan->footprintPoints();
    ASSERT_EQ(footprint.size(), 64);
    const QRectF bounds = QPolygonF(footprint).boundingRect();
    EXPECT_NEAR(bounds.center().x(), 0, 1e-6);
    EXPECT_NEAR(bounds.center().y(), 0, 1e-6);
    EXPECT_EQ(doc.findObject(circleId), nullptr); // consumed
    EXPECT_TRUE(tool.hoverPath().isEmpty());
    doc.undo();
    ASSERT_NE(doc.findObject(circleId), nullptr);
    EXPECT_TRUE(all<StageObject>().isEmpty());

    // Keeping the source; deleting the hovered shape clears the highlight.
    tool.setBoolOption(QStringLiteral("keepSource"), true);
    auto *again = qobject_cast<CircleObject *>(doc.findObject(circleId));
    tool.setHoverObject(again);
    drive.press({0, 0});
    EXPECT_NE(doc.findObject(circleId), nullptr);
    EXPECT_EQ(all<StageObject>().size(), 1);
    tool.setHoverObject(again);
    EXPECT_FALSE(tool.hoverPath().isEmpty());
    doc.openTransaction(QStringLiteral("Delete"));
    doc.removeObject(circleId);
    doc.commitTransaction();
    EXPECT_TRUE(tool.hoverPath().isEmpty());
}

} // namespace
} // namespace Vorn::Testing
