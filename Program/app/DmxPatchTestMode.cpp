#include "app/DmxPatchTestMode.h"

#include "app/HeadlessArguments.h"
#include "ops/PatchOperations.h"
#include "scene/data/Attribute.h"
#include "scene/data/DmxPatch.h"
#include "scene/data/Document.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/FixtureOrdering.h"
#include "scene/data/LightingDevice.h"
#include "scene/data/ObjectTypeResolution.h"

#include <QTextStream>

#include <cstdio>

namespace Vorn {

namespace {

using DmxPatchTestList = QList<DocumentObject *>;

// A fixture as a placement makes one, with the seed schema, a name and a
// footprint; set outside any transaction, so no undo step.
LightingDevice *dmxPatchTestDevice(Document &document, ObjectType *type, const QString &name, int footprint,
                                   double x = 0.0, double y = 0.0)
{
    auto *device = document.createObject<LightingDevice>();
    device->labelAttribute().set(name);
    applyTypeSchemaToDevice(device, type);
    if (AttributeInt *count = Patch::intAttribute(device, "footprint"))
        count->set(footprint);
    device->locationAttribute().set(x, y, 0.0);
    return device;
}

void dmxPatchTestSetInt(DocumentObject *device, const char *name, int value)
{
    if (AttributeInt *attribute = Patch::intAttribute(device, name))
        attribute->set(value);
}

int dmxPatchTestChannel(DocumentObject *device)
{
    const AttributeInt *channel = Patch::intAttribute(device, "channel");
    return channel ? channel->get() : 0;
}

QString dmxPatchTestUnit(DocumentObject *device)
{
    const AttributeString *unit = Patch::stringAttribute(device, "unitNumber");
    return unit ? unit->get() : QString();
}

bool dmxPatchTestAt(DocumentObject *device, int universe, int address)
{
    const Patch::DmxPatch patch = Patch::readPatch(device);
    return patch.universe == universe && patch.address == address;
}

bool dmxPatchTestUnpatched(DocumentObject *device)
{
    const Patch::DmxPatch patch = Patch::readPatch(device);
    return patch.universe <= 0 || patch.address <= 0;
}

DmxPatchTestList dmxPatchTestOrdered(DmxPatchTestList devices, Patch::SortKey key, bool descending = false)
{
    Patch::orderFixtures(devices, key, descending);
    return devices;
}

// The checks on a document of their own, gone before the verdict is printed.
// False, having printed why, when the seed catalog has no fixture type.
bool dmxPatchTestChecks(QTextStream &out, bool &pass)
{
    Document doc;
    ObjectType *type = ensureObjectType(&doc, QStringLiteral("Lighting Device"));
    if (!type) {
        out << "FAIL: no Lighting Device seed type\n";
        out.flush();
        return false;
    }
    const auto check = [&out, &pass](bool ok, const char *text) { checkLine(out, pass, ok, text); };

    LightingDevice *a = dmxPatchTestDevice(doc, type, QStringLiteral("A"), 12);
    LightingDevice *b = dmxPatchTestDevice(doc, type, QStringLiteral("B"), 8);
    LightingDevice *c = dmxPatchTestDevice(doc, type, QStringLiteral("C"), 510);
    const DmxPatchTestList abc = {a, b, c};

    check(Patch::readPatch(a).valid && dmxPatchTestUnpatched(a),
          "seed bag materialises; default = unpatched (universe/address 0)");
    check(Ops::patchFixtures(&doc, abc, 1, 500), "patch op ran");
    check(dmxPatchTestAt(a, 1, 500), "A at 1/500 (spans 500-511, fits)");
    check(dmxPatchTestAt(b, 2, 1), "B rolls to 2/1 (512+8-1 would pass 512)");
    check(dmxPatchTestAt(c, 3, 1), "C rolls to 3/1 (footprint 510 would pass 512)");
    doc.undo();
    check(dmxPatchTestUnpatched(a) && dmxPatchTestUnpatched(b) && dmxPatchTestUnpatched(c),
          "one undo step restores all three fixtures to unpatched");
    doc.redo();
    check(dmxPatchTestAt(c, 3, 1), "redo re-applies");

    dmxPatchTestSetInt(b, "universe", 3);
    dmxPatchTestSetInt(b, "address", 100);
    Patch::PatchIssues issues = Patch::validatePatch(abc);
    check(issues.value(b).overlap && issues.value(c).overlap, "overlap detected on both B and C (universe 3)");
    check(!issues.value(a).overlap && !issues.value(a).overflow, "A unaffected");
    dmxPatchTestSetInt(a, "address", 505);
    issues = Patch::validatePatch(abc);
    check(issues.value(a).overflow, "past-512 overflow detected on A");
    check(!issues.value(a).overlap, "overflow alone is not an overlap");

    check(Ops::renumberUnits(&doc, abc, 101), "renumber op ran");
    check(dmxPatchTestUnit(a) == QLatin1String("101") && dmxPatchTestUnit(b) == QLatin1String("102")
              && dmxPatchTestUnit(c) == QLatin1String("103"),
          "units renumbered 101/102/103");
    doc.undo();
    check(dmxPatchTestUnit(a).isEmpty(), "one undo step reverts the renumber");
    check(Ops::numberChannels(&doc, abc, 1), "channel op ran");
    check(dmxPatchTestChannel(a) == 1 && dmxPatchTestChannel(c) == 3, "channels numbered 1/2/3");

    a->locationAttribute().set(20.0, 0.0, 0.0);
    b->locationAttribute().set(30.0, 0.0, 0.0);
    c->locationAttribute().set(10.0, 0.0, 0.0);
    DmxPatchTestList order = dmxPatchTestOrdered(abc, Patch::SortKey::X);
    check(order == DmxPatchTestList{c, a, b}, "sort by Position X ascending = C, A, B (left to right)");
    (void)Ops::numberChannels(&doc, order, 1);
    check(dmxPatchTestChannel(c) == 1 && dmxPatchTestChannel(a) == 2 && dmxPatchTestChannel(b) == 3,
          "channels follow the X sort order (C=1, A=2, B=3)");
    doc.undo();
    order = dmxPatchTestOrdered(abc, Patch::SortKey::X, true);
    check(order.first() == b && order.last() == c, "sort by Position X descending = B first, C last");

    Patch::stringAttribute(a, "purpose")->set(QStringLiteral("Front Wash"));
    Patch::stringAttribute(b, "purpose")->set(QStringLiteral("Back Light"));
    order = dmxPatchTestOrdered(abc, Patch::SortKey::Purpose);
    check(order == DmxPatchTestList{b, a, c}, "sort by Purpose = Back Light, Front Wash, then empty (C) last");
    (void)Ops::patchFixtures(&doc, order, 1, 1);
    check(Patch::readPatch(b).address == 1 && Patch::readPatch(a).address == Patch::readPatch(b).footprint + 1,
          "patch addresses follow the Purpose sort order (B then A)");
    doc.undo();
    order = dmxPatchTestOrdered(abc, Patch::SortKey::Purpose, true);
    check(order.last() == c, "empty Purpose (C) still sorts last when descending");

    const QPointF grid[] = {{0, 0}, {10, 0}, {20, 0}, {0, 15}, {10, 15}, {20, 15}};
    DmxPatchTestList f;
    for (int i = 0; i < 6; ++i)
        f.append(dmxPatchTestDevice(doc, type, QStringLiteral("G%1").arg(i), 1, grid[i].x(), grid[i].y()));
    order = dmxPatchTestOrdered(f, Patch::SortKey::Line);
    check(order == DmxPatchTestList{f[0], f[3], f[1], f[4], f[2], f[5]},
          "Line sort: ascending X groups (f0,f3,f1,f4,f2,f5)");
    order = dmxPatchTestOrdered(f, Patch::SortKey::Serpentine);
    check(order.mid(0, 3) == DmxPatchTestList{f[0], f[1], f[2]}, "Serpentine sort: row 0 is f0,f1,f2 (L to R)");
    check(order.mid(3) == DmxPatchTestList{f[5], f[4], f[3]}, "Serpentine sort: row 1 is f5,f4,f3 (R to L)");
    order = dmxPatchTestOrdered(f, Patch::SortKey::LoopBack);
    check(order.mid(0, 3) == DmxPatchTestList{f[0], f[1], f[2]}, "LoopBack sort: row 0 is f0,f1,f2 (L to R)");
    check(order.mid(3) == DmxPatchTestList{f[3], f[4], f[5]}, "LoopBack sort: row 1 is f3,f4,f5 (L to R)");
    order = dmxPatchTestOrdered(f, Patch::SortKey::Serpentine, true);
    check(order.first() == f[3] && order.last() == f[0], "Serpentine descending: reversed route (f3 first, f0 last)");

    const QPointF compass[] = {{50, 40}, {60, 50}, {50, 60}, {40, 50}}; // N, E, S, W; plan y downwards
    DmxPatchTestList around;
    for (const QPointF &at : compass)
        around.append(dmxPatchTestDevice(doc, type, QString(), 1, at.x(), at.y()));
    order = dmxPatchTestOrdered(around, Patch::SortKey::Circle);
    check(order == around, "Circle sort: N, E, S, W in CCW angular order from centroid");
    return true;
}

} // namespace

int runDmxPatchTest(const QStringList &)
{
    QTextStream out(stdout);
    bool pass = true;
    if (!dmxPatchTestChecks(out, pass))
        return 1;
    out << (pass ? "PASS" : "FAIL") << "\n";
    out.flush();
    return pass ? 0 : 1;
}

} // namespace Vorn
