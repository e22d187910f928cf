// Invariants checked here:
// - Groups: bounds and key points from the members' non-empty rectangles,
//   pre-order descendants, members leave on deletion, clones keep every member's
//   world placement.
// - Mesh objects: the mesh hash by hand-computed values, kept honest when the
//   vertices change by undo; generated meshes left out of the saved map; plan
//   bounds through the pivot offset.
// - Composites: wrapping a 2D object, empty meshes for degenerate input, clones
//   that name their own members.
// - Asset instances choose their representation; actors count as points;
//   equipment parameters fall back and never create attributes; footprints per
//   kind, explicit outlines, deck outlines and stage parameters.

#include "scene/data/Actor.h"
#include "scene/data/Asset.h"
#include "scene/data/AssetInstance.h"
#include "scene/data/ComputedGeometryObject.h"
#include "scene/data/EditableAttribute.h"
#include "scene/data/EquipmentFootprint.h"
#include "scene/data/RectangleObject.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/SceneObject3D.h"
#include "scene/data/SpeakerArrayLayout.h"

#include "MeshChecks.h"
#include "RiggingTestSupport.h"

#include <limits>
#include <numbers>

namespace Vorn {
namespace {

using Testing::expectNearVec;

// A member with a rectangle chosen by the test.
class ModelBoxObject : public SceneObject
{
public:
    QString typeName() const override { return QStringLiteral("ModelBoxObject"); }
    QRectF boundingRect() const override { return rect; }
    QRectF rect;
};

class ModelObjectsTest : public Testing::RiggingTest
{
protected:
    ModelBoxObject *box(const QRectF &rect)
    {
        auto owned = std::make_unique<ModelBoxObject>();
        owned->rect = rect;
        return static_cast<ModelBoxObject *>(doc.addObject(std::move(owned)));
    }
};

TEST_F(ModelObjectsTest, GroupBoundsKeyPointsAndDescendants)
{
    auto *group = doc.createObject<SceneGroup>();
    group->appendChild(box(QRectF(0, 0, 10, 10)));
    group->appendChild(box(QRectF(20, -5, 5, 5)));
    group->appendChild(box(QRectF(3, 3, 0, 0))); // a point does not widen it
    EXPECT_EQ(group->boundingRect(), QRectF(0, -5, 25, 15));
    EXPECT_EQ(group->keyPoints(), (QList<QPointF>{{0, -5}, {25, -5}, {25, 10}, {0, 10}}));
    group->appendChild(box(QRectF(3, 30, 0, 4))); // a line does
    EXPECT_EQ(group->boundingRect(), QRectF(0, -5, 25, 39));

    auto *empty = doc.createObject<SceneGroup>();
    empty->appendChild(box(QRectF(1, 1, 0, 0)));
    empty->appendChild(doc.createObject<SceneGroup>());
    EXPECT_EQ(empty->boundingRect(), QRectF(0, 0, 0, 0));
    EXPECT_TRUE(empty->keyPoints().isEmpty());

    auto *outer = doc.createObject<SceneGroup>();
    ModelBoxObject *a = box({});
    auto *inner = doc.createObject<SceneGroup>();
    ModelBoxObject *b = box({});
    ModelBoxObject *c = box({});
    ModelBoxObject *d = box({});
    inner->appendChild(b);
    inner->appendChild(c);
    outer->appendChild(a);
    outer->appendChild(inner);
    outer->appendChild(d);
    EXPECT_EQ(outer->sceneDescendants(), (QList<SceneObject *>{a, inner, b, c, d}));
    EXPECT_EQ(b->parentGroupLink().target(), inner);

    doc.openTransaction(QStringLiteral("Delete"));
    doc.removeObject(inner->id());
    doc.commitTransaction();
    EXPECT_EQ(outer->sceneDescendants(), (QList<SceneObject *>{a, b, c, d}).mid(0, 1) + QList<SceneObject *>{d});
    doc.undo();
    EXPECT_EQ(outer->sceneDescendants().size(), 5);
}

TEST_F(ModelObjectsTest, GroupCloneKeepsWorldPlacements)
{
    auto *group = doc.createObject<SceneGroup>();
    group->locationAttribute().set(100, 200, 30);
    group->rotationAttribute().set(0.1, -0.2, 0.7);
    group->scaleAttribute().set(2, 2, 2);
    auto *a = doc.createObject<RectangleObject>();
    a->locationAttribute().set(10, -5, 1);
    a->rotationAttribute().set(0, 0, 0.4);
    auto *b = doc.createObject<RectangleObject>();
    b->scaleAttribute().set(1, 3, 1);
    group->appendChild(a);
    group->appendChild(b);

    auto *copy = qobject_cast<SceneGroup *>(group->clone(&doc));
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->childrenLinks().size(), 2);
    const SceneObject *sources[] = {a, b};
    for (int i = 0; i < 2; ++i) {
        auto *member = qobject_cast<SceneObject *>(copy->childrenLinks().targetAt(i));
        ASSERT_NE(member, nullptr);
        EXPECT_NE(member, sources[i]);
        EXPECT_EQ(member->parentGroupLink().target(), copy);
        const glm::dmat4 want = sources[i]->worldMatrix();
        const glm::dmat4 got = member->worldMatrix();
        for (int col = 0; col < 4; ++col)
            expectNearVec(glm::dvec3(got[col]), glm::dvec3(want[col]), 1e-9);
    }
}

TEST_F(ModelObjectsTest, MeshHashByHand)
{
    auto *mesh = doc.createObject<SceneObject3D>();
    EXPECT_EQ(mesh->meshHash(), 0x8c44e9ef30ca4931ULL);
    mesh->setMesh({glm::dvec3(0, 0, 0)}, {});
    EXPECT_EQ(mesh->meshHash(), 0x4ecedd1aed2a0e95ULL);
    mesh->setMesh({}, {});
    mesh->setMesh({glm::dvec3(-0.0, 0, 0)}, {});
    EXPECT_NE(mesh->meshHash(), 0x4ecedd1aed2a0e95ULL); // -0.0 hashes differently

    mesh->setMesh({{1, 2, 3}, {4, 5, 6}}, {});
    const quint64 ordered = mesh->meshHash();
    mesh->meshEdgesAttribute().set({{0, 0, 0}, {1, 1, 1}});
    EXPECT_EQ(mesh->meshHash(), ordered); // edges do not count
    mesh->setMesh({{4, 5, 6}, {1, 2, 3}}, {});
    EXPECT_NE(mesh->meshHash(), ordered);

    // Undo writes the vertices back without setMesh: the hash follows them.
    doc.openTransaction(QStringLiteral("Mesh"));
    mesh->setMesh({{1, 2, 3}, {4, 5, 6}}, {});
    doc.commitTransaction();
    EXPECT_EQ(mesh->meshHash(), ordered);
    doc.undo();
    EXPECT_NE(mesh->meshHash(), ordered);
    doc.redo();
    EXPECT_EQ(mesh->meshHash(), ordered);
}

TEST_F(ModelObjectsTest, MeshBoundsAndSavedMap)
{
    auto *mesh = doc.createObject<SceneObject3D>();
    mesh->meshAssetIdAttribute().set(QStringLiteral("model"));
    EXPECT_EQ(mesh->boundingRect(), QRectF(0, 0, 0, 0)); // no vertices: empty, asset or not
    mesh->setMesh({{0, 0, 0}, {100, 50, 7}, {20, -30, -9}}, {});
    EXPECT_EQ(mesh->boundingRect(), QRectF(0, -30, 100, 80));
    mesh->pivotOffsetAttribute().set(10, 0, 0);
    EXPECT_EQ(mesh->boundingRect(), QRectF(-10, -30, 100, 80));
    EXPECT_TRUE(mesh->keyPoints().isEmpty());
    mesh->locationAttribute().set(1000, 0, 0);
    mesh->rotationAttribute().set(0, 0, std::numbers::pi / 2);
    const QRectF turned = mesh->boundingRect();
    EXPECT_NEAR(turned.left(), 1000 - 50 - 0, 1e-9);
    EXPECT_NEAR(turned.top(), -10, 1e-9);

    // Under a composite, with no model asset, the mesh is not saved.
    auto *composite = doc.createObject<ComputedGeometryObject>();
    auto *plan = doc.createObject<RectangleObject>();
    composite->setGeometryChildren(plan, mesh);
    EXPECT_TRUE(mesh->properties().contains(QStringLiteral("MeshVertices"))); // still shows the asset
    mesh->meshAssetIdAttribute().set(QString());
    EXPECT_FALSE(mesh->properties().contains(QStringLiteral("MeshVertices")));
    EXPECT_FALSE(mesh->properties().contains(QStringLiteral("MeshEdges")));
    EXPECT_TRUE(mesh->values().contains(QStringLiteral("MeshVertices"))); // undo still records it
    auto *free = doc.createObject<SceneObject3D>();
    free->setMesh({{1, 1, 1}}, {});
    EXPECT_TRUE(free->properties().contains(QStringLiteral("MeshVertices")));
}

TEST_F(ModelObjectsTest, WrapAndDegenerateComposites)
{
    auto *rect = doc.createObject<RectangleObject>();
    rect->corner2Attribute().set({10.0, 20.0, 0.0});
    rect->strokeFill().isClosed.set(true);
    rect->locationAttribute().set(100, 200, 50);
    rect->extrudeHeightAttribute().set(300);
    ComputedGeometryObject *composite = ComputedGeometryObject::wrap(rect, &doc);
    ASSERT_NE(composite, nullptr);
    EXPECT_EQ(composite->locationAttribute().get(), glm::dvec3(100, 200, 0));
    EXPECT_EQ(rect->locationAttribute().get(), glm::dvec3(0, 0, 50));
    ASSERT_NE(composite->object3D(), nullptr);
    const std::vector<glm::dvec3> &mesh = composite->object3D()->meshVerticesAttribute().get();
    EXPECT_EQ(Testing::meshZRange(mesh), (std::pair<double, double>{50.0, 350.0}));
    EXPECT_TRUE(Testing::meshIsClosed(mesh));
    EXPECT_NEAR(Testing::meshVolume(mesh), 10.0 * 20.0 * 300.0, 1e-6);

    // Already in a group: refused, nothing changes.
    const size_t count = doc.objects().size();
    EXPECT_EQ(ComputedGeometryObject::wrap(rect, &doc), nullptr);
    EXPECT_EQ(doc.objects().size(), count);
    EXPECT_EQ(ComputedGeometryObject::wrap(nullptr, &doc), nullptr);

    rect->extrudeHeightAttribute().set(0);
    composite->rebuildGeometry();
    EXPECT_TRUE(composite->object3D()->meshVerticesAttribute().get().empty());
    EXPECT_TRUE(composite->object3D()->meshEdgesAttribute().get().empty());

    auto *copy = qobject_cast<ComputedGeometryObject *>(composite->clone(&doc));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->object2D(), nullptr);
    EXPECT_NE(copy->object2D(), composite->object2D());
    EXPECT_NE(copy->object3D(), composite->object3D());
    EXPECT_EQ(copy->object3D()->parentGroupLink().target(), copy);

    doc.removeObject(composite->object3D()->id());
    EXPECT_EQ(composite->object3D(), nullptr);
    composite->rebuildGeometry(); // a group without mesh member keeps working
    EXPECT_EQ(composite->childrenLinks().size(), 1);
}

TEST_F(ModelObjectsTest, AssetInstanceRepresentation)
{
    auto *symbol = doc.createObject<Asset>();
    auto *instance = doc.createObject<AssetInstance>();
    EXPECT_FALSE(instance->has3DRepresentation());
    EXPECT_EQ(instance->effectiveRepresentation(), 1); // nothing at all: the symbol
    instance->representation2DAttribute().set(3);
    EXPECT_EQ(instance->effectiveRepresentation(), 1); // no parametric footprint here
    instance->model3DAssetIdAttribute().set(QStringLiteral("model"));
    EXPECT_FALSE(instance->has3DRepresentation()); // not in a group
    EXPECT_TRUE(instance->hasRepresentation());

    // A mesh in the outermost group, eight levels down counts, nine do not.
    auto *top = doc.createObject<SceneGroup>();
    top->appendChild(instance);
    SceneGroup *level = top;
    for (int depth = 1; depth < 8; ++depth) {
        auto *next = doc.createObject<SceneGroup>();
        level->appendChild(next);
        level = next;
    }
    auto *mesh = doc.createObject<SceneObject3D>();
    mesh->setMesh({{0, 0, 0}}, {});
    level->appendChild(mesh); // eight levels below the top
    EXPECT_TRUE(instance->has3DRepresentation());
    instance->representation2DAttribute().set(1);
    EXPECT_EQ(instance->effectiveRepresentation(), 2); // symbol asked for, none set
    instance->symbolAssetLink().set(symbol);
    EXPECT_EQ(instance->effectiveRepresentation(), 1);
    instance->representation2DAttribute().set(0);
    EXPECT_EQ(instance->effectiveRepresentation(), 2); // automatic prefers the model

    auto *deeper = doc.createObject<SceneGroup>();
    level->childrenLinks().clear();
    level->appendChild(deeper);
    deeper->appendChild(mesh);
    EXPECT_FALSE(instance->has3DRepresentation());
    EXPECT_EQ(instance->effectiveRepresentation(), 1);

    // A symbol whose members have no extent gives the 20 mm square.
    instance->locationAttribute().set(500, 0, 0);
    EXPECT_EQ(instance->boundingRect(), QRectF(400, -100, 200, 200));
    auto *member = doc.createObject<RectangleObject>();
    member->corner1Attribute().set({-300.0, -50.0, 0.0});
    member->corner2Attribute().set({300.0, 50.0, 0.0});
    symbol->childObjectsAttribute().append(member);
    EXPECT_EQ(instance->boundingRect(), QRectF(200, -50, 600, 100));
    EXPECT_EQ(instance->keyPoints(), (QList<QPointF>{{500, 0}}));

    EquipmentObject *equipment = equipmentOf(QStringLiteral("Hoist"));
    EXPECT_TRUE(equipment->hasParametric2D());
    equipment->representation2DAttribute().set(3);
    EXPECT_EQ(equipment->effectiveRepresentation(), 3);
    equipment->representation2DAttribute().set(0);
    EXPECT_EQ(equipment->effectiveRepresentation(), 3); // no model, no symbol
}

TEST_F(ModelObjectsTest, ActorsArePoints)
{
    auto *actor = doc.createObject<Actor>();
    EXPECT_EQ(actor->attributeOverridesAttribute().get(), QStringLiteral("{}"));
    EXPECT_EQ(quint32(actor->blockColorAttribute().get()), 0xff000000u);
    EXPECT_FALSE(actor->blockColorInheritedAttribute().get());
    EXPECT_TRUE(actor->editableAttributes().isEmpty());
    actor->locationAttribute().set(40, 50, 0);
    actor->scaleAttribute().set(100, 100, 1);
    actor->rotationAttribute().set(0, 0, 1.0);
    const QRectF rect = actor->boundingRect();
    EXPECT_EQ(rect.topLeft(), QPointF(40, 50));
    EXPECT_DOUBLE_EQ(rect.width(), 1e-9);
    EXPECT_EQ(actor->keyPoints(), (QList<QPointF>{{40, 50}}));
    auto *definition = doc.createObject<Asset>();
    actor->assetDefLink().set(definition);
    doc.removeObject(definition->id());
    EXPECT_TRUE(actor->assetDefLink().targetId().isNull());
    EXPECT_EQ(actor->keyPoints(), (QList<QPointF>{{40, 50}}));
}

TEST_F(ModelObjectsTest, EquipmentParametersAndFootprintText)
{
    EquipmentObject *deck = equipmentOf(QStringLiteral("Custom Stage Piece"));
    deck->setFootprint({{0, 0}, {500, 250}});
    EXPECT_EQ(deck->stringParameter(QStringLiteral("footprint")), QStringLiteral("{\"pts\":[[0,0],[500,250]]}"));
    EXPECT_TRUE(equipmentFootprint(deck).isNull()); // two points: not an outline; the kind has none
    deck->setStringParameter(QStringLiteral("footprint"),
                             QStringLiteral("{\"pts\":[[0,0],[1],[100,0,5],[100,80],[0,80],\"x\"]}"));
    EXPECT_EQ(deck->footprintPoints(), (QList<QPointF>{{0, 0}, {100, 80}, {0, 80}}));
    EXPECT_EQ(equipmentFootprint(deck), QRectF(0, 0, 100, 80));
    deck->setStringParameter(QStringLiteral("footprint"), QStringLiteral("not json"));
    EXPECT_TRUE(deck->footprintPoints().isEmpty());

    // Setting a parameter the schema did not create records nothing.
    doc.openTransaction(QStringLiteral("Nothing"));
    deck->setNumberParameter(QStringLiteral("noSuchKey"), 5.0);
    deck->setStringParameter(QStringLiteral("height"), QStringLiteral("x")); // wrong kind
    EXPECT_TRUE(doc.discardTransactionIfUnchanged());
    EXPECT_EQ(deck->attribute(QStringLiteral("noSuchKey")), nullptr);
}

TEST_F(ModelObjectsTest, FootprintsPerKind)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        const char *kind;
        const char *key;
        double value; // written into `key` before reading (0: left alone)
        QRectF footprint;
    } cases[] = {
        {"Straight Truss", "length", 30000, QRectF(-15000, -1500, 30000, 3000)},
        {"Lighting Position (Pipe)", nullptr, 0, QRectF(-15000, -241.5, 30000, 483)},
        {"Stage Deck", nullptr, 0, QRectF(-10000, -5000, 20000, 10000)},
        {"Stage Deck", "width", 0, QRectF(-10000, -5000, 20000, 10000)},
        {"Stage Deck", "width", -5, QRectF(-10000, -5000, 20000, 10000)},
        {"Stage Deck", "width", nan, QRectF(-10000, -5000, 20000, 10000)},
        {"Stage Deck", "width", 8000, QRectF(-4000, -5000, 8000, 10000)},
        {"Speaker", nullptr, 0, QRectF(-2500, -5000, 5000, 10000)},
        {"Lighting Device", nullptr, 0, QRectF(-1600, -2300, 3200, 4600)},
        {"Hoist", nullptr, 0, QRectF(-1250, -2250, 2500, 4500)},
        {"Camera", nullptr, 0, QRectF(0, 0, 0, 0)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        EquipmentObject *equipment = equipmentOf(QString::fromLatin1(c.kind));
        if (c.key) {
            auto *number = dynamic_cast<AttributeFloat *>(equipment->attribute(QLatin1String(c.key)));
            ASSERT_NE(number, nullptr);
            number->set(c.value);
        }
        EXPECT_EQ(equipmentFootprint(equipment), c.footprint);
        equipment->locationAttribute().set(1000, 2000, 0);
        EXPECT_EQ(equipment->boundingRect(), c.footprint.translated(1000, 2000));
        const QList<QPointF> keys = equipment->keyPoints();
        ASSERT_EQ(keys.size(), 5);
        EXPECT_EQ(keys[0], QPointF(1000, 2000));
        EXPECT_EQ(keys[3], c.footprint.bottomRight() + QPointF(1000, 2000));
    }

    // An integer "width" is not a number parameter: the default stands.
    auto *deck = doc.createObject<EquipmentObject>(nullptr, ensureObjectType(&doc, QStringLiteral("Stage Deck")));
    AttributeDefinition integerWidth;
    integerWidth.key = QStringLiteral("width");
    integerWidth.valueType = AttributeDefinition::Int;
    deck->applySchema({integerWidth});
    ASSERT_NE(dynamic_cast<AttributeInt *>(deck->attribute(QStringLiteral("width"))), nullptr);
    deck->attribute(QStringLiteral("width"))->setValue(8000);
    EXPECT_EQ(equipmentFootprint(deck).width(), 20000.0);

    // Kind names are exact: another letter case is another kind.
    ObjectType *lower = doc.addObjectType(QStringLiteral("stage deck"));
    deck->objectTypeLink().set(lower);
    EXPECT_EQ(equipmentFootprint(deck), QRectF(0, 0, 0, 0));
    EXPECT_TRUE(stageDeckFootprint(deck, 64).isEmpty());

    // A rotated speaker array's footprint is its plan bounds.
    EquipmentObject *array = equipmentOf(QStringLiteral("Speaker Array"));
    EXPECT_EQ(equipmentFootprint(array), speakerArrayBounds(speakerArrayLayout(array)));
}

TEST_F(ModelObjectsTest, StageDeckOutlineAndParameters)
{
    EquipmentObject *deck = equipmentOf(QStringLiteral("Stage Deck"));
    EXPECT_EQ(stageDeckFootprint(deck, 64),
              (QList<QPointF>{{-10000, -5000}, {10000, -5000}, {10000, 5000}, {-10000, 5000}}));
    deck->setStringParameter(QStringLiteral("deckShape"), QStringLiteral("Circular"));
    EXPECT_EQ(stageDeckFootprint(deck, 64).size(), 64);
    EXPECT_EQ(equipmentFootprint(deck), QRectF(-10000, -5000, 20000, 10000)); // still the full box

    StageParameters parameters = stageParameters(deck);
    EXPECT_EQ(parameters.outline.size(), 64);
    EXPECT_EQ(parameters.height, 6000.0);
    EXPECT_TRUE(parameters.legs);
    EXPECT_EQ(parameters.legSpacing, 12000.0);
    EXPECT_FALSE(parameters.facade);
    deck->setBoolParameter(QStringLiteral("skirted"), true); // no "facade" flag: the skirt decides
    EXPECT_TRUE(stageParameters(deck).facade);

    EquipmentObject *piece = equipmentOf(QStringLiteral("Custom Stage Piece"));
    EXPECT_TRUE(stageDeckFootprint(piece, 64).isEmpty()); // no outline yet, not a deck
    piece->setFootprint({{0, 0}, {4000, 0}, {0, 3000}});
    piece->setBoolParameter(QStringLiteral("facade"), false);
    piece->setNumberParameter(QStringLiteral("height"), 4000);
    parameters = stageParameters(piece);
    EXPECT_EQ(parameters.outline.size(), 3);
    EXPECT_EQ(parameters.height, 4000.0);
    EXPECT_FALSE(parameters.facade);
    EXPECT_EQ(parameters.deckThickness, 500.0);
    EXPECT_EQ(parameters.railingTubeDiameter, 420.0);
}

} // namespace
} // namespace Vorn
