// The DMX patch model: how a device's patch is read, and what validation finds.
// Invariants checked:
// - a patch is read only from int attributes; a missing or mistyped
//   "universe" or "address" makes it invalid, a footprint below 1 reads as 1;
// - only patched devices (universe and address at least 1) are validated;
// - every device whose range overlaps another in its universe is flagged, each
//   message names the partners the walk pairs, in walk order;
// - a footprint ending past channel 512 is flagged apart from overlaps, its
//   line first; equal ranges in different universes never clash.

#include "PatchTestSupport.h"

#include "scene/data/DmxPatch.h"
#include "scene/data/Document.h"
#include "scene/data/DocumentObjectRegistry.h"
#include "scene/data/LightingDevice.h"
#include "scene/data/LinkAttributes.h"
#include "scene/data/RectangleObject.h"

#include <QMap>

#include <gtest/gtest.h>

namespace Vorn {
namespace {

using VornTest::patchFixture;
using VornTest::setPatch;

// One device of a case: footprint -1 means the device has no "footprint"
// attribute at all (a personality without modes).
struct DmxPatchTestFixture
{
    const char *label;
    int universe;
    int address;
    int footprint;
};

struct DmxPatchTestCase
{
    const char *name;
    QList<DmxPatchTestFixture> fixtures;
    // label -> "overlap,overflow|message" for every device with an issue.
    QMap<QString, QString> expected;
};

QString dmxPatchTestIssue(bool overlap, bool overflow, const QString &message)
{
    return QStringLiteral("%1,%2|%3").arg(overlap ? "overlap" : "-", overflow ? "overflow" : "-", message);
}

QString dmxPatchTestOverlaps(const char *name, int universe, int from, int to)
{
    return QStringLiteral("Overlaps %1 (universe %2, addresses %3\u2013%4)").arg(QLatin1String(name)).arg(universe).arg(from).arg(to);
}

QString dmxPatchTestPast(int footprint, int from, int to)
{
    return QStringLiteral("Footprint %1 runs past channel 512 (addresses %2\u2013%3)").arg(footprint).arg(from).arg(to);
}

// A device with universe and address but no footprint attribute.
LightingDevice *dmxPatchTestBareDevice(Document &document, const QString &label)
{
    auto *device = document.createObject<LightingDevice>();
    AttributeDefinition universe;
    universe.key = QStringLiteral("universe");
    universe.valueType = AttributeDefinition::Int;
    AttributeDefinition address = universe;
    address.key = QStringLiteral("address");
    device->applySchema({universe, address});
    device->labelAttribute().set(label);
    return device;
}

class DmxPatchTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { registerDocumentObjectTypes(); }
};

TEST_F(DmxPatchTest, ReadingAPatch)
{
    Document doc;
    LightingDevice *fresh = patchFixture(doc, QStringLiteral("Fresh"), 12);
    const Patch::DmxPatch read = Patch::readPatch(fresh);
    EXPECT_TRUE(read.valid) << "a new device carries patch attributes";
    EXPECT_EQ(read.universe, 0);
    EXPECT_EQ(read.address, 0);
    EXPECT_EQ(read.footprint, 12);
    EXPECT_FALSE(read.isPatched());

    // Footprints of 0, below 0 or missing read as 1.
    for (int footprint : {0, -4}) {
        Patch::intAttribute(fresh, "footprint")->set(footprint);
        EXPECT_EQ(Patch::readPatch(fresh).footprint, 1) << footprint;
    }
    EXPECT_EQ(Patch::readPatch(dmxPatchTestBareDevice(doc, QStringLiteral("Bare"))).footprint, 1);

    // Without "address" (or with one of another kind) the patch is not valid,
    // even with a universe.
    auto *half = doc.createObject<LightingDevice>();
    AttributeDefinition universe;
    universe.key = QStringLiteral("universe");
    universe.valueType = AttributeDefinition::Int;
    AttributeDefinition textAddress;
    textAddress.key = QStringLiteral("address");
    textAddress.valueType = AttributeDefinition::Text;
    half->applySchema({universe, textAddress});
    Patch::intAttribute(half, "universe")->set(4);
    EXPECT_EQ(Patch::readPatch(half), Patch::DmxPatch{}) << "0/0, footprint 1, not valid";
    EXPECT_EQ(Patch::intAttribute(half, "address"), nullptr);
    EXPECT_NE(Patch::stringAttribute(half, "address"), nullptr);
    EXPECT_EQ(Patch::readPatch(nullptr), Patch::DmxPatch{});

    // Not a scene object: the origin; a placed device: its world location.
    auto *rectangle = doc.createObject<RectangleObject>();
    rectangle->locationAttribute().set(1, 2, 3);
    EXPECT_EQ(Patch::worldLocation(rectangle), (QList<double>{1, 2, 3}));
    EXPECT_EQ(Patch::worldLocation(nullptr), (QList<double>{0, 0, 0}));
    EXPECT_EQ(Patch::worldLocation(VornTest::patchFixture(doc, QStringLiteral("At"), 1, 15000, -2500, 600)),
              (QList<double>{15000, -2500, 600}));

    // The rig position is the label of the "position" target, as stored.
    LightingDevice *hung = patchFixture(doc, QStringLiteral("Hung"), 1);
    EXPECT_EQ(Patch::rigPosition(hung), QString());
    auto *pipe = doc.createObject<RectangleObject>();
    pipe->labelAttribute().set(QStringLiteral("1st Electric"));
    dynamic_cast<AttributeLink *>(hung->attribute(QStringLiteral("position")))->set(pipe);
    EXPECT_EQ(Patch::rigPosition(hung), QStringLiteral("1st Electric"));
    Patch::stringAttribute(hung, "purpose")->set(QStringLiteral("Front Wash"));
    EXPECT_EQ(Patch::purpose(hung), QStringLiteral("Front Wash"));
    EXPECT_EQ(Patch::purpose(fresh), QString());
}

TEST_F(DmxPatchTest, ValidationFindsOverlapsAndFootprintsPast512)
{
    const QList<DmxPatchTestCase> cases = {
        {"partial overlap",
         {{"A", 1, 1, 8}, {"B", 1, 5, 8}},
         {{"A", dmxPatchTestIssue(true, false, dmxPatchTestOverlaps("B", 1, 5, 12))},
          {"B", dmxPatchTestIssue(true, false, dmxPatchTestOverlaps("A", 1, 1, 8))}}},
        {"nested ranges: pairs with the one reaching furthest",
         {{"A", 1, 1, 10}, {"B", 1, 2, 4}, {"C", 1, 4, 3}},
         {{"A", dmxPatchTestIssue(true, false,
                                  dmxPatchTestOverlaps("B", 1, 2, 5) + "\n" + dmxPatchTestOverlaps("C", 1, 4, 6))},
          {"B", dmxPatchTestIssue(true, false, dmxPatchTestOverlaps("A", 1, 1, 10))},
          {"C", dmxPatchTestIssue(true, false, dmxPatchTestOverlaps("A", 1, 1, 10))}}},
        {"equal ranges",
         {{"A", 2, 40, 8}, {"B", 2, 40, 8}},
         {{"A", dmxPatchTestIssue(true, false, dmxPatchTestOverlaps("B", 2, 40, 47))},
          {"B", dmxPatchTestIssue(true, false, dmxPatchTestOverlaps("A", 2, 40, 47))}}},
        {"touching ranges do not overlap", {{"A", 1, 1, 8}, {"B", 1, 9, 8}}, {}},
        {"sharing one channel overlaps",
         {{"A", 1, 1, 8}, {"B", 1, 8, 8}},
         {{"A", dmxPatchTestIssue(true, false, dmxPatchTestOverlaps("B", 1, 8, 15))},
          {"B", dmxPatchTestIssue(true, false, dmxPatchTestOverlaps("A", 1, 1, 8))}}},
        {"footprint ending at 512", {{"A", 1, 505, 8}}, {}},
        {"footprint ending at 513",
         {{"A", 1, 506, 8}},
         {{"A", dmxPatchTestIssue(false, true, dmxPatchTestPast(8, 506, 513))}}},
        {"address past 512",
         {{"A", 1, 600, 1}, {"B", 1, 513, 1}},
         {{"A", dmxPatchTestIssue(false, true, dmxPatchTestPast(1, 600, 600))},
          {"B", dmxPatchTestIssue(false, true, dmxPatchTestPast(1, 513, 513))}}},
        {"overflow alone is no overlap",
         {{"A", 1, 505, 12}},
         {{"A", dmxPatchTestIssue(false, true, dmxPatchTestPast(12, 505, 516))}}},
        {"overflowing and overlapping: the footprint line first",
         {{"A", 1, 505, 12}, {"B", 1, 510, 1}},
         {{"A", dmxPatchTestIssue(true, true,
                                  dmxPatchTestPast(12, 505, 516) + "\n" + dmxPatchTestOverlaps("B", 1, 510, 510))},
          {"B", dmxPatchTestIssue(true, false, dmxPatchTestOverlaps("A", 1, 505, 516))}}},
        {"several universes",
         {{"A", 1, 500, 12}, {"B", 3, 100, 8}, {"C", 3, 1, 510}, {"D", 2, 1, 8}, {"E", 4, 1, 8}},
         {{"B", dmxPatchTestIssue(true, false, dmxPatchTestOverlaps("C", 3, 1, 510))},
          {"C", dmxPatchTestIssue(true, false, dmxPatchTestOverlaps("B", 3, 100, 107))}}},
        {"zero and missing footprints count as one channel",
         {{"A", 1, 10, 0}, {"B", 1, 10, -1}, {"C", 1, 11, 0}},
         {{"A", dmxPatchTestIssue(true, false, dmxPatchTestOverlaps("B", 1, 10, 10))},
          {"B", dmxPatchTestIssue(true, false, dmxPatchTestOverlaps("A", 1, 10, 10))}}},
        {"unpatched devices are never checked",
         {{"A", 0, 5, 600}, {"B", 3, 0, 600}, {"C", -1, 5, 8}, {"D", 1, -5, 8}, {"E", 1, 5, 1}},
         {}},
        {"a device without a name",
         {{"", 1, 1, 4}, {"B", 1, 2, 1}},
         {{"", dmxPatchTestIssue(true, false, dmxPatchTestOverlaps("B", 1, 2, 2))},
          {"B", dmxPatchTestIssue(true, false, dmxPatchTestOverlaps("(unnamed fixture)", 1, 1, 4))}}},
        {"no devices", {}, {}},
    };
    for (const DmxPatchTestCase &c : cases) {
        SCOPED_TRACE(c.name);
        Document doc;
        QList<DocumentObject *> devices;
        for (const DmxPatchTestFixture &f : c.fixtures) {
            const QString label = QString::fromLatin1(f.label);
            DocumentObject *device = f.footprint < 0 ? dmxPatchTestBareDevice(doc, label)
                                                     : patchFixture(doc, label, f.footprint);
            setPatch(device, f.universe, f.address);
            devices.append(device);
        }
        QMap<QString, QString> found;
        const Patch::PatchIssues issues = Patch::validatePatch(devices);
        for (auto it = issues.cbegin(); it != issues.cend(); ++it)
            found.insert(it.key()->label(), dmxPatchTestIssue(it->overlap, it->overflow, it->message));
        EXPECT_EQ(found, c.expected);
    }
}

TEST_F(DmxPatchTest, EqualAddressesPairTheSmallerIdFirst)
{
    // Three devices at one address: the one with the smallest id is the reach,
    // so the other two each name it, and it names both in id order.
    Document doc;
    QList<DocumentObject *> devices;
    for (const char *label : {"P", "Q", "R"}) {
        devices.append(patchFixture(doc, QString::fromLatin1(label), 4));
        setPatch(devices.last(), 7, 20);
    }
    QList<DocumentObject *> byId = devices;
    std::sort(byId.begin(), byId.end(), [](DocumentObject *a, DocumentObject *b) { return a->id() < b->id(); });
    const Patch::PatchIssues issues = Patch::validatePatch(devices);
    const QString first = byId[0]->label();
    EXPECT_EQ(issues.value(byId[0]).message,
              dmxPatchTestOverlaps(qPrintable(byId[1]->label()), 7, 20, 23) + "\n"
                  + dmxPatchTestOverlaps(qPrintable(byId[2]->label()), 7, 20, 23));
    EXPECT_EQ(issues.value(byId[1]).message, dmxPatchTestOverlaps(qPrintable(first), 7, 20, 23));
    EXPECT_EQ(issues.value(byId[2]).message, dmxPatchTestOverlaps(qPrintable(first), 7, 20, 23));
}

TEST_F(DmxPatchTest, PlanningAPatch)
{
    struct Case
    {
        const char *name;
        QList<int> footprints; // -1: an object without patch attributes
        int universe;
        int address;
        QStringList plan;
    };
    const QList<Case> cases = {
        {"packed from 1/1", {8, 8, 8}, 1, 1, {"1/1", "1/9", "1/17"}},
        {"rolls over when a footprint would pass 512", {12, 8, 510}, 1, 500, {"1/500", "2/1", "3/1"}},
        {"start address below 1 starts at 1", {1}, 1, 0, {"1/1"}},
        {"start address below 0 starts at 1", {1}, 1, -7, {"1/1"}},
        {"start address above 512 starts at 512, then rolls", {1, 1}, 1, 513, {"1/512", "2/1"}},
        {"start universe below 1 starts at 1", {4}, -3, 1, {"1/1"}},
        {"no upper universe", {2}, 63999, 512, {"64000/1"}},
        {"a footprint past 512 takes a universe of its own", {600, 1}, 1, 1, {"1/1", "2/1"}},
        {"devices without attributes are skipped", {8, -1, 8}, 1, 1, {"1/1", "0/0", "1/9"}},
        {"footprint 0 counts as one channel", {0, 1}, 1, 1, {"1/1", "1/2"}},
        {"nothing to plan", {}, 1, 1, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Document doc;
        QList<DocumentObject *> devices;
        for (int footprint : c.footprints) {
            if (footprint < 0)
                devices.append(doc.createObject<RectangleObject>());
            else
                devices.append(patchFixture(doc, QString(), footprint));
        }
        QStringList plan;
        for (const Patch::PatchSlot &slot : Patch::planPatch(devices, c.universe, c.address))
            plan.append(QStringLiteral("%1/%2").arg(slot.universe).arg(slot.address));
        EXPECT_EQ(plan, c.plan);
        for (DocumentObject *device : std::as_const(devices))
            EXPECT_FALSE(Patch::readPatch(device).isPatched()) << "planning writes nothing";
    }
}

} // namespace
} // namespace Vorn
