// Invariants checked here:
// - SceneObject and SceneObject2D register their attributes in the fixed order with
//   their defaults (the stroke and fill group between the scene attributes and the
//   2D ones); the family defaults offer no outline, handles or edges, refuse every
//   edit without changing anything, and isClosed reads "IsClosed" live.
// - recompute runs prepareRecompute then finishRecompute; attributeDefinitions
//   starts with the six scene fields and keeps the base list after them.
// - The interfaces answer Qt's object cast by their identifiers; followsHost
//   defaults to true.
// - A scene object follows its AttachParent: parent changes arrive as its own
//   objectChanged, rewiring drops the old parent, a cycle of parents terminates,
//   and a deleted follower leaves no connection on its parent.
// - Destruction touches nothing else: a group's children survive it unchanged, and
//   a document full of cross links and stale links is destroyed without any signal.
// - ensureSortKey: kept key, layer key, sheet key, no key in model space.
// - clone: fresh id, same values, resolved links, new sort key, undoable; cleared
//   organisation links on a paper sheet.
// - relinkCopiedRigAttachments re-points copies at copied hosts only, and leaves
//   objects that hang by their connection alone untouched.

#include "scene/data/Actor.h"
#include "scene/data/CompositeObject.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/Document.h"
#include "scene/data/DocumentObjectFactory.h"
#include "scene/data/DocumentObjectRegistry.h"
#include "scene/data/GeneralSceneDescription.h"
#include "scene/data/LeaderHost.h"
#include "scene/data/PaperProperties.h"
#include "scene/data/RigAttachmentRelink.h"
#include "scene/data/RigConnectable.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/SceneObject.h"
#include "scene/data/SceneObject2D.h"
#include "scene/data/TitleBlockLayout.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <iterator>
#include <memory>

namespace Vorn {
namespace {

const QString kTreeFixtureType = QStringLiteral("ClassTreeRigFixture");
const QString kTreeHoistType = QStringLiteral("ClassTreeHoist");

// A rigged composite in the manner of a lighting device: keeps the interface's
// followsHost answer.
class ClassTreeRigFixture : public CompositeObject, public RigConnectable
{
    Q_OBJECT
    Q_INTERFACES(Vorn::RigConnectable)

public:
    QString typeName() const override { return kTreeFixtureType; }
    std::vector<RigConnectionPoint> connectionPoints() const override { return {}; }
    void attachEnd(int, const RigDropTarget &, bool) override {}
};

// Hangs by its connection alone, as hoists and soft goods do.
class ClassTreeHoist : public CompositeObject, public RigConnectable
{
    Q_OBJECT
    Q_INTERFACES(Vorn::RigConnectable)

public:
    QString typeName() const override { return kTreeHoistType; }
    std::vector<RigConnectionPoint> connectionPoints() const override { return {}; }
    void attachEnd(int, const RigDropTarget &, bool) override {}
    bool followsHost() const override { return false; }
};

class ClassTreeLeaderLabel : public CompositeObject, public LeaderHost
{
    Q_OBJECT
    Q_INTERFACES(Vorn::LeaderHost)

public:
    QString typeName() const override { return QStringLiteral("ClassTreeLeaderLabel"); }
    bool hasLeader() const override { return true; }
    LeaderSettings leaderStroke() const override { return {}; }
    void setLabelPlacement(double, QPointF) override {}
    bool attachLeader(const QPointF &, DocumentObject *, DocumentObject *, bool) override { return true; }
};

// Logs the recompute hooks and exposes how many receivers its change signal has.
class ClassTreeProbe : public SceneObject2D
{
    Q_OBJECT

public:
    void prepareRecompute() override { hooks.append(QStringLiteral("prepare")); }
    void finishRecompute() override { hooks.append(QStringLiteral("finish")); }
    int changeReceivers() const { return receivers(SIGNAL(objectChanged())); }

    QStringList hooks;
};

void registerTreeTypes()
{
    registerDocumentObjectTypes();
    DocumentObjectFactory::registerClass<ClassTreeRigFixture>(kTreeFixtureType);
    DocumentObjectFactory::registerClass<ClassTreeHoist>(kTreeHoistType);
}

template <typename T>
T *addTreeObject(Document &doc, const QString &label)
{
    auto owned = std::make_unique<T>();
    owned->labelAttribute().set(label);
    T *raw = owned.get();
    doc.addObject(std::move(owned));
    return raw;
}

QStringList treeAttributeNames(const DocumentObject &object)
{
    QStringList names;
    for (const Attribute *attr : object.attributes())
        names.append(attr->name());
    return names;
}

QVariantMap treeWithoutKeys(QVariantMap map, const QStringList &keys)
{
    for (const QString &key : keys)
        map.remove(key);
    return map;
}

// ---- Attribute layout -------------------------------------------------------

TEST(ClassTreeTest, SceneObject2DRegistersAttributesInOrder)
{
    SceneObject2D object;
    const QStringList expected = {
        QStringLiteral("Label"), QStringLiteral("SortKey"), QStringLiteral("ModifiedAt"),
        QStringLiteral("Location"), QStringLiteral("Rotation"), QStringLiteral("Scale"),
        QStringLiteral("Visible"), QStringLiteral("Locked"), QStringLiteral("DesignLayer"),
        QStringLiteral("ObjectType"), QStringLiteral("Department"), QStringLiteral("ParentGroup"),
        QStringLiteral("AttachParent"), QStringLiteral("ParentAsset"), QStringLiteral("SourceFile"),
        QStringLiteral("StrokeColor"), QStringLiteral("StrokeWidth"), QStringLiteral("StrokeStyle"),
        QStringLiteral("StrokeInherited"), QStringLiteral("UseClassStrokeColor"), QStringLiteral("FillColor"),
        QStringLiteral("FillOpacity"), QStringLiteral("UseClassFillColor"), QStringLiteral("FillType"),
        QStringLiteral("FillTextureId"), QStringLiteral("FillTextureFit"), QStringLiteral("FillGradient"),
        QStringLiteral("FillFilter"), QStringLiteral("FillClip"), QStringLiteral("IsClosed"),
        QStringLiteral("StretchBehavior"), QStringLiteral("ExtrudeHeight"),
    };
    EXPECT_EQ(treeAttributeNames(object), expected);
    EXPECT_EQ(object.typeName(), QStringLiteral("SceneObject2D"));
    EXPECT_STREQ(object.metaObject()->className(), "Vorn::SceneObject2D");
}

TEST(ClassTreeTest, SceneObjectDefaults)
{
    SceneObject2D object;
    const QVariantMap values = object.values();
    struct Case { const char *name; QVariant expected; };
    const Case cases[] = {
        {"Location", QVariantList{0.0, 0.0, 0.0}},
        {"Rotation", QVariantList{0.0, 0.0, 0.0}},
        {"Scale", QVariantList{1.0, 1.0, 1.0}},
        {"Visible", true},
        {"Locked", false},
        {"SourceFile", QString()},
        {"DesignLayer", UniqueId().toString()},
        {"AttachParent", UniqueId().toString()},
        {"ParentAsset", UniqueId().toString()},
        {"StretchBehavior", 0},
        {"ExtrudeHeight", 0.0},
        {"IsClosed", false},
    };
    for (const Case &c : cases) {
        const QVariant actual = values.value(QString::fromLatin1(c.name));
        if (c.expected.typeId() == QMetaType::QString)
            EXPECT_EQ(actual.toString(), c.expected.toString()) << c.name;
        else
            EXPECT_EQ(actual, c.expected) << c.name;
    }
    EXPECT_EQ(object.followedAttachParent(), nullptr);
}

TEST(ClassTreeTest, GroupAndActorLayouts)
{
    SceneGroup group;
    EXPECT_EQ(treeAttributeNames(group).last(), QStringLiteral("Children"));
    EXPECT_EQ(group.typeName(), QStringLiteral("SceneGroup"));
    CompositeObject composite;
    EXPECT_EQ(treeAttributeNames(composite), treeAttributeNames(group));
    EXPECT_EQ(composite.typeName(), QStringLiteral("CompositeObject"));

    Actor actor;
    EXPECT_EQ(treeAttributeNames(actor).mid(15),
              (QStringList{QStringLiteral("AssetDef"), QStringLiteral("AttributeOverrides"),
                           QStringLiteral("BlockColor"), QStringLiteral("BlockColorInherited")}));
    EXPECT_EQ(actor.attributeOverridesAttribute().get(), QStringLiteral("{}"));
    EXPECT_EQ(actor.blockColorAttribute().get(), qint32(0xff000000));
    EXPECT_EQ(actor.typeName(), QStringLiteral("Actor"));
}

TEST(ClassTreeTest, FactoryCreatesOnlyConcreteRegisteredTypes)
{
    registerTreeTypes();
    const QStringList registered = DocumentObjectFactory::registeredTypes();
    for (const char *name : {"SceneGroup", "Actor", "TitleBlockLayout", "ComputedGeometryObject"}) {
        EXPECT_TRUE(registered.contains(QString::fromLatin1(name))) << name;
        std::unique_ptr<DocumentObject> made(DocumentObjectFactory::create(QString::fromLatin1(name)));
        ASSERT_TRUE(made) << name;
        EXPECT_EQ(made->typeName(), QString::fromLatin1(name));
    }
    for (const char *name : {"SceneObject", "SceneObject2D", "CompositeObject", "Symdef"})
        EXPECT_FALSE(registered.contains(QString::fromLatin1(name))) << name;
}

// ---- Family defaults --------------------------------------------------------

TEST(ClassTreeTest, FamilyDefaultsOfferNothingAndRefuseEveryEdit)
{
    Document doc;
    auto *object = addTreeObject<SceneObject2D>(doc, QStringLiteral("shape"));
    object->locationAttribute().set(5.0, 6.0, 0.0);
    const QVariantMap before = object->values();
    int changes = 0;
    QObject::connect(object, &DocumentObject::objectChanged, [&changes] { ++changes; });
    doc.openTransaction(QStringLiteral("Edit Vertex"));

    for (int segments : {-1, 0, 8, 48})
        EXPECT_TRUE(object->outlinePoints(segments).isEmpty()) << segments;
    EXPECT_TRUE(object->editHandles().isEmpty());
    EXPECT_TRUE(object->edgeSegments().isEmpty());
    EXPECT_EQ(object->boundingRect(), QRectF(0, 0, 0, 0));
    EXPECT_TRUE(object->keyPoints().isEmpty());
    EXPECT_FALSE(object->moveHandle(0, QPointF(1, 1)));
    EXPECT_FALSE(object->moveEdge(0, QPointF(1, 1), QPointF(2, 2)));
    EXPECT_FALSE(object->insertVertex(0, QPointF(1, 1)));
    EXPECT_FALSE(object->removeVertex(0));
    object->recenterOrigin();

    EXPECT_EQ(object->values(), before);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(doc.openTransactionRecord()->isEmpty());
}

TEST(ClassTreeTest, IsClosedFollowsTheStoredFlagAtOnce)
{
    Document doc;
    auto *object = addTreeObject<SceneObject2D>(doc, QStringLiteral("shape"));
    EXPECT_FALSE(object->isClosed());
    doc.openTransaction(QStringLiteral("Close"));
    object->strokeFill().isClosed.set(true);
    EXPECT_TRUE(object->isClosed());
    doc.commitTransaction();
    doc.undo();
    EXPECT_FALSE(object->isClosed());
    doc.redo();
    EXPECT_TRUE(object->isClosed());
    object->attribute(QStringLiteral("IsClosed"))->setValue(false);
    EXPECT_FALSE(object->isClosed());
}

TEST(ClassTreeTest, RecomputeRunsBothHooksInOrder)
{
    ClassTreeProbe probe;
    DocumentObject &asBase = probe;
    asBase.recompute();
    EXPECT_EQ(probe.hooks, (QStringList{QStringLiteral("prepare"), QStringLiteral("finish")}));
}

TEST(ClassTreeTest, AttributeDefinitionsStartWithTheSceneFields)
{
    SceneObject2D object;
    AttributeDefinition extra;
    extra.key = QStringLiteral("Weight");
    extra.valueType = AttributeDefinition::Float;
    object.applySchema({extra});

    const std::vector<AttributeDefinition> defs = object.attributeDefinitions();
    ASSERT_EQ(defs.size(), 7u);
    struct Case { const char *key; AttributeDefinition::ValueType type; AttributeDefinition::Quantity quantity; };
    const Case cases[] = {
        {"Location", AttributeDefinition::Vector, AttributeDefinition::Length},
        {"Rotation", AttributeDefinition::Vector, AttributeDefinition::Angle},
        {"Scale", AttributeDefinition::Vector, AttributeDefinition::Ratio},
        {"DesignLayer", AttributeDefinition::Reference, AttributeDefinition::NoQuantity},
        {"ObjectType", AttributeDefinition::Reference, AttributeDefinition::NoQuantity},
        {"Department", AttributeDefinition::Reference, AttributeDefinition::NoQuantity},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(defs[i].key, QString::fromLatin1(cases[i].key)) << i;
        EXPECT_EQ(defs[i].label, defs[i].key) << i;
        EXPECT_EQ(defs[i].valueType, cases[i].type) << i;
        EXPECT_EQ(defs[i].quantity, cases[i].quantity) << i;
        EXPECT_EQ(defs[i].shape, AttributeDefinition::Single) << i;
        EXPECT_FALSE(defs[i].defaultValue.isValid()) << i;
    }
    EXPECT_EQ(defs[6].key, QStringLiteral("Weight"));
}

// ---- Interfaces -------------------------------------------------------------

TEST(ClassTreeTest, InterfacesAnswerQtObjectCast)
{
    ClassTreeRigFixture fixture;
    ClassTreeHoist hoist;
    ClassTreeLeaderLabel label;
    SceneGroup group;

    QObject *asObject = &fixture;
    RigConnectable *rig = qobject_cast<RigConnectable *>(asObject);
    ASSERT_NE(rig, nullptr);
    EXPECT_TRUE(rig->followsHost());
    EXPECT_NE(qobject_cast<CompositeObject *>(asObject), nullptr);
    EXPECT_NE(qobject_cast<SceneGroup *>(asObject), nullptr);
    EXPECT_EQ(qobject_cast<SceneObject2D *>(asObject), nullptr);
    EXPECT_EQ(qobject_cast<LeaderHost *>(asObject), nullptr);

    RigConnectable *hoistRig = qobject_cast<RigConnectable *>(static_cast<QObject *>(&hoist));
    ASSERT_NE(hoistRig, nullptr);
    EXPECT_FALSE(hoistRig->followsHost());
    EXPECT_FALSE(hoist.followsHost());

    EXPECT_NE(qobject_cast<LeaderHost *>(static_cast<QObject *>(&label)), nullptr);
    EXPECT_EQ(qobject_cast<RigConnectable *>(static_cast<QObject *>(&label)), nullptr);
    EXPECT_EQ(qobject_cast<RigConnectable *>(static_cast<QObject *>(&group)), nullptr);

    DocumentObject *asDocumentObject = &fixture;
    EXPECT_EQ(dynamic_cast<RigConnectable *>(asDocumentObject), rig);
}

// ---- Following the attach parent -------------------------------------------

TEST(ClassTreeTest, ParentChangesArriveAsOwnChangesAndRewiringDropsTheOldParent)
{
    Document doc;
    auto *first = addTreeObject<ClassTreeProbe>(doc, QStringLiteral("first"));
    auto *second = addTreeObject<ClassTreeProbe>(doc, QStringLiteral("second"));
    auto *child = addTreeObject<SceneObject2D>(doc, QStringLiteral("child"));
    const int idleReceivers = first->changeReceivers();
    int childChanges = 0;
    QObject::connect(child, &DocumentObject::objectChanged, [&childChanges] { ++childChanges; });

    child->attachParentLink().set(first); // its own change rewires at once
    EXPECT_EQ(child->followedAttachParent(), first);
    EXPECT_EQ(first->changeReceivers(), idleReceivers + 1);
    childChanges = 0;
    first->labelAttribute().set(QStringLiteral("moved"));
    EXPECT_EQ(childChanges, 1);

    child->attachParentLink().set(second);
    EXPECT_EQ(child->followedAttachParent(), second);
    EXPECT_EQ(first->changeReceivers(), idleReceivers);
    childChanges = 0;
    first->labelAttribute().set(QStringLiteral("again"));
    EXPECT_EQ(childChanges, 0);
    second->labelAttribute().set(QStringLiteral("moved"));
    EXPECT_EQ(childChanges, 1);

    child->attachParentLink().clear();
    EXPECT_EQ(child->followedAttachParent(), nullptr);
    EXPECT_EQ(second->changeReceivers(), idleReceivers);
}

// The object's own rewiring acts as its first receiver would: before any other
// receiver, and not while its signals are blocked.
TEST(ClassTreeTest, OwnRewiringRunsAsTheFirstReceiverOfTheChange)
{
    Document doc;
    auto *parent = addTreeObject<SceneObject2D>(doc, QStringLiteral("parent"));
    auto *child = addTreeObject<SceneObject2D>(doc, QStringLiteral("child"));
    SceneObject *seenByReceiver = nullptr;
    QObject::connect(child, &DocumentObject::objectChanged,
                     [&seenByReceiver, child] { seenByReceiver = child->followedAttachParent(); });
    child->attachParentLink().set(parent);
    EXPECT_EQ(seenByReceiver, parent);

    child->blockSignals(true);
    child->attachParentLink().clear();
    EXPECT_EQ(child->followedAttachParent(), parent);
    child->blockSignals(false);
    child->announceChange();
    EXPECT_EQ(child->followedAttachParent(), nullptr);
    EXPECT_EQ(seenByReceiver, nullptr);
}

TEST(ClassTreeTest, CycleOfAttachParentsTerminates)
{
    Document doc;
    auto *a = addTreeObject<SceneObject2D>(doc, QStringLiteral("a"));
    auto *b = addTreeObject<SceneObject2D>(doc, QStringLiteral("b"));
    auto *self = addTreeObject<SceneObject2D>(doc, QStringLiteral("self"));
    a->attachParentLink().set(b);
    b->attachParentLink().set(a);
    self->attachParentLink().set(self);
    int aChanges = 0;
    int bChanges = 0;
    QObject::connect(a, &DocumentObject::objectChanged, [&aChanges] { ++aChanges; });
    QObject::connect(b, &DocumentObject::objectChanged, [&bChanges] { ++bChanges; });

    a->labelAttribute().set(QStringLiteral("a2"));
    EXPECT_GE(aChanges, 1);
    EXPECT_LE(aChanges, 2);
    EXPECT_EQ(bChanges, 1);
    self->labelAttribute().set(QStringLiteral("self2")); // must return
}

TEST(ClassTreeTest, DeletedFollowerLeavesNoConnectionOnItsParent)
{
    ClassTreeProbe parent;
    const int idleReceivers = parent.changeReceivers();
    auto child = std::make_unique<SceneObject2D>();
    child->attachParentLink().set(&parent); // in no document: nothing is announced
    child->ensureSortKey();                 // so the first refresh wires it
    ASSERT_EQ(child->followedAttachParent(), &parent);
    ASSERT_EQ(parent.changeReceivers(), idleReceivers + 1);

    child.reset();
    EXPECT_EQ(parent.changeReceivers(), idleReceivers);
    parent.labelAttribute().set(QStringLiteral("still fine"));
}

// ---- Teardown ---------------------------------------------------------------

TEST(ClassTreeTest, DeletingAGroupOutsideADocumentLeavesItsChildren)
{
    auto group = std::make_unique<SceneGroup>();
    SceneObject2D first;
    Actor second;
    for (SceneObject *child : std::initializer_list<SceneObject *>{&first, &second}) {
        group->childrenLinks().append(child);
        child->parentGroupLink().set(group.get());
    }
    ASSERT_EQ(group->childrenLinks().size(), 2);
    const QVariantMap firstBefore = first.values();
    const QVariantMap secondBefore = second.values();
    int emittedChanges = 0;
    for (DocumentObject *child : std::initializer_list<DocumentObject *>{&first, &second})
        QObject::connect(child, &DocumentObject::objectChanged, [&emittedChanges] { ++emittedChanges; });

    group.reset();
    EXPECT_EQ(first.values(), firstBefore);
    EXPECT_EQ(second.values(), secondBefore);
    EXPECT_EQ(first.parentGroupLink().target(), nullptr); // the guarded cache let go
    EXPECT_EQ(emittedChanges, 0);
}

TEST(ClassTreeTest, DestroyingADocumentWithCrossAndStaleLinksIsQuiet)
{
    auto doc = std::make_unique<Document>();
    auto *layer = addTreeObject<DesignLayer>(*doc, QStringLiteral("layer"));
    auto *group = addTreeObject<SceneGroup>(*doc, QStringLiteral("group"));
    auto *host = addTreeObject<ClassTreeRigFixture>(*doc, QStringLiteral("host"));
    auto *hung = addTreeObject<SceneObject2D>(*doc, QStringLiteral("hung"));
    auto *gone = addTreeObject<Actor>(*doc, QStringLiteral("gone"));
    auto *stale = addTreeObject<Actor>(*doc, QStringLiteral("stale"));
    doc->openTransaction(QStringLiteral("Build"));
    for (SceneObject *member : std::initializer_list<SceneObject *>{host, hung, stale}) {
        group->childrenLinks().append(member);
        member->parentGroupLink().set(group);
        member->designLayerLink().set(layer);
        member->ensureSortKey();
    }
    hung->attachParentLink().set(host);
    host->attachParentLink().set(hung); // a cycle must not matter either
    stale->assetDefLink().set(gone);
    host->childrenLinks().append(gone);
    doc->commitTransaction();
    doc->removeObject(gone->id());
    // Left behind by a restore path: an id that never resolves.
    stale->parentAssetLink().setValue(UniqueId::create().toString());

    int emitted = 0;
    for (const auto &object : doc->objects())
        QObject::connect(object.get(), &DocumentObject::objectChanged, [&emitted] { ++emitted; });
    QObject::connect(doc.get(), &Document::objectRemoved, [&emitted] { ++emitted; });
    QObject::connect(doc.get(), &Document::aboutToRemoveObject, [&emitted] { ++emitted; });
    QObject::connect(doc.get(), &Document::documentModified, [&emitted] { ++emitted; });

    doc.reset();
    EXPECT_EQ(emitted, 0);
}

// ---- Sort keys --------------------------------------------------------------

TEST(ClassTreeTest, EnsureSortKeyTakesTheLayerKeyAndKeepsAnExistingOne)
{
    Document doc;
    auto *layer = addTreeObject<DesignLayer>(doc, QStringLiteral("layer"));
    auto *first = addTreeObject<SceneObject2D>(doc, QStringLiteral("first"));
    auto *second = addTreeObject<SceneObject2D>(doc, QStringLiteral("second"));
    auto *loose = addTreeObject<SceneObject2D>(doc, QStringLiteral("loose"));
    auto *keyed = addTreeObject<SceneObject2D>(doc, QStringLiteral("keyed"));
    keyed->sortKeyAttribute().set(QStringLiteral("q7"));
    keyed->designLayerLink().set(layer);

    doc.openTransaction(QStringLiteral("Place"));
    for (SceneObject *object : {first, second}) {
        object->designLayerLink().set(layer);
        object->ensureSortKey();
    }
    loose->ensureSortKey();
    keyed->ensureSortKey();
    doc.commitTransaction();

    EXPECT_FALSE(first->sortKey().isEmpty());
    EXPECT_LT(first->sortKey(), second->sortKey());
    EXPECT_TRUE(loose->sortKey().isEmpty());
    EXPECT_EQ(keyed->sortKey(), QStringLiteral("q7"));

    doc.undo(); // the keys were recorded with the step
    EXPECT_TRUE(first->sortKey().isEmpty());
    EXPECT_TRUE(second->sortKey().isEmpty());
}

TEST(ClassTreeTest, EnsureSortKeyTakesTheSheetKeyButNotTheModelSpaceKey)
{
    Document doc;
    auto *paper = addTreeObject<PaperProperties>(doc, QStringLiteral("paper"));
    auto *sheet = addTreeObject<GeneralSceneDescription>(doc, QStringLiteral("sheet"));
    auto *model = addTreeObject<GeneralSceneDescription>(doc, QStringLiteral("model"));
    sheet->paperSetupAttribute().set(paper);
    ASSERT_FALSE(sheet->isModelSpace());
    ASSERT_TRUE(model->isModelSpace());

    auto *onSheet = addTreeObject<SceneObject2D>(doc, QStringLiteral("onSheet"));
    auto *inModel = addTreeObject<SceneObject2D>(doc, QStringLiteral("inModel"));
    sheet->addChild(onSheet);
    model->addChild(inModel);
    ASSERT_EQ(doc.containerOf(onSheet), sheet);

    const QString expected = sheet->nextSortKey();
    onSheet->ensureSortKey();
    inModel->ensureSortKey();
    EXPECT_FALSE(expected.isEmpty());
    EXPECT_EQ(onSheet->sortKey(), expected);
    EXPECT_TRUE(inModel->sortKey().isEmpty());
}

// ---- Cloning ----------------------------------------------------------------

TEST(ClassTreeTest, CloneGivesAFreshIdWithTheSameValues)
{
    registerTreeTypes();
    Document doc;
    auto *layer = addTreeObject<DesignLayer>(doc, QStringLiteral("layer"));
    auto *asset = addTreeObject<Actor>(doc, QStringLiteral("asset"));
    auto *source = addTreeObject<Actor>(doc, QStringLiteral("source"));
    AttributeDefinition weight;
    weight.key = QStringLiteral("Weight");
    weight.valueType = AttributeDefinition::Float;
    source->applySchema({weight});
    source->attribute(QStringLiteral("Weight"))->setValue(12.5);
    source->locationAttribute().set(10.0, 20.0, 30.0);
    source->blockColorAttribute().set(qint32(0xff00ff00));
    source->assetDefLink().set(asset);
    source->designLayerLink().set(layer);
    source->ensureSortKey();

    EXPECT_EQ(source->clone(nullptr), nullptr);

    doc.openTransaction(QStringLiteral("Duplicate"));
    SceneObject *copy = source->clone(&doc);
    doc.commitTransaction();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->id(), source->id());
    EXPECT_EQ(doc.findObject(copy->id()), copy);
    EXPECT_EQ(copy->typeName(), QStringLiteral("Actor"));
    const QStringList volatileKeys = {QStringLiteral("SortKey"), QStringLiteral("ModifiedAt")};
    EXPECT_EQ(treeWithoutKeys(copy->values(), volatileKeys), treeWithoutKeys(source->values(), volatileKeys));
    EXPECT_EQ(static_cast<Actor *>(copy)->assetDefLink().target(), asset); // resolved, not only an id
    EXPECT_EQ(copy->designLayerLink().target(), layer);
    EXPECT_FALSE(copy->sortKey().isEmpty());
    EXPECT_NE(copy->sortKey(), source->sortKey());
    EXPECT_EQ(doc.linkIndex().referrersOf(asset->id()).size(), 2);

    const UniqueId copyId = copy->id();
    doc.undo();
    EXPECT_EQ(doc.findObject(copyId), nullptr);
}

TEST(ClassTreeTest, CloneOntoAPaperSheetDropsTheOrganisationLinks)
{
    registerTreeTypes();
    Document doc;
    auto *layer = addTreeObject<DesignLayer>(doc, QStringLiteral("layer"));
    auto *paper = addTreeObject<PaperProperties>(doc, QStringLiteral("paper"));
    auto *sheet = addTreeObject<GeneralSceneDescription>(doc, QStringLiteral("sheet"));
    sheet->paperSetupAttribute().set(paper);
    auto *source = addTreeObject<SceneGroup>(doc, QStringLiteral("source"));
    source->designLayerLink().set(layer);
    source->objectTypeLink().set(layer);
    source->departmentLink().set(layer);
    doc.setActiveContainer(sheet);

    SceneObject *copy = source->clone(&doc);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(sheet->containsChild(copy));
    EXPECT_EQ(copy->designLayerLink().target(), nullptr);
    EXPECT_EQ(copy->objectTypeLink().target(), nullptr);
    EXPECT_EQ(copy->departmentLink().target(), nullptr);
    EXPECT_FALSE(copy->sortKey().isEmpty());
    EXPECT_EQ(source->designLayerLink().target(), layer);
}

// ---- Re-linking copied attachments -----------------------------------------

TEST(ClassTreeTest, RelinkPointsCopiesAtCopiedHostsOnly)
{
    registerTreeTypes();
    Document doc;
    auto *host = addTreeObject<ClassTreeRigFixture>(doc, QStringLiteral("host"));
    auto *other = addTreeObject<ClassTreeRigFixture>(doc, QStringLiteral("other"));
    auto *device = addTreeObject<ClassTreeRigFixture>(doc, QStringLiteral("device"));
    auto *hoist = addTreeObject<ClassTreeHoist>(doc, QStringLiteral("hoist"));
    auto *plain = addTreeObject<Actor>(doc, QStringLiteral("plain"));
    auto *elsewhere = addTreeObject<Actor>(doc, QStringLiteral("elsewhere"));
    for (SceneObject *hung : std::initializer_list<SceneObject *>{device, hoist, plain})
        hung->attachParentLink().set(host);
    elsewhere->attachParentLink().set(other);
    device->locationAttribute().set(0.0, 250.0, -40.0);

    QHash<UniqueId, DocumentObject *> copies;
    for (SceneObject *source : std::initializer_list<SceneObject *>{host, device, hoist, plain, elsewhere}) {
        SceneObject *copy = source->clone(&doc);
        ASSERT_NE(copy, nullptr);
        copies.insert(source->id(), copy);
    }
    auto copyOf = [&copies](SceneObject *source) { return qobject_cast<SceneObject *>(copies.value(source->id())); };
    const UniqueId hoistLinkBefore = copyOf(hoist)->attachParentLink().targetId();
    copyOf(device)->locationAttribute().set(900.0, 900.0, 0.0); // as if placed in the world

    doc.openTransaction(QStringLiteral("Paste"));
    relinkCopiedRigAttachments(&doc, copies);
    doc.commitTransaction();

    EXPECT_EQ(copyOf(device)->attachParentLink().target(), copyOf(host));
    EXPECT_EQ(copyOf(device)->locationAttribute().get(), device->locationAttribute().get());
    EXPECT_EQ(copyOf(plain)->attachParentLink().target(), copyOf(host));
    EXPECT_EQ(copyOf(hoist)->attachParentLink().targetId(), hoistLinkBefore);
    // Cloning baked the uncopied host into the copy's placement; nothing to re-point.
    EXPECT_EQ(copyOf(elsewhere)->attachParentLink().target(), nullptr);
    EXPECT_EQ(copyOf(host)->attachParentLink().target(), nullptr);
    EXPECT_EQ(device->attachParentLink().target(), host); // sources untouched
    EXPECT_EQ(copyOf(device)->followedAttachParent(), copyOf(host));

    doc.undo();
    EXPECT_NE(copyOf(device)->attachParentLink().target(), copyOf(host));
    relinkCopiedRigAttachments(nullptr, copies); // no document: nothing to do
}

} // namespace
} // namespace Vorn

#include "ClassTreeTest.moc"
