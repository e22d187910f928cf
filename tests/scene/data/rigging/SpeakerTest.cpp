// Invariants checked here:
// - Speaker and truss profile texts: written and read back unchanged, optional
//   members left out, wrong kinds rejected, wrong types falling back.
// - Cabinet bodies from the attributes with their fallbacks, in poses; arrays
//   hinged at the front edges with accumulated splay, a flybar on top, plan
//   bounds and joints, weights kept current without needless writes.
// - Editing, undoing and redoing a cabinet or array parameter regenerates the
//   mesh at once.

#include "scene/data/EquipmentFootprint.h"
#include "scene/data/SceneObject3D.h"
#include "scene/data/SpeakerArrayLayout.h"
#include "scene/data/SpeakerArrayObject.h"
#include "scene/data/SpeakerCabinet.h"
#include "scene/data/SpeakerObject.h"
#include "scene/data/TrussProfile.h"

#include "MeshChecks.h"
#include "RiggingTestSupport.h"

#include <numbers>

namespace Vorn {
namespace {

using Testing::expectNearVec;

SpeakerProfile speakerTestCabinet()
{
    SpeakerProfile cabinet;
    cabinet.name = QStringLiteral("Line Array 10in");
    cabinet.family = QStringLiteral("LA");
    cabinet.width = 8000;
    cabinet.height = 3000;
    cabinet.rearHeight = 2000;
    cabinet.depth = 4000;
    cabinet.weightKg = 40;
    return cabinet;
}

class SpeakerTest : public Testing::RiggingTest
{
};

TEST_F(SpeakerTest, SpeakerProfileText)
{
    SpeakerProfile plain;
    const QString text = SpeakerProfile::toJson(plain);
    for (const char *absent : {"splayAngles", "coverageH", "maxSPL", "impedance", "powerRating", "maxLoadKg",
                               "maxElements"})
        EXPECT_FALSE(text.contains(QLatin1String(absent))) << absent;
    EXPECT_EQ(SpeakerProfile::fromJson(text), plain);

    SpeakerProfile full = speakerTestCabinet();
    full.manufacturer.clear(); // written and read back as empty, not "Generic"
    full.cabinetKind = SpeakerCabinetKind::Subwoofer;
    full.splayAngles = {0, 1.5, 10};
    full.coverageH = 90;
    full.maxElements = 12;
    full.maxLoadKg = 900;
    full.flyable = false;
    EXPECT_EQ(SpeakerProfile::fromJson(SpeakerProfile::toJson(full)), full);

    const struct
    {
        const char *text;
        bool accepted;
        std::function<void(const SpeakerProfile &)> check;
    } cases[] = {
        {R"({"kind":"speaker-profile","height":4000})", true, [](const SpeakerProfile &p) { EXPECT_EQ(p.rearHeight, 4000.0); }},
        {R"({"kind":"speaker-profile"})", true,
         [](const SpeakerProfile &p) {
             EXPECT_EQ(p.height, 3500.0);
             EXPECT_EQ(p.rearHeight, 3500.0);
             EXPECT_EQ(p.manufacturer, QStringLiteral("Generic"));
         }},
        {R"({"kind":"speaker-profile","cabinetKind":"Subwoofer"})", true,
         [](const SpeakerProfile &p) { EXPECT_EQ(p.cabinetKind, SpeakerCabinetKind::LineArray); }},
        {R"({"kind":"speaker-profile","cabinetKind":"FLYBAR"})", true,
         [](const SpeakerProfile &p) { EXPECT_EQ(p.cabinetKind, SpeakerCabinetKind::LineArray); }},
        {R"({"kind":"speaker-profile","cabinetKind":"flybar"})", true,
         [](const SpeakerProfile &p) { EXPECT_EQ(p.cabinetKind, SpeakerCabinetKind::Flybar); }},
        {R"({"kind":"speaker-profile","maxElements":12})", true, [](const SpeakerProfile &p) { EXPECT_EQ(p.maxElements, 12); }},
        {R"({"kind":"speaker-profile","maxElements":"12"})", true, [](const SpeakerProfile &p) { EXPECT_EQ(p.maxElements, 0); }},
        {R"({"kind":"speaker-profile","maxElements":1.5})", true, [](const SpeakerProfile &p) { EXPECT_EQ(p.maxElements, 0); }},
        {R"({"kind":"speaker-profile","flyable":false})", true, [](const SpeakerProfile &p) { EXPECT_FALSE(p.flyable); }},
        {R"({"kind":"speaker-profile","flyable":"false"})", true, [](const SpeakerProfile &p) { EXPECT_TRUE(p.flyable); }},
        {R"({"kind":"speaker-profile","splayAngles":[1,"x",3]})", true,
         [](const SpeakerProfile &p) { EXPECT_EQ(p.splayAngles, (QList<double>{1, 0, 3})); }},
        {R"({"kind":"speaker-profile ","width":1})", false, nullptr},
        {R"({"kind":"truss-profile"})", false, nullptr},
        {R"([1,2])", false, nullptr},
        {"not json", false, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<SpeakerProfile> read = SpeakerProfile::fromJson(QString::fromUtf8(c.text));
        ASSERT_EQ(read.has_value(), c.accepted);
        if (read)
            c.check(*read);
    }
    EXPECT_EQ(speakerCabinetKindKey(SpeakerCabinetKind(7)), QStringLiteral("line-array"));
    EXPECT_EQ(speakerCabinetKindLabel(SpeakerCabinetKind::PointSource), QStringLiteral("Point Source"));
    EXPECT_EQ(speakerCabinetKindFromLabel(QStringLiteral("Flybar")), SpeakerCabinetKind::Flybar);
}

TEST_F(SpeakerTest, TrussProfileText)
{
    TrussProfile generic;
    generic.name = QStringLiteral("Generic");
    EXPECT_EQ(TrussProfile::toJson(generic),
              QStringLiteral(R"({"chordDiameter":500,"height":3000,"kind":"truss-profile","length":20000,"name":"Generic","shape":"Square","width":3000})"));
    TrussProfile odd;
    odd.shape = CrossSectionShape(9);
    odd.width = -5;
    EXPECT_EQ(TrussProfile::fromJson(TrussProfile::toJson(odd))->shape, CrossSectionShape::Square);
    TrussProfile ladder;
    ladder.shape = CrossSectionShape::Ladder;
    ladder.length = 12345.5;
    EXPECT_EQ(TrussProfile::fromJson(TrussProfile::toJson(ladder)), ladder);

    const std::optional<TrussProfile> least = TrussProfile::fromJson(QStringLiteral(R"({"kind":"truss-profile"})"));
    ASSERT_TRUE(least);
    EXPECT_EQ(*least, TrussProfile());
    const std::optional<TrussProfile> typed = TrussProfile::fromJson(
        QStringLiteral(R"({"kind":"truss-profile","width":"3000","height":-5,"shape":"ladder"})"));
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->width, 3000.0);
    EXPECT_EQ(typed->height, -5.0);
    EXPECT_EQ(typed->shape, CrossSectionShape::Ladder);
    for (const char *rejected : {R"({"kind":"Truss-Profile"})", R"({"name":"x"})", "[]", "", "{"})
        EXPECT_FALSE(TrussProfile::fromJson(QString::fromUtf8(rejected))) << rejected;
}

TEST_F(SpeakerTest, CabinetBodies)
{
    SpeakerProfile box;
    box.height = 3500;
    box.rearHeight = 9000; // larger than the height: a plain box
    std::vector<glm::dvec3> triangles, edges;
    speakerCabinetMesh(box, CabinetPose(), triangles, edges);
    ASSERT_EQ(triangles.size(), 36u);
    ASSERT_EQ(edges.size(), 24u);
    EXPECT_TRUE(Testing::meshIsClosed(triangles));
    EXPECT_NEAR(Testing::meshVolume(triangles), 10000.0 * 3500.0 * 5000.0, 1e-3);

    SpeakerProfile wedge;
    wedge.rearHeight = 2000;
    triangles.clear();
    edges.clear();
    speakerCabinetMesh(wedge, CabinetPose(), triangles, edges);
    EXPECT_TRUE(Testing::meshIsClosed(triangles));
    // Rear face from 750 to 2750, front from 0 to 3500: a trapezoid prism.
    EXPECT_NEAR(Testing::meshVolume(triangles), 10000.0 * 5000.0 * (3500.0 + 2000.0) / 2.0, 1e-3);
    EXPECT_EQ(edges[0], glm::dvec3(-2500, -5000, 750));
    EXPECT_EQ(edges[1], glm::dvec3(2500, -5000, 0));

    // A pose turns about Y through the pivot and puts the pivot on the offset.
    const CabinetPose pose{std::numbers::pi / 2, {0, 0, 3500}, {10, 20, 30}};
    expectNearVec(pose.map({0, 0, 3500}), {10, 20, 30});
    expectNearVec(pose.map({2500, 0, 3500}), {10, 20, 30 - 2500}); // the front tips down

    // Attribute fallbacks.
    EquipmentObject *equipment = equipmentOf(QStringLiteral("Speaker"));
    for (const char *key : {"width", "height", "depth", "rearHeight"}) {
        AttributeDefinition definition;
        definition.key = QLatin1String(key);
        definition.valueType = AttributeDefinition::Float;
        equipment->applySchema({definition});
    }
    equipment->setNumberParameter(QStringLiteral("width"), 0);
    equipment->setNumberParameter(QStringLiteral("height"), -4);
    const SpeakerProfile read = speakerCabinetSpec(equipment);
    EXPECT_EQ(read.width, 10000.0);
    EXPECT_EQ(read.height, 3500.0);
    EXPECT_EQ(read.rearHeight, 3500.0);
    EXPECT_EQ(read.depth, 5000.0);
    EXPECT_EQ(speakerCabinetSpec(nullptr), SpeakerProfile());
}

TEST_F(SpeakerTest, PlacedCabinetFollowsItsParameters)
{
    ObjectType *type = ensureObjectType(&doc, QStringLiteral("Speaker"));
    SpeakerProfile nameless;
    nameless.model.clear();
    SpeakerObject *unnamed = SpeakerObject::create(&doc, type, nameless, {0, 0, 0}, 0.0);
    ASSERT_NE(unnamed, nullptr);
    EXPECT_EQ(unnamed->label(), QStringLiteral("Speaker"));
    EXPECT_EQ(SpeakerObject::create(&doc, nullptr, nameless, {}, 0.0), nullptr);
    EXPECT_EQ(SpeakerObject::create(nullptr, type, nameless, {}, 0.0), nullptr);

    doc.openTransaction(QStringLiteral("Place"));
    SpeakerObject *speaker = SpeakerObject::create(&doc, type, speakerTestCabinet(), {100, 200, 3000}, 0.5);
    doc.commitTransaction();
    ASSERT_NE(speaker, nullptr);
    EquipmentObject *equipment = speaker->equipment();
    EXPECT_EQ(equipment->stringParameter(QStringLiteral("cabinetKind")), QStringLiteral("Line Array"));
    EXPECT_EQ(equipment->representation2DAttribute().get(), 3);
    const std::vector<glm::dvec3> *mesh = &speaker->object3D()->meshVerticesAttribute().get();
    ASSERT_EQ(mesh->size(), 36u);
    EXPECT_EQ(Testing::meshZRange(*mesh), (std::pair<double, double>{0.0, 3000.0}));
    EXPECT_EQ(equipmentFootprint(equipment), QRectF(-2000, -4000, 4000, 8000));

    // An edit regenerates the body at once; undo and redo do too.
    doc.openTransaction(QStringLiteral("Change Height"));
    equipment->setNumberParameter(QStringLiteral("height"), 4000);
    doc.commitTransaction();
    EXPECT_EQ(Testing::meshZRange(*mesh).second, 4000.0);
    doc.undo();
    EXPECT_EQ(Testing::meshZRange(*mesh).second, 3000.0);
    doc.redo();
    EXPECT_EQ(Testing::meshZRange(*mesh).second, 4000.0);

    // Deleted and brought back: with its mesh, and following its parameters again.
    const UniqueId id = speaker->id();
    const QList<UniqueId> parts{speaker->object3D()->id(), equipment->id(), id};
    doc.openTransaction(QStringLiteral("Delete"));
    doc.removeObjects(parts);
    doc.commitTransaction();
    doc.undo();
    auto *back = qobject_cast<SpeakerObject *>(doc.findObject(id));
    ASSERT_NE(back, nullptr);
    mesh = &back->object3D()->meshVerticesAttribute().get();
    EXPECT_EQ(Testing::meshZRange(*mesh).second, 4000.0);
    back->equipment()->setNumberParameter(QStringLiteral("height"), 5000);
    EXPECT_EQ(Testing::meshZRange(*mesh).second, 5000.0);

    auto *copy = qobject_cast<SpeakerObject *>(back->clone(&doc));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->object3D(), back->object3D());
    EXPECT_EQ(copy->object3D()->meshVerticesAttribute().get(), *mesh);
}

TEST_F(SpeakerTest, SplayTexts)
{
    EXPECT_EQ(parseSplayAngles(QStringLiteral("0, 1;2  5\u00b0"), 7), (QList<double>{0, 1, 2, 5, 5, 5, 5}));
    EXPECT_EQ(parseSplayAngles(QString(), 3), (QList<double>{0, 0, 0}));
    EXPECT_EQ(parseSplayAngles(QStringLiteral("word 3"), 3), (QList<double>{3, 3, 3}));
    EXPECT_EQ(parseSplayAngles(QStringLiteral("1 2 3 4"), 2), (QList<double>{1, 2}));
    EXPECT_EQ(parseSplayAngles(QStringLiteral("nan inf 4"), 1), (QList<double>{4}));
    EXPECT_TRUE(parseSplayAngles(QStringLiteral("1 2"), -3).isEmpty());
    EXPECT_EQ(formatSplayAngles({1.5, 10, 1.23456}), QStringLiteral("1.5, 10, 1.235"));
}

TEST_F(SpeakerTest, ArrayLayoutByHand)
{
    SpeakerArraySpec layout;
    layout.cabinet = speakerTestCabinet(); // depth 4000, height 3000
    layout.cabinetCount = 3;
    layout.splayAngles = {90, 0};
    const SpeakerArrayPoses poses = speakerArrayPoses(layout);
    ASSERT_EQ(poses.cabinetPoses.size(), 3u);
    // Without a flybar the top cabinet's top centre sits on the pickup point.
    expectNearVec(poses.cabinetPoses[0].map({0, 0, 3000}), {0, 0, 0});
    expectNearVec(poses.cabinetPoses[0].map({2000, 0, 0}), {2000, 0, -3000});
    // The next one hinges at the front bottom edge, turned a further 90 degrees.
    expectNearVec(poses.cabinetPoses[1].map({2000, 0, 3000}), {2000, 0, -3000});
    expectNearVec(poses.cabinetPoses[1].map({2000, 0, 0}), {-1000, 0, -3000});
    expectNearVec(poses.cabinetPoses[2].map({2000, 0, 3000}), {-1000, 0, -3000});
    const QList<double> joints = speakerArrayOutline(layout);
    ASSERT_EQ(joints.size(), 3);
    EXPECT_NEAR(joints[0], 2000, 1e-9);
    EXPECT_NEAR(joints[1], -1000, 1e-9);
    EXPECT_NEAR(joints[2], -4000, 1e-9);
    const QRectF bounds = speakerArrayBounds(layout);
    EXPECT_NEAR(bounds.left(), -4000, 1e-9);
    EXPECT_NEAR(bounds.right(), 2000, 1e-9);
    EXPECT_EQ(bounds.width() > 0, true);
    EXPECT_NEAR(bounds.top(), -4000, 1e-9);

    // A flybar on top: the top cabinet hangs from its bottom centre; a top angle
    // tilts the whole column front-down about the pickup point.
    layout.hasFlybar = true;
    layout.flybar.height = 800;
    layout.flybar.width = 9000;
    layout.flybar.depth = 4000;
    layout.topAngle = std::numbers::pi / 2;
    const SpeakerArrayPoses hung = speakerArrayPoses(layout);
    expectNearVec(hung.flybarPose.map({0, 0, 800}), {0, 0, 0});
    expectNearVec(hung.flybarPose.map({0, 0, 0}), {-800, 0, 0});
    expectNearVec(hung.cabinetPoses[0].map({0, 0, 3000}), {-800, 0, 0});
    EXPECT_EQ(speakerArrayBounds(layout).height(), 9000.0);
    std::vector<glm::dvec3> triangles, edges;
    speakerArrayMesh(layout, triangles, edges);
    EXPECT_EQ(triangles.size(), 4u * 36);
    EXPECT_EQ(edges.size(), 4u * 24);
    for (size_t i = 0; i < triangles.size(); i += 36) {
        const std::vector<glm::dvec3> body(triangles.begin() + long(i), triangles.begin() + long(i + 36));
        EXPECT_TRUE(Testing::meshIsClosed(body));
        EXPECT_GT(Testing::meshVolume(body), 0.0);
    }

    // Neither flybar nor cabinets: the cabinet's own rectangle.
    SpeakerArraySpec none;
    none.cabinet = speakerTestCabinet();
    EXPECT_EQ(speakerArrayBounds(none), QRectF(-2000, -4000, 4000, 8000));
}

TEST_F(SpeakerTest, PlacedArrayWritesItsRequestAndKeepsItsWeights)
{
    ObjectType *type = ensureObjectType(&doc, QStringLiteral("Speaker Array"));
    SpeakerArrayRequest request;
    request.cabinet = speakerTestCabinet();
    request.cabinetCount = 3;
    request.splayAngles = {1.23456};
    SpeakerProfile flybar;
    flybar.name = QStringLiteral("Bar");
    flybar.height = 0; // reads back as 800
    flybar.width = 0;  // reads back as the cabinet's
    flybar.weightKg = 25;
    request.flybar = flybar;
    doc.openTransaction(QStringLiteral("Place"));
    SpeakerArrayObject *array = SpeakerArrayObject::create(&doc, type, request, {0, 0, 90000}, 0.0);
    doc.commitTransaction();
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->label(), QStringLiteral("3 x Line Array 10in"));
    EquipmentObject *equipment = array->equipment();
    EXPECT_EQ(equipment->stringParameter(QStringLiteral("splayAngles")), QStringLiteral("1.235, 1.235"));
    EXPECT_EQ(equipment->stringParameter(QStringLiteral("flybarModel")), QStringLiteral("Bar"));
    const SpeakerArraySpec layout = speakerArrayLayout(equipment);
    EXPECT_TRUE(layout.hasFlybar);
    EXPECT_EQ(layout.flybar.height, 800.0);
    EXPECT_EQ(layout.flybar.width, 8000.0);
    EXPECT_EQ(layout.splayAngles, (QList<double>{1.235, 1.235}));
    EXPECT_EQ(equipment->numberParameter(QStringLiteral("selfWeight"), -1), 25.0);
    EXPECT_EQ(equipment->numberParameter(QStringLiteral("totalWeight"), -1), 3 * 40.0 + 25.0);
    const std::vector<glm::dvec3> &mesh = array->object3D()->meshVerticesAttribute().get();
    EXPECT_EQ(mesh.size(), 4u * 36);

    // An edit of the count reshapes the array and its weights; nothing else is
    // written, so rebuilding an unchanged array records nothing.
    doc.openTransaction(QStringLiteral("Count"));
    dynamic_cast<AttributeInt *>(equipment->attribute(QStringLiteral("cabinetCount")))->set(8);
    doc.commitTransaction();
    EXPECT_EQ(mesh.size(), 9u * 36);
    EXPECT_EQ(equipment->numberParameter(QStringLiteral("totalWeight"), -1), 8 * 40.0 + 25.0);
    doc.openTransaction(QStringLiteral("Nothing"));
    array->rebuildGeometry();
    EXPECT_TRUE(doc.discardTransactionIfUnchanged());
    doc.undo();
    EXPECT_EQ(mesh.size(), 4u * 36);
    EXPECT_EQ(equipment->numberParameter(QStringLiteral("totalWeight"), -1), 3 * 40.0 + 25.0);

    // A count of 0 writes one cabinet and no splay; a damaged count reads as
    // nothing (negative) or is capped (huge), never a crash.
    SpeakerArrayRequest zero;
    zero.cabinetCount = 0;
    SpeakerArrayObject *single = SpeakerArrayObject::create(&doc, type, zero, {}, 0.0);
    EXPECT_EQ(speakerArrayLayout(single->equipment()).cabinetCount, 1);
    EXPECT_TRUE(single->equipment()->stringParameter(QStringLiteral("splayAngles")).isEmpty());
    auto *count = dynamic_cast<AttributeInt *>(single->equipment()->attribute(QStringLiteral("cabinetCount")));
    count->set(-4);
    EXPECT_TRUE(single->object3D()->meshVerticesAttribute().get().empty());
    count->set(2000000000);
    EXPECT_EQ(single->object3D()->meshVerticesAttribute().get().size(), size_t(kSpeakerArrayMaxCabinets) * 36);
}

} // namespace
} // namespace Vorn
