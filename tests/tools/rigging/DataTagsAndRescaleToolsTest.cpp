// Invariants checked here (the data tags and rescale tools):
// - The shared style and scale announce only real changes; Tab switches the
//   placement mode except while a second click is awaited.
// - "With leader": the first click picks the object, the second places the tag
//   ("Place Data Tag"), also when the target went meanwhile; "Offset" places at
//   once. Every refusal is reported with its message and changes nothing.
// - Tagging the selection reports what it could not do; with nothing selected
//   the next click tags what a viewport shows, or says there is none.
// - Rescale by a factor about a pivot moves and scales top-level objects in one
//   step, keeps text sizes unless asked, keeps dimensions measuring; a factor
//   of 1 (within 1e-12) changes nothing; the document scope skips group members
//   and sheets and takes locked layers, the selection scope leaves them out.
// - The two-point pick announces its distance once, through the event loop.

#include "RiggingToolTestSupport.h"

#include "scene/data/Asset.h"
#include "scene/data/DataTagInstance.h"
#include "scene/data/DimensionLinearObject.h"
#include "scene/data/LineObject.h"
#include "scene/data/RectangleObject.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/TextObject.h"
#include "scene/data/Viewport.h"

#include "tools/CreationCommands.h"
#include "tools/rigging/DataTagsTool.h"
#include "tools/rigging/DataTagsToolNotifier.h"
#include "tools/rigging/RescaleTool.h"

#include <QSignalSpy>

namespace Vorn::Testing {
namespace {

class DataTagsToolTest : public RiggingToolTest
{
protected:
    void SetUp() override
    {
        RiggingToolTest::SetUp();
        doc.openTransaction(QStringLiteral("Setup"));
        style = doc.createObject<Asset>();
        style->isDataTagStyleAttribute().set(true);
        style->dataTagStyleFormatAttribute().set(1);
        style->tagDefaultOffsetAttribute().set(0.0, -600.0, 0.0);
        doc.commitTransaction();
        box = drawRectangle(&doc, {-500, -500}, {500, 500});
        tool.objectPicker = [this](QPointF p) -> DocumentObject * {
            return std::abs(p.x()) <= 500 && std::abs(p.y()) <= 500 ? doc.findObject(boxId) : nullptr;
        };
        boxId = box->id();
        DataTagsToolNotifier::setActiveStyleId(style->id());
        DataTagsToolNotifier::setActiveScale(1.0);
        tool.activate(&doc);
        setup = steps();
    }
    void TearDown() override { DataTagsToolNotifier::setActiveStyleId(UniqueId()); }

    Asset *style = nullptr;
    RectangleObject *box = nullptr;
    UniqueId boxId;
    int setup = 0;
    DataTagsTool tool;
    ToolDriver drive{tool, &doc};
};

TEST_F(DataTagsToolTest, SharedStyleAndScaleAnnounceRealChanges)
{
    QSignalSpy changed(&DataTagsToolNotifier::instance(), &DataTagsToolNotifier::activeStyleChanged);
    DataTagsToolNotifier::setActiveStyleId(style->id());
    DataTagsToolNotifier::setActiveScale(0.0);
    DataTagsToolNotifier::setActiveScale(-2.0);
    DataTagsToolNotifier::setActiveScale(1.0 + 1e-14);
    EXPECT_EQ(changed.count(), 0);
    DataTagsToolNotifier::setActiveScale(50.0);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(DataTagsToolNotifier::activeScale(), 50.0);

    EXPECT_TRUE(drive.key(Qt::Key_Tab));
    EXPECT_EQ(tool.insertionMode, 1);
    EXPECT_TRUE(drive.key(Qt::Key_Tab));
    EXPECT_EQ(tool.insertionMode, 0);
}

TEST_F(DataTagsToolTest, WithLeaderTwoClicksOffsetOneClick)
{
    QSignalSpy errors(&tool, &Tool::errorRaised);
    drive.move({100, 100});
    EXPECT_EQ(tool.hoveredTargetId(), boxId);
    drive.click({3000, 3000}); // empty space: nothing, no report
    EXPECT_FALSE(tool.waitingForSecondClick());
    drive.click({100, 100});
    ASSERT_TRUE(tool.waitingForSecondClick());
    EXPECT_EQ(tool.pickedTargetId(), boxId);
    drive.key(Qt::Key_Tab); // waiting: the drawing tool's (typed entry)
    EXPECT_EQ(tool.insertionMode, 0);
    tool.clearTypedValue();
    drive.move({2000, 1500});
    EXPECT_FALSE(tool.previewPathForScale(1.0).isEmpty());
    drive.click({2000, 1500});
    ASSERT_EQ(all<DataTagInstance>().size(), 1);
    EXPECT_EQ(doc.undoText(), QStringLiteral("Place Data Tag"));
    EXPECT_EQ(all<DataTagInstance>().first()->targetObjectLink().target(), box);
    EXPECT_FALSE(tool.waitingForSecondClick());
    EXPECT_EQ(errors.count(), 0);

    // The target goes between the clicks: the tag is still placed, untargeted.
    drive.click({100, 100});
    doc.openTransaction(QStringLiteral("Delete"));
    doc.removeObject(boxId);
    doc.commitTransaction();
    drive.click({2000, -1500});
    ASSERT_EQ(all<DataTagInstance>().size(), 2);
    EXPECT_TRUE(all<DataTagInstance>().last()->targetObjectLink().targetId().isNull());
    doc.undo();
    doc.undo();

    tool.setInsertionMode(1);
    drive.click({100, 100});
    EXPECT_EQ(all<DataTagInstance>().size(), 2);
    EXPECT_FALSE(tool.waitingForSecondClick());
}

TEST_F(DataTagsToolTest, RefusalsAreReportedAndChangeNothing)
{
    QSignalSpy errors(&tool, &Tool::errorRaised);
    style->tagAppliesToAttribute().set(QStringLiteral("Speaker"));
    drive.click({100, 100});
    DataTagsToolNotifier::setActiveStyleId(UniqueId());
    drive.click({100, 100});
    ASSERT_EQ(errors.count(), 2);
    EXPECT_EQ(errors.at(0).first().toString(), QStringLiteral("This style does not apply to that object."));
    EXPECT_EQ(errors.at(1).first().toString(), QStringLiteral("Choose a Data Tag Style first."));
    DataTagsToolNotifier::setActiveStyleId(style->id());

    tool.selectionChanged({box, nullptr});
    tool.tagSelection();
    EXPECT_EQ(errors.last().first().toString(), QStringLiteral("This style does not apply to the selected objects."));
    style->tagAppliesToAttribute().set(QString());
    tool.tagSelection();
    EXPECT_EQ(all<DataTagInstance>().size(), 1);
    EXPECT_EQ(doc.undoText(), QStringLiteral("Tag All"));
    tool.tagSelection();
    EXPECT_EQ(errors.last().first().toString(), QStringLiteral("Every matching object is already tagged."));

    tool.selectionChanged({});
    tool.tagSelection();
    EXPECT_TRUE(tool.tagViewportRequested());
    EXPECT_EQ(errors.last().first().toString(),
              QStringLiteral("Click inside a viewport to tag everything it shows, or select objects first."));
    drive.click({100, 100});
    EXPECT_EQ(errors.last().first().toString(),
              QStringLiteral("No viewport here — select objects, then Tag All, to tag in model space."));
    EXPECT_FALSE(tool.tagViewportRequested());

    // A viewport whose shown object lies far outside its frame: nothing to tag.
    RectangleObject *far = drawRectangle(&doc, {1e7, 1e7}, {1e7 + 10, 1e7 + 10});
    doc.openTransaction(QStringLiteral("Viewport"));
    auto *viewport = doc.createObject<Viewport>();
    doc.commitTransaction();
    viewport->setVisibleEntries({Viewport::IndexEntry{far->id(), UniqueId(), QString()}});
    tool.tagSelection();
    tool.viewportUnderCursor = viewport;
    const int before = steps();
    tool.placePoint({0, 0}, &doc);
    EXPECT_EQ(errors.last().first().toString(), QStringLiteral("Nothing to tag."));
    EXPECT_EQ(steps(), before);
    tool.viewportUnderCursor = nullptr;
}

class RescaleToolTest : public RiggingToolTest
{
protected:
    RescaleTool tool;
};

TEST_F(RescaleToolTest, FactorAboutThePivotInOneStep)
{
    LineObject *line = drawLine(&doc, {-100, 0}, {300, 100});
    line->locationAttribute().set(100, 50, 30);
    TextObject *text = drawText(&doc, QRectF(1000, 0, 400, 200), QStringLiteral("Hello"));
    DimensionLinearObject *dimension =
        insertLinearDimension(&doc, {0, 0}, {1000, 0}, {500, 400}, 0.0, DimensionAttachment(), DimensionAttachment());
    ASSERT_TRUE(line && text && dimension);
    dimension->textOffsetAttribute().set(10, 20, 0);
    const double font = dimension->fontSizeAttribute().get();
    const double arrow = dimension->arrowSizeAttribute().get();
    const glm::dvec3 textAt = text->locationAttribute().get();
    const glm::dvec3 point1 = dimension->point1Attribute().get();
    const int before = steps();

    tool.applyRescale(2.0, 1, false, &doc, {0, 0});
    ASSERT_EQ(steps(), before + 1);
    EXPECT_EQ(doc.undoText(), QStringLiteral("Rescale Document"));
    EXPECT_EQ(line->locationAttribute().get(), glm::dvec3(200, 100, 30));
    EXPECT_EQ(line->scaleAttribute().get(), glm::dvec3(2, 2, 2));
    EXPECT_EQ(text->locationAttribute().get(), glm::dvec3(textAt.x * 2, textAt.y * 2, textAt.z));
    EXPECT_EQ(text->scaleAttribute().get(), glm::dvec3(1, 1, 1));
    EXPECT_EQ(dimension->point1Attribute().get(), glm::dvec3(point1.x * 2, point1.y * 2, point1.z));
    EXPECT_EQ(dimension->textOffsetAttribute().get(), glm::dvec3(20, 40, 0));
    EXPECT_EQ(dimension->fontSizeAttribute().get(), font);
    EXPECT_EQ(dimension->arrowSizeAttribute().get(), arrow);
    doc.undo();
    EXPECT_EQ(line->locationAttribute().get(), glm::dvec3(100, 50, 30));
    EXPECT_EQ(dimension->point1Attribute().get(), point1);

    tool.selectionChanged({text, dimension});
    tool.applyRescale(0.5, 0, true, &doc, {0, 0});
    EXPECT_EQ(doc.undoText(), QStringLiteral("Rescale Selection"));
    EXPECT_EQ(text->scaleAttribute().get(), glm::dvec3(0.5, 0.5, 0.5));
    EXPECT_EQ(dimension->fontSizeAttribute().get(), font * 0.5);
    EXPECT_EQ(dimension->arrowSizeAttribute().get(), arrow * 0.5);
    dimension->fontSizeAttribute().set(0.0);
    tool.applyRescale(3.0, 0, true, &doc, {0, 0});
    EXPECT_EQ(dimension->fontSizeAttribute().get(), 0.0);

    const int now = steps();
    for (double refused : {1.0, 1.0000000000001, 0.0, -2.0, std::nan(""), std::numeric_limits<double>::infinity()})
        tool.applyRescale(refused, 1, true, &doc, {0, 0});
    tool.applyRescale(2.0, 1, true, nullptr, {0, 0});
    tool.selectionChanged({});
    tool.applyRescale(2.0, 0, true, &doc, {0, 0});
    EXPECT_EQ(steps(), now);
}

TEST_F(RescaleToolTest, ScopesGroupsSheetsAndLockedLayers)
{
    RectangleObject *loose = drawRectangle(&doc, {0, 0}, {100, 100});
    RectangleObject *member = drawRectangle(&doc, {200, 0}, {300, 100});
    doc.openTransaction(QStringLiteral("Group"));
    auto *group = doc.createObject<SceneGroup>();
    group->appendChild(member);
    doc.commitTransaction();
    DesignLayer *locked = doc.addDesignLayer(QStringLiteral("Locked"));
    doc.setActiveDesignLayer(locked);
    RectangleObject *onLocked = drawRectangle(&doc, {0, 500}, {100, 600});
    locked->lockedAttribute().set(true);
    useSheet();
    RectangleObject *onSheet = drawRectangle(&doc, {0, 0}, {100, 100});
    const glm::dvec3 memberAt = member->locationAttribute().get();
    const glm::dvec3 sheetAt = onSheet->locationAttribute().get();

    tool.applyRescale(2.0, 1, true, &doc, {0, 0});
    EXPECT_EQ(loose->scaleAttribute().get(), glm::dvec3(2, 2, 2));
    EXPECT_EQ(group->scaleAttribute().get(), glm::dvec3(2, 2, 2));
    EXPECT_EQ(member->locationAttribute().get(), memberAt);
    EXPECT_EQ(onLocked->scaleAttribute().get(), glm::dvec3(2, 2, 2));
    EXPECT_EQ(onSheet->locationAttribute().get(), sheetAt);
    EXPECT_EQ(onSheet->scaleAttribute().get(), glm::dvec3(1, 1, 1));

    tool.selectionChanged({loose, onLocked});
    tool.applyRescale(0.5, 0, true, &doc, {0, 0});
    EXPECT_EQ(loose->scaleAttribute().get(), glm::dvec3(1, 1, 1));
    EXPECT_EQ(onLocked->scaleAttribute().get(), glm::dvec3(2, 2, 2));
}

TEST_F(RescaleToolTest, TwoPointPickAnnouncesOnce)
{
    tool.activate(&doc);
    ToolDriver drive(tool, &doc);
    QSignalSpy picked(&tool, &RescaleTool::referenceDistancePicked);
    EXPECT_FALSE(drive.press({0, 0}, Qt::RightButton));
    EXPECT_TRUE(drive.press({1000, 1000}));
    drive.move({1000, 2000});
    EXPECT_FALSE(tool.readoutText().isEmpty());
    EXPECT_TRUE(drive.press({1000, 1000}));   // the same point: ignored
    EXPECT_EQ(tool.pickState(), 1);
    EXPECT_TRUE(drive.press({1000, 4000}));
    EXPECT_EQ(picked.count(), 0);              // through the event loop
    EXPECT_TRUE(drive.press({5000, 5000}));   // a third press changes nothing
    QCoreApplication::processEvents();
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked.first().first().toDouble(), 3000.0);
    EXPECT_EQ(tool.pickedDistance(), 3000.0);
    EXPECT_FALSE(tool.previewPathForScale(1.0).isEmpty());
    EXPECT_TRUE(drive.escape());
    EXPECT_EQ(tool.pickState(), 0);
    EXPECT_FALSE(drive.escape());
}

} // namespace
} // namespace Vorn::Testing
