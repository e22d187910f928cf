// Fixture ordering over fixed rigs, by every key and route variant.
// Invariants checked:
// - every order keeps exactly the same devices and changes no document data;
// - coordinate and text ties break ascending on x', y', z in both directions,
//   and devices without a position or purpose end the list in both;
// - routes sort stably by their value, so devices sharing one keep list order;
// - mirror negates x first, quarter turns then turn the plan; z never turns.

#include "PatchTestSupport.h"

#include "scene/data/Document.h"
#include "scene/data/DocumentObjectRegistry.h"
#include "scene/data/FixtureOrdering.h"
#include "scene/data/LinkAttributes.h"
#include "scene/data/RectangleObject.h"

#include <QPointF>

#include <gtest/gtest.h>

namespace Vorn {
namespace {

using Patch::SortKey;

struct FixtureOrderingSpot
{
    const char *label;
    double x;
    double y;
    double z;
    const char *position; // the label of the rig position, "" for none
    const char *purpose;
};

struct FixtureOrderingRig
{
    const char *name;
    QList<FixtureOrderingSpot> spots; // in list order
};

struct FixtureOrderingCase
{
    const char *rig;
    SortKey key;
    bool descending;
    int quarterTurns;
    bool mirror;
    const char *order;
};

const QList<FixtureOrderingRig> &fixtureOrderingRigs()
{
    static const QList<FixtureOrderingRig> rigs = {
        // Four fixtures along one pipe, listed out of order.
        {"pipe",
         {{"p3", 2000, 0, 0, "Pipe", ""},
          {"p1", 0, 0, 0, "Pipe", ""},
          {"p4", 3000, 0, 0, "Pipe", ""},
          {"p2", 1000, 0, 0, "Pipe", ""}}},
        // Two rows of three (scene units).
        {"rows",
         {{"f0", 0, 0, 0, "", ""},
          {"f1", 10, 0, 0, "", ""},
          {"f2", 20, 0, 0, "", ""},
          {"f3", 0, 15, 0, "", ""},
          {"f4", 10, 15, 0, "", ""},
          {"f5", 20, 15, 0, "", ""}}},
        // A 3 x 3 grid: the letter is the column (x), the digit the row (y).
        {"grid",
         {{"c3", 2000, 2000, 0, "", ""},
          {"b2", 1000, 1000, 0, "", ""},
          {"a1", 0, 0, 0, "", ""},
          {"c1", 2000, 0, 0, "", ""},
          {"b3", 1000, 2000, 0, "", ""},
          {"a2", 0, 1000, 0, "", ""},
          {"c2", 2000, 1000, 0, "", ""},
          {"b1", 1000, 0, 0, "", ""},
          {"a3", 0, 2000, 0, "", ""}}},
        // Two trusses at different trims, one fixture hung on neither.
        {"trusses",
         {{"t1", 0, 0, 5000, "Truss B", "Back Light"},
          {"t2", 1000, 0, 5000, "Truss B", "Front Wash"},
          {"t3", 500, 4000, 6000, "truss a", "back light"},
          {"t4", 1500, 4000, 6000, "truss a", ""},
          {"t5", 200, 2000, 0, "", "Area 1"}}},
        // Four around a centre (plan y downwards: N is the smallest y).
        {"compass", {{"S", 50, 60, 0, "", ""}, {"W", 40, 50, 0, "", ""}, {"N", 50, 40, 0, "", ""}, {"E", 60, 50, 0, "", ""}}},
        // Three fixtures at the same coordinates.
        {"same spot", {{"e2", 100, 100, 0, "", ""}, {"e3", 100, 100, 0, "", ""}, {"e1", 100, 100, 0, "", ""}}},
    };
    return rigs;
}

class FixtureOrderingTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { registerDocumentObjectTypes(); }

    QList<DocumentObject *> build(const FixtureOrderingRig &rig)
    {
        QHash<QString, RectangleObject *> positions;
        QList<DocumentObject *> devices;
        for (const FixtureOrderingSpot &spot : rig.spots) {
            LightingDevice *device =
                VornTest::patchFixture(doc, QString::fromLatin1(spot.label), 1, spot.x, spot.y, spot.z);
            const QString position = QString::fromLatin1(spot.position);
            if (!position.isEmpty()) {
                RectangleObject *&host = positions[position];
                if (!host) {
                    host = doc.createObject<RectangleObject>();
                    host->labelAttribute().set(position);
                }
                dynamic_cast<AttributeLink *>(device->attribute(QStringLiteral("position")))->set(host);
            }
            Patch::stringAttribute(device, "purpose")->set(QString::fromLatin1(spot.purpose));
            devices.append(device);
        }
        return devices;
    }

    Document doc;
};

TEST_F(FixtureOrderingTest, OrdersByEveryKey)
{
    const QList<FixtureOrderingCase> cases = {
        {"pipe", SortKey::X, false, 0, false, "p1,p2,p3,p4"},
        {"pipe", SortKey::X, true, 0, false, "p4,p3,p2,p1"},
        {"pipe", SortKey::Y, false, 0, false, "p1,p2,p3,p4"},
        {"pipe", SortKey::Y, true, 0, false, "p1,p2,p3,p4"}, // all tie: x ascending
        {"pipe", SortKey::Position, true, 0, false, "p1,p2,p3,p4"},
        {"pipe", SortKey::Serpentine, false, 0, false, "p1,p2,p3,p4"}, // one row
        {"pipe", SortKey::LoopBack, true, 0, false, "p4,p3,p2,p1"},
        {"pipe", SortKey(42), false, 0, false, "p1,p2,p3,p4"}, // unknown keys order by x

        {"rows", SortKey::Line, false, 0, false, "f0,f3,f1,f4,f2,f5"},
        {"rows", SortKey::Line, true, 0, false, "f2,f5,f1,f4,f0,f3"},
        {"rows", SortKey::Line, false, 1, false, "f3,f4,f5,f0,f1,f2"},
        {"rows", SortKey::Line, false, 0, true, "f2,f5,f1,f4,f0,f3"},
        {"rows", SortKey::Line, false, 4, false, "f0,f3,f1,f4,f2,f5"}, // four turns: none
        {"rows", SortKey::Line, false, -1, false, "f0,f1,f2,f3,f4,f5"}, // -1 is three turns
        {"rows", SortKey::Y, false, 0, false, "f0,f1,f2,f3,f4,f5"},
        {"rows", SortKey::Y, true, 0, false, "f3,f4,f5,f0,f1,f2"},
        {"rows", SortKey::Serpentine, false, 0, false, "f0,f1,f2,f5,f4,f3"},
        {"rows", SortKey::Serpentine, true, 0, false, "f3,f4,f5,f2,f1,f0"},
        {"rows", SortKey::Serpentine, false, 1, false, "f3,f0,f1,f4,f5,f2"},
        {"rows", SortKey::Serpentine, false, 2, false, "f5,f4,f3,f0,f1,f2"},
        {"rows", SortKey::Serpentine, false, 3, false, "f2,f5,f4,f1,f0,f3"},
        {"rows", SortKey::Serpentine, false, 0, true, "f2,f1,f0,f3,f4,f5"},
        {"rows", SortKey::LoopBack, false, 0, false, "f0,f1,f2,f3,f4,f5"},
        {"rows", SortKey::LoopBack, true, 0, false, "f5,f4,f3,f2,f1,f0"},
        {"rows", SortKey::Circle, false, 0, false, "f0,f1,f2,f5,f4,f3"},
        {"rows", SortKey::Spiral, false, 0, false, "f4,f1,f5,f3,f0,f2"},

        {"grid", SortKey::X, false, 0, false, "a1,a2,a3,b1,b2,b3,c1,c2,c3"},
        {"grid", SortKey::Line, false, 0, false, "a1,a2,a3,b2,b3,b1,c3,c1,c2"}, // columns keep list order
        {"grid", SortKey::Line, true, 0, false, "c3,c1,c2,b2,b3,b1,a1,a2,a3"},
        {"grid", SortKey::Serpentine, false, 0, false, "a1,b1,c1,c2,b2,a2,a3,b3,c3"},
        {"grid", SortKey::LoopBack, false, 0, false, "a1,b1,c1,a2,b2,c2,a3,b3,c3"},
        {"grid", SortKey::LoopBack, false, 1, false, "a3,a2,a1,b3,b2,b1,c3,c2,c1"},
        {"grid", SortKey::LoopBack, false, 1, true, "c3,c2,c1,b3,b2,b1,a3,a2,a1"},

        {"trusses", SortKey::Position, false, 0, false, "t3,t4,t1,t2,t5"},
        {"trusses", SortKey::Position, true, 0, false, "t1,t2,t3,t4,t5"},
        {"trusses", SortKey::Purpose, false, 0, false, "t5,t1,t3,t2,t4"},
        {"trusses", SortKey::Purpose, true, 0, false, "t2,t1,t3,t5,t4"},
        {"trusses", SortKey::Purpose, false, 0, true, "t5,t3,t1,t2,t4"}, // ties by mirrored x
        {"trusses", SortKey::Z, false, 0, false, "t5,t1,t2,t3,t4"},
        {"trusses", SortKey::Z, true, 2, false, "t4,t3,t2,t1,t5"}, // z never turns; ties by turned x

        {"compass", SortKey::Circle, false, 0, false, "N,E,S,W"},
        {"compass", SortKey::Circle, true, 0, false, "W,S,E,N"},
        {"compass", SortKey::Circle, false, 1, false, "W,N,E,S"},

        {"same spot", SortKey::X, false, 0, false, "e2,e3,e1"},
        {"same spot", SortKey::X, true, 0, false, "e2,e3,e1"},
        {"same spot", SortKey::Line, true, 0, false, "e2,e3,e1"},
        {"same spot", SortKey::Serpentine, true, 0, false, "e1,e3,e2"},
        {"same spot", SortKey::Circle, false, 0, false, "e2,e3,e1"},
        {"same spot", SortKey::Spiral, true, 0, false, "e2,e3,e1"},
    };
    for (const FixtureOrderingCase &c : cases) {
        const FixtureOrderingRig *rig = nullptr;
        for (const FixtureOrderingRig &candidate : fixtureOrderingRigs()) {
            if (QLatin1String(candidate.name) == QLatin1String(c.rig))
                rig = &candidate;
        }
        ASSERT_NE(rig, nullptr) << c.rig;
        SCOPED_TRACE(testing::Message() << c.rig << " key " << int(c.key) << (c.descending ? " descending" : "")
                                        << " turns " << c.quarterTurns << (c.mirror ? " mirrored" : ""));
        QList<DocumentObject *> devices = build(*rig);
        const int steps = int(doc.undoTexts().size());
        Patch::orderFixtures(devices, c.key, c.descending, c.quarterTurns, c.mirror);
        EXPECT_EQ(VornTest::labelsOf(devices), QString::fromLatin1(c.order));
        EXPECT_EQ(int(doc.undoTexts().size()), steps);
        EXPECT_FALSE(doc.hasOpenTransaction());
    }
}

TEST_F(FixtureOrderingTest, ShortListsAndRowBins)
{
    for (int key = 0; key <= 9; ++key) {
        QList<DocumentObject *> none;
        Patch::orderFixtures(none, SortKey(key), true, 1, true);
        EXPECT_TRUE(none.isEmpty());
        QList<DocumentObject *> one{VornTest::patchFixture(doc, QStringLiteral("only"), 1, 5, 5)};
        Patch::orderFixtures(one, SortKey(key), true, 3, true);
        EXPECT_EQ(VornTest::labelsOf(one), QStringLiteral("only"));
    }

    // Row bins are a tenth of the y' extent, never under one scene unit.
    const struct
    {
        QList<QPointF> points; // x', y'
        QList<double> values;
    } bins[] = {
        // Extent 5: bins of 1 (not 0.5), so y' 0 and 0.6 share row 0, ordered by x'.
        {{{1, 0}, {2, 5}, {0, 0.6}}, {1, 2, 0}},
        // Extent 100: bins of 10, so y' 0 and 5 share row 0.
        {{{1, 0}, {2, 100}, {0, 5}}, {1, 2, 0}},
        // No extent: one row.
        {{{2, 3}, {0, 3}, {1, 3}}, {2, 0, 1}},
        // The largest y' alone in the last row.
        {{{0, 0}, {1, 100}, {2, 100}, {3, 50}}, {0, 2, 3, 1}},
    };
    for (const auto &bin : bins) {
        QList<Patch::RouteItem> items;
        for (const QPointF &point : bin.points)
            items.append({nullptr, point.x(), point.y(), -1.0});
        Patch::assignRowRoute(items, false);
        QList<double> values;
        for (const Patch::RouteItem &item : std::as_const(items))
            values.append(item.route);
        EXPECT_EQ(values, bin.values);
    }
}

} // namespace
} // namespace Vorn
