// Invariants checked here:
// - Each organisation class (design layer, object type, department, connection,
//   procedural actor, asset) is created by the factory under its type name and
//   registers exactly the documented attributes, in order, with their defaults,
//   without stamping or recording anything. The stroke/fill and leader groups
//   register their members in order under their names.
// - Document::addDesignLayer/addDepartment trim the name, refuse blank names with
//   one warning and no change, activate the new object after announcing it, and
//   return null without side effects when the factory yields nothing.
// - Renames go through the recording setter: unchanged names record nothing, and
//   renames and creations inside real transactions undo and redo.
// - Object types: ancestor walks (depth, visibility, path, isAncestorOf) are
//   bounded on loops; a removed parent is never handed out and is found again
//   after undo; flattenedHierarchy orders siblings by StackOrder then id.
// - addObjectTypePath reuses existing levels, trims pieces, skips empty pieces,
//   inherits the parent's class colours for new levels only, and keeps the levels
//   made before a factory failure without touching the active type.
// - A connection drops exactly the ends that point at a removed object, recorded,
//   so undoing the removal restores the links.

#include "scene/data/Asset.h"
#include "scene/data/AttributeContainer.h"
#include "scene/data/Connection.h"
#include "scene/data/Department.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/Document.h"
#include "scene/data/DocumentObjectFactory.h"
#include "scene/data/DocumentObjectRegistry.h"
#include "scene/data/LeaderAttributes.h"
#include "scene/data/ObjectType.h"
#include "scene/data/ProceduralActor.h"
#include "scene/data/StrokeFillAttributes.h"

#include "SignalRecorder.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>

namespace Vorn {
namespace {

using Testing::SignalRecorder;

// "Name:Kind=value" for every attribute in registration order; links show their
// id (empty for none), lists and vectors their items.
QStringList describeAttributes(const AttributeContainer &container)
{
    QStringList out;
    for (const Attribute *attr : container.attributes()) {
        QString kind = attr->typeName();
        kind.remove(0, 9); // "Attribute"
        QString value;
        if (const auto *link = dynamic_cast<const AttributeLink *>(attr)) {
            value = link->targetId().isNull() ? QString() : link->targetId().toString();
        } else if (attr->value().typeId() == QMetaType::QVariantList) {
            QStringList items;
            for (const QVariant &item : attr->value().toList())
                items.append(item.toString());
            value = QLatin1Char('[') + items.join(QLatin1Char(',')) + QLatin1Char(']');
        } else {
            value = attr->value().toString();
        }
        out.append(attr->name() + QLatin1Char(':') + kind + QLatin1Char('=') + value);
    }
    return out;
}

const QStringList kBaseRows = {"Label:String=", "SortKey:String=", "ModifiedAt:Float=0"};

const QStringList kStrokeFillRows = {
    "StrokeColor:Int=-16777216", "StrokeWidth:Float=1",     "StrokeStyle:Int=0",       "StrokeInherited:Bool=false",
    "UseClassStrokeColor:Bool=false", "FillColor:Int=-1",   "FillOpacity:Float=1",     "UseClassFillColor:Bool=false",
    "FillType:Int=0",            "FillTextureId:String=",   "FillTextureFit:Int=0",    "FillGradient:String=",
    "FillFilter:String=",        "FillClip:String=",        "IsClosed:Bool=false",
};

QStringList leaderRows(const QString &prefix)
{
    const QStringList rows = {"Shape:Int=0",          "ObjectEnd:Int=1",         "TagEnd:Int=0",
                              "TagAttach:Int=0",      "Shoulder:Float=0",        "Bend:Vector=[0,0,0]",
                              "MarkerSize:Float=0",   "AutoHide:Bool=true",      "StrokeColor:Int=-16777216",
                              "StrokeWidth:Float=1",  "StrokeStyle:Int=0",       "ObjectGap:Float=0"};
    QStringList out;
    for (const QString &row : rows)
        out.append(prefix + row);
    return out;
}

struct ClassCase
{
    QString typeName;
    QStringList rows; // after the three base attributes
};

class OrganisationObjectsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { registerDocumentObjectTypes(); }
};

TEST_F(OrganisationObjectsTest, ClassesRegisterDocumentedAttributesInOrder)
{
    const ClassCase cases[] = {
        {"DesignLayer",
         {"Name:String=", "Description:String=", "Visibility:Float=1", "Locked:Bool=false", "StackOrder:Int=0",
          "DesignLayerScale:Float=1", "Type:String="}},
        {"ObjectType",
         kStrokeFillRows + QStringList{"Name:String=", "Description:String=", "Visibility:Float=1", "StackOrder:Int=0",
                                       "Parent:Link=", "StrokeColour:Int=-16777216", "FillColour:Int=-1",
                                       "AttributeSchema:String="}},
        {"Department", {"Name:String=", "Description:String=", "Visibility:Float=1", "StackOrder:Int=0"}},
        {"Connection",
         {"FromObject:Link=", "ToObject:Link=", "ConnectionType:String=", "FromPoint:Vector=[0,0,0]",
          "ToPoint:Vector=[0,0,0]"}},
        {"ProceduralActor", {"DefName:String=", "GeometryType:String=", "GeometryParams:String="}},
        {"Asset",
         leaderRows(QStringLiteral("TagLeader"))
             + QStringList{"Name:String=", "ChildObjects:LinkList=[]", "GeometryRevision:Int=0", "OriginRef:String=",
                           "EquipmentType:String=", "GdtfArchiveId:String=", "GdtfMeshMap:String=",
                           "GdtfDeletedMeshes:String=", "IsTitleBlockPart:Bool=false", "StretchEnabled:Bool=false",
                           "StretchAxis:Int=0", "StretchLinePosition:Float=0", "MinimumWidth:Float=0",
                           "MinimumHeight:Float=0", "StretchLinePositionV:Float=0", "IsDataTagStyle:Bool=false",
                           "DataTagStyleFormat:Int=0", "TagAppliesTo:String=", "TagPlacement:Int=0",
                           "TagDefaultOffset:Vector=[0,-60,0]", "TagTextUpright:Bool=true",
                           "TagStyleRevision:Int=0"}},
    };
    for (const ClassCase &c : cases) {
        std::unique_ptr<DocumentObject> object(DocumentObjectFactory::create(c.typeName));
        ASSERT_NE(object, nullptr) << c.typeName.toStdString();
        EXPECT_EQ(object->typeName(), c.typeName);
        EXPECT_EQ(object->parent(), nullptr);
        EXPECT_EQ(describeAttributes(*object), kBaseRows + c.rows) << c.typeName.toStdString();
        EXPECT_TRUE(object->modifiedStamps().isEmpty()) << c.typeName.toStdString();
    }
    EXPECT_EQ(Asset().attributes().size(), 3u + 34u);
}

TEST_F(OrganisationObjectsTest, AttributeGroupsRegisterIntoTheGivenContainer)
{
    AttributeContainer strokeFillHost;
    StrokeFillAttributes group(strokeFillHost);
    EXPECT_EQ(describeAttributes(strokeFillHost), kStrokeFillRows);
    EXPECT_EQ(strokeFillHost.attribute(QStringLiteral("FillColor")), &group.fillColor);
    EXPECT_EQ(group.isClosed.owner(), &strokeFillHost);

    AttributeContainer leaderHost;
    LeaderAttributes leader;
    addLeaderAttributes(leader, leaderHost, QStringLiteral("Callout"));
    EXPECT_EQ(describeAttributes(leaderHost), leaderRows(QStringLiteral("Callout")));
    EXPECT_EQ(leaderHost.attribute(QStringLiteral("CalloutBend")), &leader.bend);
}

// ---- Creating layers and departments ----------------------------------------

// Collects the Qt warnings sent while it lives.
class WarningCatcher
{
public:
    WarningCatcher()
    {
        messages().clear();
        m_previous = qInstallMessageHandler(&WarningCatcher::handle);
    }
    ~WarningCatcher() { qInstallMessageHandler(m_previous); }
    static QStringList &messages()
    {
        static QStringList list;
        return list;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        if (type == QtWarningMsg)
            messages().append(message);
    }
    QtMessageHandler m_previous = nullptr;
};

// Puts a creator back into the factory when the test ends, however it ends.
class FactoryOverride
{
public:
    FactoryOverride(const QString &typeName, DocumentObjectFactory::Creator creator, std::function<void()> restore)
        : m_restore(std::move(restore))
    {
        DocumentObjectFactory::registerType(typeName, std::move(creator));
    }
    ~FactoryOverride() { m_restore(); }

private:
    std::function<void()> m_restore;
};

QString idText(const DocumentObject *object)
{
    return object->id().toString();
}

TEST_F(OrganisationObjectsTest, AddDesignLayerTrimsAndActivatesAfterAnnouncing)
{
    Document doc;
    SignalRecorder recorder(doc);
    DesignLayer *layer = doc.addDesignLayer(QStringLiteral("  Stage left \t"));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->name(), QStringLiteral("Stage left"));
    EXPECT_EQ(doc.activeDesignLayer(), layer);
    EXPECT_EQ(recorder.events(), QStringList({"added:" + idText(layer), "modified:true", "layer:" + idText(layer)}));
    EXPECT_FALSE(doc.hasOpenTransaction());

    DesignLayer *twin = doc.addDesignLayer(QStringLiteral("Stage left"));
    ASSERT_NE(twin, nullptr);
    EXPECT_NE(twin, layer);
    EXPECT_EQ(twin->name(), layer->name());
    EXPECT_EQ(doc.activeDesignLayer(), twin);
}

TEST_F(OrganisationObjectsTest, AddDepartmentTrimsAndActivatesAfterAnnouncing)
{
    Document doc;
    SignalRecorder recorder(doc);
    Department *department = doc.addDepartment(QStringLiteral(" Lighting "));
    ASSERT_NE(department, nullptr);
    EXPECT_EQ(department->name(), QStringLiteral("Lighting"));
    EXPECT_EQ(doc.activeDepartment(), department);
    EXPECT_EQ(recorder.events(),
              QStringList({"added:" + idText(department), "modified:true", "dept:" + idText(department)}));
}

TEST_F(OrganisationObjectsTest, BlankNamesAreRefusedWithOneWarning)
{
    struct RefusalCase
    {
        QString warning;
        std::function<DocumentObject *(Document &, const QString &)> add;
        std::function<DocumentObject *(Document &)> active;
    };
    const RefusalCase cases[] = {
        {"Document::addDesignLayer: refusing to create a design layer with an empty name",
         [](Document &d, const QString &n) { return d.addDesignLayer(n); },
         [](Document &d) { return d.activeDesignLayer(); }},
        {"Document::addDepartment: refusing to create a department with an empty name",
         [](Document &d, const QString &n) { return d.addDepartment(n); },
         [](Document &d) { return d.activeDepartment(); }},
        {"Document::addObjectTypePath: refusing to create an object type with an empty name",
         [](Document &d, const QString &n) { return d.addObjectTypePath(n, nullptr); },
         [](Document &d) { return d.activeObjectType(); }},
    };
    const QString blanks[] = {QString(), QStringLiteral("   "), QStringLiteral(" \t\n ")};
    for (const RefusalCase &c : cases) {
        for (const QString &name : blanks) {
            Document doc;
            DocumentObject *existing = c.add(doc, QStringLiteral("Existing"));
            ASSERT_NE(existing, nullptr);
            SignalRecorder recorder(doc);
            WarningCatcher warnings;
            EXPECT_EQ(c.add(doc, name), nullptr);
            EXPECT_EQ(WarningCatcher::messages(), QStringList({c.warning}));
            EXPECT_EQ(doc.objects().size(), 1u);
            EXPECT_EQ(c.active(doc), existing);
            EXPECT_TRUE(recorder.events().isEmpty());
        }
    }
}

TEST_F(OrganisationObjectsTest, FactoryFailureCreatesNothingAndKeepsTheActiveLayer)
{
    Document doc;
    DesignLayer *existing = doc.addDesignLayer(QStringLiteral("Existing"));
    {
        FactoryOverride broken(QStringLiteral("DesignLayer"), [] { return nullptr; },
                               [] { DocumentObjectFactory::registerClass<DesignLayer>(QStringLiteral("DesignLayer")); });
        SignalRecorder recorder(doc);
        EXPECT_EQ(doc.addDesignLayer(QStringLiteral("New")), nullptr);
        EXPECT_TRUE(recorder.events().isEmpty());
    }
    EXPECT_EQ(doc.objects().size(), 1u);
    EXPECT_EQ(doc.activeDesignLayer(), existing);
}

TEST_F(OrganisationObjectsTest, CreationInsideATransactionUndoesAndRedoes)
{
    Document doc;
    doc.openTransaction(QStringLiteral("New Design Layer"));
    DesignLayer *layer = doc.addDesignLayer(QStringLiteral("Rig"));
    doc.commitTransaction();
    const UniqueId id = layer->id();

    doc.undo();
    EXPECT_EQ(doc.findObject(id), nullptr);
    EXPECT_EQ(doc.activeDesignLayer(), nullptr);

    doc.redo();
    auto *restored = qobject_cast<DesignLayer *>(doc.findObject(id));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->name(), QStringLiteral("Rig"));
}

TEST_F(OrganisationObjectsTest, RenamesAreRecordedAndUndone)
{
    Document doc;
    DesignLayer *layer = doc.addDesignLayer(QStringLiteral("Old"));
    ObjectType *type = doc.addObjectType(QStringLiteral("Truss"));
    SignalRecorder recorder(doc);

    doc.openTransaction(QStringLiteral("Edit"));
    doc.renameDesignLayer(layer, QStringLiteral("Old"));
    doc.renameObjectType(type, QStringLiteral("Truss"));
    EXPECT_TRUE(doc.openTransactionRecord()->isEmpty());
    doc.renameDesignLayer(nullptr, QStringLiteral("x"));
    doc.renameObjectType(nullptr, QStringLiteral("x"));
    doc.renameDesignLayer(layer, QStringLiteral(" New "));
    doc.renameObjectType(type, QString());
    doc.commitTransaction();
    EXPECT_EQ(layer->name(), QStringLiteral(" New "));
    EXPECT_EQ(type->name(), QString());
    EXPECT_EQ(recorder.events().count("changed:" + idText(layer)), 1);
    EXPECT_EQ(recorder.events().count("changed:" + idText(type)), 1);

    doc.undo();
    EXPECT_EQ(layer->name(), QStringLiteral("Old"));
    EXPECT_EQ(type->name(), QStringLiteral("Truss"));
    doc.redo();
    EXPECT_EQ(layer->name(), QStringLiteral(" New "));
    EXPECT_EQ(type->name(), QString());
}

TEST_F(OrganisationObjectsTest, RemoveMembersRemoveOneObjectAndIgnoreNull)
{
    Document doc;
    DesignLayer *layer = doc.addDesignLayer(QStringLiteral("L"));
    ObjectType *type = doc.addObjectType(QStringLiteral("T"));
    Department *department = doc.addDepartment(QStringLiteral("D"));
    SignalRecorder recorder(doc);
    doc.removeDesignLayer(nullptr);
    doc.removeObjectType(nullptr);
    doc.removeDepartment(nullptr);
    EXPECT_TRUE(recorder.events().isEmpty());

    const UniqueId layerId = layer->id();
    doc.openTransaction(QStringLiteral("Delete"));
    doc.removeDesignLayer(layer);
    doc.removeObjectType(type);
    doc.removeDepartment(department);
    doc.commitTransaction();
    EXPECT_TRUE(doc.objects().empty());
    EXPECT_EQ(doc.activeDesignLayer(), nullptr);
    EXPECT_EQ(doc.activeObjectType(), nullptr);
    EXPECT_EQ(doc.activeDepartment(), nullptr);

    doc.undo();
    EXPECT_EQ(doc.objects().size(), 3u);
    auto *restored = qobject_cast<DesignLayer *>(doc.findObject(layerId));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->name(), QStringLiteral("L"));
}

// ---- Object types -------------------------------------------------------------

// A chain of types, each the child of the one before; names as given.
std::vector<ObjectType *> addTypeChain(Document &doc, const QStringList &names)
{
    std::vector<ObjectType *> chain;
    for (const QString &name : names) {
        ObjectType *type = doc.addObjectType(name);
        if (!chain.empty())
            type->parentAttribute().set(chain.back());
        chain.push_back(type);
    }
    return chain;
}

TEST_F(OrganisationObjectsTest, AncestorWalksGiveDepthVisibilityAndPath)
{
    Document doc;
    const auto chain = addTypeChain(doc, {"Rig", "Truss", "Box"});
    EXPECT_EQ(chain[0]->depth(), 0);
    EXPECT_EQ(chain[2]->depth(), 2);
    EXPECT_EQ(chain[0]->path(), QStringLiteral("Rig"));
    EXPECT_EQ(chain[2]->path(), QStringLiteral("Rig-Truss-Box"));
    EXPECT_TRUE(chain[0]->isAncestorOf(chain[2]));
    EXPECT_FALSE(chain[2]->isAncestorOf(chain[0]));
    EXPECT_FALSE(chain[1]->isAncestorOf(chain[1]));
    EXPECT_FALSE(chain[1]->isAncestorOf(nullptr));

    chain[0]->visibilityAttribute().set(1.5);
    chain[1]->visibilityAttribute().set(0.8);
    chain[2]->visibilityAttribute().set(0.5);
    EXPECT_DOUBLE_EQ(chain[0]->effectiveVisibility(), 1.0);
    EXPECT_DOUBLE_EQ(chain[0]->ancestorVisibility(), 1.0);
    EXPECT_DOUBLE_EQ(chain[2]->effectiveVisibility(), 0.5);
    EXPECT_DOUBLE_EQ(chain[2]->ancestorVisibility(), 0.8);
    chain[2]->visibilityAttribute().set(0.9);
    EXPECT_DOUBLE_EQ(chain[2]->effectiveVisibility(), 0.8);
}

TEST_F(OrganisationObjectsTest, ParentLoopsAreBoundedAndLeftOutOfTheHierarchy)
{
    Document doc;
    ObjectType *a = doc.addObjectType(QStringLiteral("A"));
    ObjectType *b = doc.addObjectType(QStringLiteral("B"));
    ObjectType *root = doc.addObjectType(QStringLiteral("Root"));
    a->parentAttribute().set(b);
    b->parentAttribute().set(a);
    EXPECT_EQ(a->depth(), ObjectType::kMaxAncestors);
    EXPECT_EQ(b->depth(), 64);
    EXPECT_TRUE(a->isAncestorOf(b));
    EXPECT_TRUE(a->isAncestorOf(a)); // the loop leads back
    EXPECT_FALSE(root->isAncestorOf(a));
    EXPECT_EQ(a->path().count(QLatin1Char('-')), 64);
    EXPECT_EQ(ObjectType::flattenedHierarchy({a, b, root}), QList<ObjectType *>({root}));
}

TEST_F(OrganisationObjectsTest, FlattenedHierarchyOrdersSiblingsByStackOrderThenId)
{
    Document doc;
    ObjectType *low = doc.addObjectType(QStringLiteral("low"));
    ObjectType *highA = doc.addObjectType(QStringLiteral("highA"));
    ObjectType *highB = doc.addObjectType(QStringLiteral("highB"));
    low->stackOrderAttribute().set(2);
    highA->stackOrderAttribute().set(5);
    highB->stackOrderAttribute().set(5);
    ObjectType *firstHigh = highA->id() < highB->id() ? highA : highB;
    ObjectType *secondHigh = firstHigh == highA ? highB : highA;

    ObjectType *childLow = doc.addObjectType(QStringLiteral("childLow"));
    ObjectType *childHigh = doc.addObjectType(QStringLiteral("childHigh"));
    childLow->parentAttribute().set(firstHigh);
    childHigh->parentAttribute().set(firstHigh);
    childHigh->stackOrderAttribute().set(1);
    // Its parent is not in the list, so it counts as a root (StackOrder 0: last).
    ObjectType *orphan = doc.addObjectType(QStringLiteral("orphan"));
    ObjectType *outside = doc.addObjectType(QStringLiteral("outside"));
    orphan->parentAttribute().set(outside);

    const QList<ObjectType *> input = {childLow, orphan, low, highB, childHigh, highA};
    EXPECT_EQ(ObjectType::flattenedHierarchy(input),
              QList<ObjectType *>({firstHigh, childHigh, childLow, secondHigh, low, orphan}));
}

TEST_F(OrganisationObjectsTest, ChildTypesComeFromTheLinkIndex)
{
    Document doc;
    ObjectType *parent = doc.addObjectType(QStringLiteral("P"));
    ObjectType *first = doc.addObjectType(QStringLiteral("C1"));
    ObjectType *second = doc.addObjectType(QStringLiteral("C2"));
    ObjectType *unrelated = doc.addObjectType(QStringLiteral("U"));
    first->parentAttribute().set(parent);
    second->parentAttribute().set(parent);
    const QList<ObjectType *> children = parent->childTypes();
    EXPECT_EQ(QSet<ObjectType *>(children.begin(), children.end()), QSet<ObjectType *>({first, second}));
    EXPECT_TRUE(unrelated->childTypes().isEmpty());
    EXPECT_TRUE(ObjectType().childTypes().isEmpty());
}

TEST_F(OrganisationObjectsTest, RemovedParentIsNeverHandedOutAndIsFoundAfterUndo)
{
    Document doc;
    const auto chain = addTypeChain(doc, {"Parent", "Child"});
    ObjectType *child = chain[1];
    const UniqueId parentId = chain[0]->id();

    doc.openTransaction(QStringLiteral("Delete"));
    doc.removeObjectType(chain[0]);
    doc.commitTransaction();
    EXPECT_EQ(child->parentType(), nullptr);
    EXPECT_EQ(child->parentAttribute().targetId(), parentId); // the link keeps the id
    EXPECT_EQ(child->depth(), 0);
    EXPECT_EQ(child->path(), QStringLiteral("Child"));
    EXPECT_EQ(ObjectType::flattenedHierarchy({child}), QList<ObjectType *>({child}));

    doc.undo();
    ObjectType *restored = child->parentType();
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored, doc.findObject(parentId));
    EXPECT_EQ(child->path(), QStringLiteral("Parent-Child"));
    // The kept link is back in the link index, so the tree is whole again.
    EXPECT_EQ(restored->childTypes(), QList<ObjectType *>({child}));
    EXPECT_EQ(child->parentAttribute().target(), restored);
}

TEST_F(OrganisationObjectsTest, AttributeSchemaIsStoredAsJsonAndRecorded)
{
    Document doc;
    ObjectType *type = doc.addObjectType(QStringLiteral("Fixture"));
    EXPECT_TRUE(type->attributeSchema().empty());

    AttributeDefinition weight;
    weight.key = QStringLiteral("Weight");
    weight.valueType = AttributeDefinition::Float;
    doc.openTransaction(QStringLiteral("Schema"));
    type->setAttributeSchema({weight});
    doc.commitTransaction();
    ASSERT_EQ(type->attributeSchema().size(), 1u);
    EXPECT_EQ(type->attributeSchema().front().key, QStringLiteral("Weight"));

    type->setAttributeSchema({});
    EXPECT_TRUE(type->attributeSchemaAttribute().get().isEmpty());
    type->setAttributeSchema({weight});
    doc.undo();
    EXPECT_TRUE(type->attributeSchema().empty());
}

TEST_F(OrganisationObjectsTest, AddObjectTypeKeepsTheNameAsPassed)
{
    Document doc;
    for (const QString &name : {QString(), QStringLiteral(" spaced ")}) {
        ObjectType *type = doc.addObjectType(name);
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->name(), name);
        EXPECT_EQ(doc.activeObjectType(), type);
    }
}

TEST_F(OrganisationObjectsTest, FindChildObjectTypeMatchesNameAndParentExactly)
{
    Document doc;
    ObjectType *topA = doc.addObjectType(QStringLiteral("A"));
    ObjectType *topA2 = doc.addObjectType(QStringLiteral("A"));
    const auto chain = addTypeChain(doc, {"P", "A"});
    EXPECT_EQ(doc.findChildObjectType(nullptr, QStringLiteral("A")), topA); // first in document order
    EXPECT_NE(topA2, topA);
    EXPECT_EQ(doc.findChildObjectType(chain[0], QStringLiteral("A")), chain[1]);
    EXPECT_EQ(doc.findChildObjectType(nullptr, QStringLiteral("a")), nullptr);
    EXPECT_EQ(doc.findChildObjectType(chain[1], QStringLiteral("A")), nullptr);
    doc.addDesignLayer(QStringLiteral("Q")); // same name, not a type
    EXPECT_EQ(doc.findChildObjectType(nullptr, QStringLiteral("Q")), nullptr);
}

TEST_F(OrganisationObjectsTest, TypePathReusesLevelsAndTrimsPieces)
{
    Document doc;
    ObjectType *deep = doc.addObjectTypePath(QStringLiteral(" Rig - Truss "), nullptr);
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(doc.objects().size(), 2u);
    EXPECT_EQ(deep->path(), QStringLiteral("Rig-Truss"));
    EXPECT_EQ(doc.activeObjectType(), deep);

    doc.setActiveObjectType(nullptr);
    EXPECT_EQ(doc.addObjectTypePath(QStringLiteral("Rig-Truss"), nullptr), deep);
    EXPECT_EQ(doc.objects().size(), 2u);
    EXPECT_EQ(doc.activeObjectType(), deep);

    struct PathCase
    {
        QString path;
        QString expectedPath;
        int created;
    };
    const PathCase cases[] = {
        {"Rig--Box", "Rig-Box", 1},   // empty piece skipped, "Rig" reused
        {"-", "-", 1},                 // separators only: one type named "-"
        {" - ", "-", 0},               // the same, trimmed and found again
        {"Rig-Truss-Clamp", "Rig-Truss-Clamp", 1},
    };
    for (const PathCase &c : cases) {
        const size_t before = doc.objects().size();
        ObjectType *type = doc.addObjectTypePath(c.path, nullptr);
        ASSERT_NE(type, nullptr) << c.path.toStdString();
        EXPECT_EQ(type->path(), c.expectedPath) << c.path.toStdString();
        EXPECT_EQ(doc.objects().size() - before, size_t(c.created)) << c.path.toStdString();
    }

    ObjectType *under = doc.addObjectTypePath(QStringLiteral("Pipe"), deep);
    EXPECT_EQ(under->parentType(), deep);
}

TEST_F(OrganisationObjectsTest, NewPathLevelsInheritClassColoursExistingOnesKeepTheirs)
{
    Document doc;
    ObjectType *parent = doc.addObjectType(QStringLiteral("Rig"));
    const qint32 red = qint32(0xffff0000u);
    const qint32 green = qint32(0xff00ff00u);
    parent->strokeColourAttribute().set(red);
    parent->fillColourAttribute().set(green);

    ObjectType *child = doc.addObjectTypePath(QStringLiteral("Rig-Truss"), nullptr);
    EXPECT_EQ(child->strokeColourAttribute().get(), red);
    EXPECT_EQ(child->fillColourAttribute().get(), green);
    EXPECT_EQ(child->strokeFill().strokeColor.get(), qint32(0xff000000u)); // the group keeps its own

    const qint32 blue = qint32(0xff0000ffu);
    child->strokeColourAttribute().set(blue);
    parent->strokeColourAttribute().set(green);
    EXPECT_EQ(doc.addObjectTypePath(QStringLiteral("Rig-Truss"), nullptr), child);
    EXPECT_EQ(child->strokeColourAttribute().get(), blue);
}

TEST_F(OrganisationObjectsTest, TypePathCreationUndoesAsOneStep)
{
    Document doc;
    doc.openTransaction(QStringLiteral("New Class"));
    ObjectType *deep = doc.addObjectTypePath(QStringLiteral("Rig-Truss"), nullptr);
    doc.commitTransaction();
    const UniqueId deepId = deep->id();
    doc.undo();
    EXPECT_TRUE(doc.objects().empty());
    doc.redo();
    auto *restored = qobject_cast<ObjectType *>(doc.findObject(deepId));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->path(), QStringLiteral("Rig-Truss"));
}

TEST_F(OrganisationObjectsTest, TypePathFactoryFailureKeepsEarlierLevelsAndActiveType)
{
    Document doc;
    ObjectType *active = doc.addObjectType(QStringLiteral("Active"));
    {
        int calls = 0;
        FactoryOverride failing(
            QStringLiteral("ObjectType"),
            [&calls]() -> DocumentObject * { return ++calls == 1 ? new ObjectType() : nullptr; },
            [] { DocumentObjectFactory::registerClass<ObjectType>(QStringLiteral("ObjectType")); });
        EXPECT_EQ(doc.addObjectTypePath(QStringLiteral("Rig-Truss-Box"), nullptr), nullptr);
    }
    EXPECT_EQ(doc.activeObjectType(), active);
    ASSERT_EQ(doc.objects().size(), 2u);
    EXPECT_NE(doc.findChildObjectType(nullptr, QStringLiteral("Rig")), nullptr);
}

// ---- Connections --------------------------------------------------------------

struct ConnectionScene
{
    ConnectionScene()
    {
        a = addActor(QStringLiteral("a"));
        b = addActor(QStringLiteral("b"));
        connection = static_cast<Connection *>(doc.addObject(std::make_unique<Connection>()));
    }
    ProceduralActor *addActor(const QString &label)
    {
        auto owned = std::make_unique<ProceduralActor>();
        owned->labelAttribute().set(label);
        return static_cast<ProceduralActor *>(doc.addObject(std::move(owned)));
    }
    void removeInTransaction(DocumentObject *object)
    {
        doc.openTransaction(QStringLiteral("Delete"));
        doc.removeObject(object->id());
        doc.commitTransaction();
    }

    Document doc;
    ProceduralActor *a = nullptr;
    ProceduralActor *b = nullptr;
    Connection *connection = nullptr;
};

TEST_F(OrganisationObjectsTest, RemovingTheObjectAtBothEndsClearsBothAndUndoRestores)
{
    ConnectionScene s;
    s.connection->fromObjectAttribute().set(s.a);
    s.connection->toObjectAttribute().set(s.a);
    const UniqueId aId = s.a->id();

    s.removeInTransaction(s.a);
    EXPECT_TRUE(s.connection->fromObjectAttribute().targetId().isNull());
    EXPECT_TRUE(s.connection->toObjectAttribute().targetId().isNull());

    s.doc.undo();
    DocumentObject *restored = s.doc.findObject(aId);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(s.connection->fromObject(), restored);
    EXPECT_EQ(s.connection->toObject(), restored);

    s.doc.redo();
    EXPECT_EQ(s.connection->fromObject(), nullptr);
    EXPECT_EQ(s.connection->toObject(), nullptr);
}

TEST_F(OrganisationObjectsTest, RemovingOneEndClearsOnlyThatEnd)
{
    ConnectionScene s;
    s.connection->fromObjectAttribute().set(s.a);
    s.connection->toObjectAttribute().set(s.b);
    const UniqueId bId = s.b->id();
    s.removeInTransaction(s.b);
    EXPECT_EQ(s.connection->fromObject(), s.a);
    EXPECT_TRUE(s.connection->toObjectAttribute().targetId().isNull());
    s.doc.undo();
    ASSERT_NE(s.doc.findObject(bId), nullptr);
    EXPECT_EQ(s.connection->toObject(), s.doc.findObject(bId));
}

TEST_F(OrganisationObjectsTest, UnrelatedRemovalRecordsNothingForTheConnection)
{
    ConnectionScene s;
    s.connection->fromObjectAttribute().set(s.a);
    s.connection->toObjectAttribute().set(s.b);
    ProceduralActor *other = s.addActor(QStringLiteral("other"));

    s.doc.openTransaction(QStringLiteral("Delete"));
    s.connection->dropLinksTo(other);
    s.connection->dropLinksTo(nullptr);
    EXPECT_TRUE(s.doc.openTransactionRecord()->isEmpty());
    s.doc.removeObject(other->id());
    for (const auto &snapshot : s.doc.openTransactionRecord()->snapshots())
        EXPECT_NE(snapshot.objectId, s.connection->id());
    s.doc.commitTransaction();
    EXPECT_EQ(s.connection->fromObject(), s.a);
    EXPECT_EQ(s.connection->toObject(), s.b);
}

} // namespace
} // namespace Vorn
