// Invariants checked here, on small rigs computed by hand:
// - A run's total load is the known self weights of its members plus the known
//   weights of what hangs on it (point loads), split evenly over its hoists;
//   a missing or unreadable weight leaves the total a lower bound and says so.
// - Offsets along the run follow each member's direction in the run; hung
//   objects are named by label, else by type; chords are counted across the run
//   the same way whichever way each member was drawn.
// - A document gives one table per run in the order of the runs' first members.

#include "ops/RigLoad.h"
#include "scene/data/Document.h"
#include "scene/data/DocumentObjectRegistry.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/HoistObject.h"
#include "scene/data/LightingDevice.h"
#include "scene/data/ObjectType.h"
#include "scene/data/ObjectTypeResolution.h"
#include "scene/data/RectangleObject.h"
#include "scene/data/RigMemberObject.h"
#include "scene/data/RiggingAttachment.h"

#include <gtest/gtest.h>

#include <numbers>

namespace Vorn {
namespace {

AttributeDefinition rigLoadField(const char *key, AttributeDefinition::ValueType type)
{
    AttributeDefinition definition;
    definition.key = QLatin1String(key);
    definition.valueType = type;
    return definition;
}

class RigLoadTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { registerDocumentObjectTypes(); }

    // A member of the type whose equipment holds "length" and the weights as
    // text, so that the tests can type anything into them.
    RigMemberObject *member(const QString &type, const glm::dvec3 &centre, double heading, double length,
                            const QString &selfWeight = QString(), const QString &weight = QString())
    {
        ObjectType *objectType = ensureObjectType(&doc, type);
        auto *equipment = doc.createObject<EquipmentObject>(nullptr, objectType);
        equipment->applySchema({rigLoadField("length", AttributeDefinition::Float),
                                rigLoadField("selfWeight", AttributeDefinition::Text),
                                rigLoadField("weight", AttributeDefinition::Text),
                                rigLoadField("positionName", AttributeDefinition::Text),
                                rigLoadField("crossSectionShape", AttributeDefinition::Text)});
        equipment->setNumberParameter(QStringLiteral("length"), length);
        equipment->setStringParameter(QStringLiteral("selfWeight"), selfWeight);
        equipment->setStringParameter(QStringLiteral("weight"), weight);
        return RigMemberObject::createStraightTruss(&doc, equipment, centre, heading);
    }

    // A fixture with a text "weight", hung on the member at local x.
    SceneObject *fixture(RigMemberObject *on, double x, const QString &weight, double y = 0.0)
    {
        auto *object = doc.createObject<RectangleObject>();
        object->labelAttribute().set(QStringLiteral("Fixture %1").arg(x));
        object->applySchema({rigLoadField("weight", AttributeDefinition::Text)});
        object->attribute(QStringLiteral("weight"))->setValue(weight);
        hang(object, on, {x, y, 0.0});
        return object;
    }

    HoistObject *hoist(RigMemberObject *on, double x, const QString &capacity)
    {
        HoistObject *made = createHoist(&doc, ensureObjectType(&doc, QStringLiteral("Hoist")), {0, 0, 90000}, 10000);
        made->equipment()->applySchema({rigLoadField("capacityText", AttributeDefinition::Text)});
        if (!capacity.isEmpty())
            made->equipment()->setNumberParameter(QStringLiteral("capacity"), capacity.toDouble());
        RigDropTarget target;
        target.hostId = on->id();
        target.localPosition = {x, 0.0, 0.0};
        target.position = glm::dvec3(on->worldMatrix() * glm::dvec4(target.localPosition, 1.0));
        made->attachEnd(0, target, true);
        return made;
    }

    void hang(SceneObject *object, RigMemberObject *on, const glm::dvec3 &local)
    {
        RigDropTarget target;
        target.hostId = on->id();
        target.localPosition = local;
        target.position = glm::dvec3(on->worldMatrix() * glm::dvec4(local, 1.0));
        ASSERT_NE(setRiggingAttachment(&doc, object, target, glm::dvec3(0.0), false, {}), nullptr);
    }

    Document doc;
};

TEST_F(RigLoadTest, OnePipeTwoHoistsThreeFixtures)
{
    RigMemberObject *pipe = member(QStringLiteral("Lighting Position (Pipe)"), {0, 0, 60000}, 0.0, 20000,
                                   QStringLiteral("12"));
    HoistObject *left = hoist(pipe, -8000, QStringLiteral("500"));
    HoistObject *right = hoist(pipe, 8000, QString());
    fixture(pipe, -5000, QStringLiteral("20"));
    fixture(pipe, 0, QStringLiteral("25"));
    SceneObject *third = fixture(pipe, 5000, QStringLiteral("30"));

    RigLoad::RunLoad table = RigLoad::loadOfRun(&doc, pipe);
    EXPECT_EQ(table.pieces, QList<RigMemberObject *>{pipe});
    EXPECT_EQ(table.firstPiece, pipe);
    EXPECT_DOUBLE_EQ(table.length, 20000.0);
    EXPECT_DOUBLE_EQ(table.trim, 60000.0);
    EXPECT_DOUBLE_EQ(table.totalLoad, 12 + 20 + 25 + 30.0);
    EXPECT_FALSE(table.weightsIncomplete);
    ASSERT_EQ(table.hoists.size(), 2);
    EXPECT_EQ(table.hoists[0].object, left->id());
    EXPECT_EQ(table.hoists[1].object, right->id());
    EXPECT_DOUBLE_EQ(table.hoists[0].offset, 2000.0);
    EXPECT_DOUBLE_EQ(*table.hoists[0].load, 43.5);
    EXPECT_DOUBLE_EQ(*table.hoists[1].load, 43.5);
    EXPECT_DOUBLE_EQ(table.hoists[0].capacity.value_or(-1), 500.0);
    EXPECT_FALSE(table.hoists[1].capacity.has_value()); // the schema's capacity is 0
    ASSERT_EQ(table.hungObjects.size(), 3);
    EXPECT_DOUBLE_EQ(table.hungObjects[0].offset, 5000.0);
    EXPECT_EQ(table.hungObjects[0].chord, 0); // a pipe has one chord
    EXPECT_EQ(table.hungObjects[2].name, QStringLiteral("Fixture 5000"));

    for (const char *unreadable : {"", "heavy"}) {
        third->attribute(QStringLiteral("weight"))->setValue(QString::fromLatin1(unreadable));
        table = RigLoad::loadOfRun(&doc, pipe);
        EXPECT_DOUBLE_EQ(table.totalLoad, 57.0) << unreadable;
        EXPECT_DOUBLE_EQ(*table.hoists[0].load, 28.5);
        EXPECT_TRUE(table.weightsIncomplete);
        EXPECT_FALSE(table.hungObjects[2].weight.has_value());
    }
    for (const char *present : {"0", "-5"}) {
        third->attribute(QStringLiteral("weight"))->setValue(QString::fromLatin1(present));
        table = RigLoad::loadOfRun(&doc, pipe);
        EXPECT_DOUBLE_EQ(table.totalLoad, 57.0 + QString::fromLatin1(present).toDouble());
        EXPECT_FALSE(table.weightsIncomplete);
    }
    left->equipment()->setNumberParameter(QStringLiteral("capacity"), -5);
    EXPECT_FALSE(RigLoad::loadOfRun(&doc, pipe).hoists[0].capacity.has_value());
}

TEST_F(RigLoadTest, SelfWeightsNamesAndDistributedLoad)
{
    // Two members of a run, the second drawn backwards: self weights add up as
    // the distributed load of the run.
    RigMemberObject *first = member(QStringLiteral("Straight Truss"), {0, 0, 50000}, 0.0, 5000, QStringLiteral(" 12.5 "));
    RigMemberObject *second = member(QStringLiteral("Straight Truss"), {4000, 0, 50000}, std::numbers::pi, 3000,
                                     QStringLiteral("12,5"), QStringLiteral("7"));
    RigMemberObject::connectEnds(first, 1, second, 1);
    second->equipment()->setStringParameter(QStringLiteral("positionName"), QStringLiteral("  Upstage  "));
    // 2000 from the second member's own start, which lies at the far end of the run.
    fixture(second, -1500 + 2000, QStringLiteral("10"));
    auto *device = doc.createObject<LightingDevice>();
    hang(device, first, {1000, 0, 0});

    const RigLoad::RunLoad table = RigLoad::loadOfRun(&doc, first);
    ASSERT_EQ(table.pieces.size(), 2);
    EXPECT_EQ(table.pieces[0], first);
    EXPECT_EQ(table.name, QStringLiteral("Upstage"));
    EXPECT_DOUBLE_EQ(table.length, 8000.0);
    EXPECT_NEAR(table.start.x, -2500.0, 1e-9);
    EXPECT_NEAR(table.end.x, 5500.0, 1e-9);
    EXPECT_DOUBLE_EQ(table.totalLoad, 12.5 + 7 + 10); // "12,5" does not read: the member's weight counts
    EXPECT_TRUE(table.weightsIncomplete);              // the device has no weight
    EXPECT_TRUE(table.hoists.isEmpty());
    ASSERT_EQ(table.hungObjects.size(), 2);
    EXPECT_EQ(table.hungObjects[0].name, QStringLiteral("LightingDevice"));
    EXPECT_DOUBLE_EQ(table.hungObjects[0].offset, 3500.0);
    EXPECT_DOUBLE_EQ(table.hungObjects[1].offset, 5000.0 + 3000.0 - 2000.0);
}

TEST_F(RigLoadTest, ChordsCountedAcrossTheRun)
{
    // A flat truss: two chords side by side; the second member drawn backwards.
    RigMemberObject *first = member(QStringLiteral("Straight Truss"), {0, 0, 50000}, 0.0, 10000);
    RigMemberObject *second = member(QStringLiteral("Straight Truss"), {10000, 0, 50000}, std::numbers::pi, 10000);
    for (RigMemberObject *m : {first, second}) {
        m->equipment()->setStringParameter(QStringLiteral("crossSectionShape"), QStringLiteral("Flat"));
        m->rebuildGeometry();
    }
    RigMemberObject::connectEnds(first, 1, second, 1);
    // Both on world y = -1500 (the run's right-hand chord), local y -1500 on the
    // first and +1500 on the reversed second.
    fixture(first, 0, QStringLiteral("1"), -1500);
    fixture(second, 0, QStringLiteral("1"), 1500);
    const RigLoad::RunLoad table = RigLoad::loadOfRun(&doc, first);
    ASSERT_EQ(table.hungObjects.size(), 2);
    EXPECT_EQ(table.hungObjects[0].chord, table.hungObjects[1].chord);
    EXPECT_NE(table.hungObjects[0].chord, -1);
}

TEST_F(RigLoadTest, RunsOfADocument)
{
    EXPECT_TRUE(RigLoad::runsOfDocument(&doc).isEmpty());
    EXPECT_TRUE(RigLoad::loadOfRun(nullptr, nullptr).pieces.isEmpty());
    EXPECT_TRUE(RigLoad::buildLoadTable(&doc, {}).name.isEmpty());
    RigMemberObject *a = member(QStringLiteral("Straight Truss"), {0, 0, 0}, 0.0, 10000);
    RigMemberObject *b = member(QStringLiteral("Lighting Position (Pipe)"), {0, 9000, 0}, 0.0, 10000);
    RigMemberObject *c = member(QStringLiteral("Straight Truss"), {10000, 0, 0}, 0.0, 10000);
    RigMemberObject::connectEnds(a, 1, c, 0);
    const QList<RigLoad::RunLoad> runs = RigLoad::runsOfDocument(&doc);
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs[0].pieces, (QList<RigMemberObject *>{a, c}));
    EXPECT_EQ(runs[1].pieces, QList<RigMemberObject *>{b});
    EXPECT_EQ(runs[0].name, a->label());
}

} // namespace
} // namespace Vorn
