// Invariants checked here:
// - An object record carries type, attribute map, optional source id and the
//   nested records of group members; reading it back gives a detached tree with
//   the same values.
// - Copy then paste, into the same or another document, makes new objects with
//   new ids, group links and rig connections re-pointed at the new objects, and
//   the same geometry (placed by the Offset, InPlace and AtPoint rules); it is
//   one "Paste" step that undo removes and redo brings back.
// - In another document the pasted objects keep their object types (so a truss
//   stays a truss), design layers and departments, found by name or made anew.
// - Foreign clipboard text, malformed JSON, an empty list or unknown type names
//   paste nothing, change nothing, open no step and say why.
// - The system clipboard round trip works under a GUI application.

#include "ops/Clipboard.h"
#include "ops/ObjectJson.h"

#include "scene/data/Connection.h"
#include "scene/data/Department.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/ObjectType.h"
#include "scene/data/ObjectTypeResolution.h"
#include "scene/data/LineObject.h"
#include "scene/data/RiggingAttachment.h"
#include "scene/data/SceneGroup.h"

#include "EditOpsTestSupport.h"
#include "RigOpsTestSupport.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QMimeData>

namespace Vorn::Testing {
namespace {

using Clipboard::PasteMode;

QByteArray clipboardTestPayload(const std::unique_ptr<QMimeData> &data)
{
    return data ? data->data(Clipboard::mimeType()) : QByteArray();
}

std::unique_ptr<QMimeData> clipboardTestMime(const QByteArray &bytes, const QString &format = Clipboard::mimeType())
{
    auto data = std::make_unique<QMimeData>();
    data->setData(format, bytes);
    return data;
}

int clipboardOrganisationCount(const Document &document)
{
    int n = 0;
    for (const auto &object : document.objects()) {
        if (qobject_cast<ObjectType *>(object.get()) || qobject_cast<DesignLayer *>(object.get())
            || qobject_cast<Department *>(object.get()))
            ++n;
    }
    return n;
}

class ClipboardTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { registerOpsTestTypes(); }

    // A group at (1000, 0) holding a rectangle and a line, and a loose circle-less
    // rectangle: mixed bounds with a nested frame.
    void buildScene()
    {
        group = doc.createObject<SceneGroup>();
        group->labelAttribute().set(QStringLiteral("Group"));
        inner = addRectangle(doc, QRectF(0, 0, 200, 100), {100, 0, 0});
        line = doc.createObject<LineObject>();
        line->startPointAttribute().set(0, 0, 0);
        line->endPointAttribute().set(0, 400, 0);
        group->appendChild(inner);
        group->appendChild(line);
        group->locationAttribute().set(1000, 0, 0);
        loose = addRectangle(doc, QRectF(-50, -50, 100, 100), {0, 0, 0});
        loose->rotationAttribute().set(0, 0, 0.3);
        loose->strokeFill().fillColor.set(0x11223344);
    }

    Document doc;
    SceneGroup *group = nullptr;
    RectangleObject *inner = nullptr;
    LineObject *line = nullptr;
    RectangleObject *loose = nullptr;
};

TEST_F(ClipboardTest, RecordsNestGroupMembersAndReadBack)
{
    buildScene();
    const QJsonObject record = ObjectJson::writeObject(group, true);
    EXPECT_EQ(record.value("type").toString(), QStringLiteral("SceneGroup"));
    EXPECT_EQ(record.value("srcId").toString(), group->id().toString());
    const QJsonArray children = record.value("children").toArray();
    ASSERT_EQ(children.size(), 2);
    EXPECT_EQ(children[0].toObject().value("type").toString(), QStringLiteral("RectangleObject"));
    EXPECT_EQ(children[1].toObject().value("srcId").toString(), line->id().toString());
    EXPECT_EQ(children[0].toObject().value("props").toObject().value("Location").toArray(),
              QJsonArray({100.0, 0.0, 0.0}));
    EXPECT_FALSE(ObjectJson::serializeObject(group).contains("srcId"));
    EXPECT_FALSE(ObjectJson::serializeObject(group).value("children").toArray()[0].toObject().contains("srcId"));
    EXPECT_TRUE(ObjectJson::serializeObject(nullptr).isEmpty());
    EXPECT_FALSE(ObjectJson::writeObject(inner, false).contains("children"));

    SceneObject *detached = ObjectJson::readObject(record);
    ASSERT_NE(detached, nullptr);
    EXPECT_EQ(detached->document(), nullptr);
    EXPECT_EQ(detached->id(), group->id());
    auto *detachedGroup = qobject_cast<SceneGroup *>(detached);
    ASSERT_NE(detachedGroup, nullptr);
    ASSERT_EQ(detachedGroup->childrenLinks().size(), 2);
    auto *detachedRect = qobject_cast<RectangleObject *>(detachedGroup->childrenLinks().targetAt(0));
    ASSERT_NE(detachedRect, nullptr);
    EXPECT_EQ(detachedRect->values(), inner->values());
    ObjectJson::deleteDetachedTree(detached);
}

TEST_F(ClipboardTest, PasteIntoTheSameDocumentMakesNewObjectsWithRemappedLinks)
{
    buildScene();
    const auto data = Clipboard::objectsToMimeData({group, loose, doc.activeDesignLayer()});
    ASSERT_NE(data, nullptr);
    const QJsonObject root = QJsonDocument::fromJson(clipboardTestPayload(data)).object();
    EXPECT_EQ(root.value("objects").toArray().size(), 2);
    // Bounds: the loose square turned by 0.3 rad reaches further left and up.
    EXPECT_NEAR(root.value("anchorX").toDouble(), loose->boundingRect().left(), 1e-9);
    EXPECT_NEAR(root.value("anchorY").toDouble(), loose->boundingRect().top(), 1e-9);

    const QRectF innerBefore = inner->boundingRect();
    const QRectF looseBefore = loose->boundingRect();
    QList<UniqueId> pastedIds;
    bool fromOther = true;
    QString error;
    expectUndoRoundTrip(doc, QStringLiteral("Paste"), [&] {
        for (SceneObject *o : Clipboard::pasteMimeData(&doc, data.get(), PasteMode::Offset, {}, &fromOther, &error))
            pastedIds.append(o->id());
    });
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_FALSE(fromOther);
    ASSERT_EQ(pastedIds.size(), 2);

    auto *groupCopy = qobject_cast<SceneGroup *>(doc.findObject(pastedIds[0]));
    auto *looseCopy = qobject_cast<RectangleObject *>(doc.findObject(pastedIds[1]));
    ASSERT_TRUE(groupCopy && looseCopy);
    EXPECT_NE(groupCopy, group);
    EXPECT_EQ(groupCopy->label(), QStringLiteral("Group"));
    ASSERT_EQ(groupCopy->childrenLinks().size(), 2);
    auto *innerCopy = qobject_cast<RectangleObject *>(groupCopy->childrenLinks().targetAt(0));
    ASSERT_NE(innerCopy, nullptr);
    EXPECT_NE(innerCopy, inner);
    EXPECT_EQ(innerCopy->parentGroupLink().target(), groupCopy);
    EXPECT_EQ(group->childrenLinks().targetAt(0), inner);

    const QRectF shifted = innerBefore.translated(250, 250);
    EXPECT_NEAR(innerCopy->boundingRect().left(), shifted.left(), 1e-9);
    EXPECT_NEAR(innerCopy->boundingRect().bottom(), shifted.bottom(), 1e-9);
    EXPECT_NEAR(looseCopy->boundingRect().left(), looseBefore.left() + 250, 1e-9);
    EXPECT_NEAR(looseCopy->boundingRect().top(), looseBefore.top() + 250, 1e-9);
    EXPECT_EQ(looseCopy->strokeFill().fillColor.get(), 0x11223344);

    // A second Offset paste lands on the same place as the first, not further.
    const QList<SceneObject *> again = Clipboard::pasteMimeData(&doc, data.get(), PasteMode::Offset, {});
    ASSERT_EQ(again.size(), 2);
    EXPECT_EQ(again[1]->locationAttribute().get(), looseCopy->locationAttribute().get());
}

TEST_F(ClipboardTest, PasteIntoAnotherDocumentKeepsTheGeometry)
{
    buildScene();
    const auto data = Clipboard::objectsToMimeData({group, loose});
    Document other;
    bool fromOther = false;
    const QList<SceneObject *> pasted = Clipboard::pasteMimeData(&other, data.get(), PasteMode::InPlace, {}, &fromOther);
    EXPECT_TRUE(fromOther);
    ASSERT_EQ(pasted.size(), 2);
    EXPECT_EQ(other.objects().size(), 4u);
    EXPECT_EQ(pasted[0]->boundingRect(), group->boundingRect());
    EXPECT_EQ(pasted[1]->boundingRect(), loose->boundingRect());
    for (const auto &object : other.objects())
        EXPECT_EQ(doc.findObject(object->id()), nullptr) << "ids are new";
    EXPECT_EQ(other.undoTexts(), QStringList(QStringLiteral("Paste")));

    // Payload written without "sourceDoc" counts as another document too.
    QJsonObject root = QJsonDocument::fromJson(clipboardTestPayload(data)).object();
    root.remove("sourceDoc");
    const auto bare = clipboardTestMime(QJsonDocument(root).toJson());
    fromOther = false;
    ASSERT_EQ(Clipboard::pasteMimeData(&doc, bare.get(), PasteMode::InPlace, {}, &fromOther).size(), 2);
    EXPECT_TRUE(fromOther);

    // A group and one of its members: the member is written twice and pasted
    // twice, once inside the group copy and once on its own at its world place.
    Document fourth;
    const auto both = Clipboard::objectsToMimeData({group, inner});
    const QList<SceneObject *> twice = Clipboard::pasteMimeData(&fourth, both.get(), PasteMode::InPlace, {});
    ASSERT_EQ(twice.size(), 2);
    EXPECT_EQ(qobject_cast<SceneGroup *>(twice[0])->childrenLinks().size(), 2);
    EXPECT_TRUE(twice[1]->parentGroupLink().targetId().isNull());
    EXPECT_EQ(twice[1]->boundingRect(), inner->boundingRect());
    EXPECT_EQ(fourth.objects().size(), 4u);

    // Copies between documents through the record form.
    Document third;
    const QList<SceneObject *> clones = ObjectJson::cloneObjectsInto(&third, {loose, group, inner, nullptr});
    ASSERT_EQ(clones.size(), 3);
    EXPECT_EQ(clones[0]->boundingRect(), loose->boundingRect());
    EXPECT_EQ(clones[1]->boundingRect(), group->boundingRect());
    EXPECT_EQ(clones[2]->boundingRect(), inner->boundingRect()) << "a member alone keeps its world place";
    EXPECT_TRUE(ObjectJson::cloneObjectsInto(nullptr, {loose}).isEmpty());
}

TEST_F(ClipboardTest, AtPointCentresTheBoundsThatHaveExtent)
{
    auto *rect = addRectangle(doc, QRectF(0, 0, 200, 100), {0, 0, 0});
    // An empty group has no extent at all: a bounding rectangle of (0, 0, 0, 0).
    auto *point = doc.createObject<SceneGroup>();
    point->locationAttribute().set(5000, 5000, 0);
    ASSERT_EQ(point->boundingRect(), QRectF(0, 0, 0, 0));
    const auto data = Clipboard::objectsToMimeData({rect, point});

    const QList<SceneObject *> pasted = Clipboard::pasteMimeData(&doc, data.get(), PasteMode::AtPoint, {1000, 1000});
    ASSERT_EQ(pasted.size(), 2);
    EXPECT_EQ(pasted[0]->boundingRect(), QRectF(900, 950, 200, 100));
    EXPECT_EQ(pasted[1]->locationAttribute().get(), glm::dvec3(5900, 5950, 0)) << "moves with the rectangle";

    // Already centred on the point: nothing is written, so the step is empty and dropped.
    const int steps = int(doc.undoTexts().size());
    const auto centred = Clipboard::objectsToMimeData({rect});
    ASSERT_EQ(Clipboard::pasteMimeData(&doc, centred.get(), PasteMode::AtPoint, {100, 50}).size(), 1);
    EXPECT_EQ(doc.undoTexts().size(), steps + 1);

    // Without any extent there is no anchor: AtPoint leaves them, Offset still moves.
    const auto points = Clipboard::objectsToMimeData({point});
    const QJsonObject root = QJsonDocument::fromJson(clipboardTestPayload(points)).object();
    EXPECT_FALSE(root.contains("anchorX"));
    EXPECT_EQ(Clipboard::pasteMimeData(&doc, points.get(), PasteMode::AtPoint, {0, 0})[0]->locationAttribute().get(),
              glm::dvec3(5000, 5000, 0));
    EXPECT_EQ(Clipboard::pasteMimeData(&doc, points.get(), PasteMode::Offset, {0, 0})[0]->locationAttribute().get(),
              glm::dvec3(5250, 5250, 0));
}

TEST_F(ClipboardTest, RigConnectionsAreRecreatedAmongPastedObjects)
{
    const auto [truss, device] = addHungDevice(doc);
    ASSERT_EQ(connectionCount(doc), 1);

    const auto data = Clipboard::objectsToMimeData({truss, device});
    const QJsonObject root = QJsonDocument::fromJson(clipboardTestPayload(data)).object();
    const QJsonArray rig = root.value("rigConnections").toArray();
    ASSERT_EQ(rig.size(), 1);
    EXPECT_EQ(rig[0].toObject().value("from").toString(), device->id().toString());
    EXPECT_EQ(rig[0].toObject().value("type").toString(), QStringLiteral("hanging"));
    EXPECT_FALSE(Clipboard::objectsToMimeData({device}) == nullptr);
    EXPECT_FALSE(QJsonDocument::fromJson(clipboardTestPayload(Clipboard::objectsToMimeData({device})))
                     .object()
                     .contains("rigConnections"));

    for (Document *into : {&doc, static_cast<Document *>(nullptr)}) {
        Document other;
        Document &target2 = into ? *into : other;
        const int before = connectionCount(target2);
        const QList<SceneObject *> pasted = Clipboard::pasteMimeData(&target2, data.get(), PasteMode::InPlace, {});
        ASSERT_EQ(pasted.size(), 2);
        EXPECT_EQ(pasted[1]->attachParentLink().target(), pasted[0]);
        EXPECT_EQ(glm::dvec3(pasted[1]->worldMatrix()[3]), glm::dvec3(300, 0, 5000));
        EXPECT_EQ(connectionCount(target2), before + 1);
        const auto connections = connectionsOf(&target2, pasted[1]->id());
        ASSERT_EQ(connections.size(), 1u);
        EXPECT_EQ(connections[0]->toObject(), pasted[0]);
    }

    // Without its host the device comes off it at its world placement, in any document.
    Document elsewhere;
    const auto alone = Clipboard::objectsToMimeData({device});
    const QList<SceneObject *> lone = Clipboard::pasteMimeData(&elsewhere, alone.get(), PasteMode::InPlace, {});
    ASSERT_EQ(lone.size(), 1);
    EXPECT_TRUE(lone[0]->attachParentLink().targetId().isNull());
    EXPECT_EQ(lone[0]->locationAttribute().get(), glm::dvec3(300, 0, 5000));

    // A hand-made record whose far end was not copied creates nothing.
    QJsonObject handMade = root;
    QJsonObject record = rig[0].toObject();
    record.insert("to", UniqueId::create().toString());
    handMade.insert("rigConnections", QJsonArray{record});
    Document other;
    const auto mime = clipboardTestMime(QJsonDocument(handMade).toJson());
    ASSERT_EQ(Clipboard::pasteMimeData(&other, mime.get(), PasteMode::InPlace, {}).size(), 2);
    EXPECT_EQ(connectionCount(other), 0);
}

TEST_F(ClipboardTest, PastedMembersAreJoinedAsTheirSources)
{
    RigMemberObject *first = addRigMember(doc, {0, 0, 5000}, 0.0, 2000.0);
    RigMemberObject *second = addRigMember(doc, {2000, 0, 5000}, 0.0, 2000.0);
    ASSERT_TRUE(first && second);
    RigMemberObject::connectEnds(first, 1, second, 0);
    const auto data = Clipboard::objectsToMimeData({first, second});
    Document other;
    const QList<SceneObject *> pasted = Clipboard::pasteMimeData(&other, data.get(), PasteMode::InPlace, {});
    ASSERT_EQ(pasted.size(), 2);
    auto *a = qobject_cast<RigMemberObject *>(pasted[0]);
    auto *b = qobject_cast<RigMemberObject *>(pasted[1]);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->connectedMember(1), b);
    EXPECT_EQ(b->connectedMember(0), a);
    EXPECT_EQ(a->boundingRect(), first->boundingRect());
    EXPECT_EQ(a->memberKind(), RigMemberKind::Truss);
}

// The organisation a copy refers to comes along: in another document the pasted
// objects find the type with the same chain of names (or a new one made from
// the copied record, parents first), the layer and department with the same
// name (or new ones), never a link to nothing; pasting back into the source
// keeps its very types; undo takes the new organisation away with the paste.
TEST_F(ClipboardTest, PastedObjectsKeepTheirTypeLayerAndDepartmentInAnotherDocument)
{
    DesignLayer *rigLayer = doc.addDesignLayer(QStringLiteral("Rig"));
    Department *department = doc.addDepartment(QStringLiteral("Lighting"));
    ObjectType *child = doc.addObjectTypePath(QStringLiteral("Spots-Moving"), nullptr);
    RigMemberObject *truss = addRigMember(doc, {0, 0, 5000}, 0.0, 2000.0);
    RigMemberObject *pipe = addRigMember(doc, {0, 4000, 5000}, 0.0, 2000.0, QStringLiteral("Lighting Position (Pipe)"));
    RectangleObject *box = addRectangle(doc, QRectF(0, 0, 100, 100), {0, 0, 0});
    ASSERT_TRUE(rigLayer && department && child && truss && pipe && box);
    box->objectTypeLink().set(child);
    box->designLayerLink().set(rigLayer);
    box->departmentLink().set(department);
    const auto data = Clipboard::objectsToMimeData({truss, pipe, box});

    struct Target
    {
        const char *name;
        bool withOwnTypes;
    };
    for (const Target &t : {Target{"empty document", false}, Target{"document with those names", true}}) {
        SCOPED_TRACE(t.name);
        Document other;
        ObjectType *ownTruss = nullptr;
        DesignLayer *ownLayer = nullptr;
        if (t.withOwnTypes) {
            ownTruss = ensureObjectType(&other, QStringLiteral("Straight Truss"));
            ownLayer = other.addDesignLayer(QStringLiteral("Rig"));
        }
        const int before = int(other.objects().size());
        const QList<SceneObject *> pasted = Clipboard::pasteMimeData(&other, data.get(), PasteMode::InPlace, {});
        ASSERT_EQ(pasted.size(), 3);
        auto *a = qobject_cast<RigMemberObject *>(pasted[0]);
        auto *b = qobject_cast<RigMemberObject *>(pasted[1]);
        ASSERT_TRUE(a && b && a->equipment() && b->equipment());
        EXPECT_EQ(a->memberKind(), RigMemberKind::Truss);
        EXPECT_EQ(b->memberKind(), RigMemberKind::Pipe);
        EXPECT_EQ(a->boundingRect(), truss->boundingRect());
        EXPECT_EQ(b->boundingRect(), pipe->boundingRect());
        if (ownTruss)
            EXPECT_EQ(a->equipment()->objectTypeLink().target(), ownTruss);
        auto *type = qobject_cast<ObjectType *>(pasted[2]->objectTypeLink().target());
        ASSERT_TRUE(type);
        EXPECT_NE(type->id(), child->id());
        EXPECT_EQ(type->path(), QStringLiteral("Spots-Moving"));
        EXPECT_EQ(type->attributeSchema().size(), child->attributeSchema().size());
        auto *layerCopy = qobject_cast<DesignLayer *>(pasted[2]->designLayerLink().target());
        ASSERT_TRUE(layerCopy);
        EXPECT_EQ(layerCopy->nameAttribute().get(), QStringLiteral("Rig"));
        if (ownLayer)
            EXPECT_EQ(layerCopy, ownLayer);
        auto *departmentCopy = qobject_cast<Department *>(pasted[2]->departmentLink().target());
        ASSERT_TRUE(departmentCopy);
        EXPECT_EQ(departmentCopy->nameAttribute().get(), QStringLiteral("Lighting"));

        // A second paste finds what the first one made.
        const UniqueId firstId = a->id();
        const int organisation = clipboardOrganisationCount(other);
        ASSERT_EQ(Clipboard::pasteMimeData(&other, data.get(), PasteMode::InPlace, {}).size(), 3);
        EXPECT_EQ(clipboardOrganisationCount(other), organisation);
        other.undo();
        other.undo();
        EXPECT_EQ(int(other.objects().size()), before);
        other.redo();
        auto *redone = qobject_cast<RigMemberObject *>(other.findObject(firstId));
        ASSERT_TRUE(redone);
        EXPECT_EQ(redone->memberKind(), RigMemberKind::Truss);
    }

    // Back into the source: the very same organisation objects, nothing new.
    const int sourceOrganisation = clipboardOrganisationCount(doc);
    const QList<SceneObject *> again = Clipboard::pasteMimeData(&doc, data.get(), PasteMode::Offset, {});
    ASSERT_EQ(again.size(), 3);
    EXPECT_EQ(again[2]->objectTypeLink().target(), child);
    EXPECT_EQ(again[2]->designLayerLink().target(), rigLayer);
    EXPECT_EQ(again[2]->departmentLink().target(), department);
    EXPECT_EQ(qobject_cast<RigMemberObject *>(again[0])->equipment()->objectTypeLink().target(),
              truss->equipment()->objectTypeLink().target());
    EXPECT_EQ(clipboardOrganisationCount(doc), sourceOrganisation);

    // A copy made straight into another document keeps them the same way.
    Document third;
    const QList<SceneObject *> copies = ObjectJson::cloneObjectsInto(&third, {truss, box});
    ASSERT_EQ(copies.size(), 2);
    EXPECT_EQ(qobject_cast<RigMemberObject *>(copies[0])->memberKind(), RigMemberKind::Truss);
    EXPECT_EQ(qobject_cast<ObjectType *>(copies[1]->objectTypeLink().target())->path(), QStringLiteral("Spots-Moving"));
}

TEST_F(ClipboardTest, BadPayloadsPasteNothingAndSayWhy)
{
    buildScene();
    struct BadCase
    {
        const char *name;
        QByteArray bytes;
        QString format;
        QString expectedError;
    };
    const QString mime = Clipboard::mimeType();
    const QList<BadCase> cases = {
        {"foreign text", "Hello from another program", QStringLiteral("text/plain"), "no drawing objects"},
        {"malformed JSON", R"({"objects": [ {"type": "LineObject", )", mime, "not valid JSON"},
        {"foreign text under our type", "plain words", mime, "not valid JSON"},
        {"a JSON array", R"([{"type": "LineObject", "props": {}}])", mime, "not an object list"},
        {"no objects", R"({"objects": []})", mime, "no objects"},
        {"objects not a list", R"({"objects": 5})", mime, "no objects"},
        {"unknown type names", R"({"objects": [{"type": "WarpDrive", "props": {}}, {"props": {}}]})", mime,
         "Unknown object type \"WarpDrive\""},
        {"not a placed object", R"({"objects": [{"type": "DesignLayer", "props": {}}]})", mime,
         "not a placed object"},
    };
    // A step to redo: a failed paste must not drop it.
    doc.openTransaction(QStringLiteral("Rename"));
    loose->labelAttribute().set(QStringLiteral("renamed"));
    doc.commitTransaction();
    doc.undo();
    const DocState before = capture(doc);
    for (const BadCase &c : cases) {
        SCOPED_TRACE(c.name);
        const auto data = clipboardTestMime(c.bytes, c.format);
        QString error;
        bool fromOther = true;
        EXPECT_TRUE(Clipboard::pasteMimeData(&doc, data.get(), PasteMode::Offset, {}, &fromOther, &error).isEmpty());
        EXPECT_TRUE(error.contains(c.expectedError)) << error.toStdString();
        EXPECT_TRUE(differences(before, capture(doc)).isEmpty());
        EXPECT_TRUE(doc.undoTexts().isEmpty());
        EXPECT_EQ(doc.redoTexts(), QStringList(QStringLiteral("Rename")));
        EXPECT_FALSE(doc.hasOpenTransaction());
    }
    QString error;
    EXPECT_TRUE(Clipboard::pasteMimeData(nullptr, nullptr, PasteMode::Offset, {}, nullptr, &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(Clipboard::pasteMimeData(&doc, nullptr, PasteMode::Offset, {}).isEmpty());
    EXPECT_EQ(Clipboard::objectsToMimeData({doc.activeDesignLayer()}), nullptr);

    // A known record next to an unknown one still pastes, and the skip is reported.
    const auto mixed = clipboardTestMime(
        R"({"objects": [{"type": "Nope", "props": {}}, {"type": "PointObject", "props": {"Location": [1, 2, 3]}}]})");
    const QList<SceneObject *> pasted = Clipboard::pasteMimeData(&doc, mixed.get(), PasteMode::InPlace, {}, nullptr, &error);
    ASSERT_EQ(pasted.size(), 1);
    EXPECT_EQ(pasted[0]->locationAttribute().get(), glm::dvec3(1, 2, 3));
    EXPECT_TRUE(error.contains("Nope"));
}

TEST_F(ClipboardTest, ObjectsFromJsonSkipsMetadataAndReadsData)
{
    const QByteArray text = R"([{"type": "@asset", "name": "Deck"},
        {"type": "LineObject", "data": {"StartPoint": [0, 0, 0], "EndPoint": [300, 400, 0], "Label": "L"},
         "srcId": "{00000000-0000-0000-0000-000000000001}"},
        7])";
    const QList<SceneObject *> made = ObjectJson::objectsFromJson(&doc, text);
    ASSERT_EQ(made.size(), 1);
    auto *madeLine = qobject_cast<LineObject *>(made[0]);
    ASSERT_NE(madeLine, nullptr);
    EXPECT_EQ(madeLine->endPointAttribute().get(), glm::dvec3(300, 400, 0));
    EXPECT_EQ(madeLine->label(), QStringLiteral("L"));
    EXPECT_NE(madeLine->id().toString(), QStringLiteral("00000000-0000-0000-0000-000000000001"));
    EXPECT_TRUE(ObjectJson::objectsFromJson(&doc, R"({"type": "LineObject"})").isEmpty());
    EXPECT_TRUE(ObjectJson::objectsFromJson(nullptr, text).isEmpty());

    EXPECT_EQ(ObjectJson::pointFromJson(ObjectJson::pointToJson({1.5, -2, 3})), glm::dvec3(1.5, -2, 3));
    EXPECT_EQ(ObjectJson::pointFromJson(QJsonArray{1, 2}), glm::dvec3(0.0));
    EXPECT_EQ(ObjectJson::pointFromJson(QJsonArray{1, 2, 3, 4}), glm::dvec3(0.0));
    EXPECT_EQ(ObjectJson::pointFromJson(QJsonValue(5)), glm::dvec3(0.0));
}

// The system clipboard needs a GUI application; the offscreen platform keeps
// the data inside the process.
bool clipboardTestGuiApp()
{
    if (!QCoreApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "test_ops";
        static char *argv[] = {name, nullptr};
        // Lives until the process ends: tests after this one may use it too.
        new QGuiApplication(argc, argv);
    }
    return qGuiApp != nullptr;
}

TEST_F(ClipboardTest, SystemClipboardRoundTrip)
{
    if (!clipboardTestGuiApp())
        GTEST_SKIP() << "another test made a non-GUI application";
    buildScene();
    Clipboard::copyObjects({loose});
    ASSERT_TRUE(Clipboard::hasObjects());
    Clipboard::copyObjects({doc.activeDesignLayer()}); // no scene object: clipboard unchanged
    ASSERT_TRUE(Clipboard::hasObjects());
    bool fromOther = true;
    const QList<SceneObject *> pasted = Clipboard::paste(&doc, PasteMode::InPlace, {}, &fromOther);
    ASSERT_EQ(pasted.size(), 1);
    EXPECT_FALSE(fromOther);
    EXPECT_EQ(pasted[0]->boundingRect(), loose->boundingRect());
}

} // namespace
} // namespace Vorn::Testing
