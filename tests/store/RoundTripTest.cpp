// Invariants of a save and a load through a real project file:
// - Every object of every registered class, each attribute moved away from its default,
//   with links (also to objects stored later), dynamic attributes, design layers, object
//   types and modification stamps, comes back attribute for attribute, in the saved
//   order, with its links resolved and the link index matching them.
// - The undo and redo stacks come back: undoing and redoing the loaded document walks
//   through exactly the states the original walks through, down to the state before
//   the first edit.
// - Saved views, view frames, split layout, render mode and the library organisation
//   come back; the loaded document is unmodified.
// - Saving the loaded document again writes the same object rows, byte for byte.
// - Only the newest entries of each stack, at most the undo save limit, are written.

#include "scene/data/ComputedGeometryObject.h"
#include "scene/data/Department.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/ObjectType.h"
#include "scene/data/RectangleObject.h"
#include "store/DocumentStore.h"

#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

namespace Vorn {
namespace {

using namespace Vorn::Testing;

// Puts the process-wide undo save limit back when a test ends.
class UndoSaveLimitScope
{
public:
    explicit UndoSaveLimitScope(int limit) : m_saved(DocumentStore::undoSaveLimit())
    {
        DocumentStore::setUndoSaveLimit(limit);
    }
    ~UndoSaveLimitScope() { DocumentStore::setUndoSaveLimit(m_saved); }

private:
    int m_saved;
};

std::vector<AttributeDefinition> roundTripSchema()
{
    auto def = [](const char *key, AttributeDefinition::ValueType type, AttributeDefinition::Shape shape,
                  QVariant deflt = {}) {
        AttributeDefinition d;
        d.key = QString::fromLatin1(key);
        d.valueType = type;
        d.shape = shape;
        d.defaultValue = deflt;
        return d;
    };
    using D = AttributeDefinition;
    AttributeDefinition group = def("Rigging", D::Text, D::Single);
    group.children = {def("Certified", D::Bool, D::Single, true), def("Offset", D::Vector, D::Single)};
    return {def("Load", D::Float, D::Single, 2.5), def("Grade", D::Text, D::Choice, QStringLiteral("A")),
            def("Circuits", D::Int, D::List), def("Feeds", D::Reference, D::Single),
            def("Hangs", D::Reference, D::List), group};
}

struct RichDocument
{
    QStringList unfillable; // attribute kinds the filler does not know
    QStringList unchanged;  // attributes the filler left at their default
    DocState beforeEdits;
    TestItem *item = nullptr;
};

DocumentObject *firstOfType(const Document &doc, const QString &typeName)
{
    for (const auto &object : doc.objects()) {
        if (object->typeName() == typeName)
            return object.get();
    }
    return nullptr;
}

// One object of every registered class, filled; dynamic attributes on two of them; a
// history of recorded edits, two of which are undone so that both stacks hold entries.
RichDocument buildRichDocument(Document &doc)
{
    RichDocument out;
    DesignLayer *layer = doc.addDesignLayer(QStringLiteral("Rigging"));
    ObjectType *type = doc.addObjectType(QStringLiteral("Truss"));
    Department *department = doc.addDepartment(QStringLiteral("Lighting"));
    auto last = std::make_unique<TestPlain>(); // stored after everything that links to it
    last->labelAttribute().setValue(QStringLiteral("last"));
    const std::vector<UniqueId> targets{layer->id(), type->id(), department->id(), last->id()};

    int seed = 0;
    for (const QString &typeName : DocumentObjectFactory::registeredTypes()) {
        std::unique_ptr<DocumentObject> object(DocumentObjectFactory::create(typeName));
        const std::unique_ptr<DocumentObject> fresh(DocumentObjectFactory::create(typeName));
        out.unfillable += storeFill(*object, seed, targets);
        if (typeName == kTestItemType || typeName == QLatin1String("PolylineObject")) {
            object->applySchema(roundTripSchema());
            for (Attribute *dynamic : object->dynamicAttributes())
                dynamic->setValue(storeChangedValue(*dynamic, seed++, targets));
        }
        const QVariantMap before = fresh->values();
        const QVariantMap after = object->values();
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            if (canonical(it.value()) == canonical(after.value(it.key())))
                out.unchanged.append(typeName + QLatin1Char('.') + it.key());
        }
        object->labelAttribute().setValue(typeName);
        object->modifiedAtAttribute().setModifiedStamp(4000000000u); // above the int range
        seed += 3;
        doc.addObject(std::move(object));
    }
    doc.addObject(std::move(last));
    out.beforeEdits = capture(doc);

    out.item = static_cast<TestItem *>(firstOfType(doc, kTestItemType));
    DocumentObject *removable = firstOfType(doc, QStringLiteral("Connection"));
    doc.openTransaction(QStringLiteral("Rename"));
    out.item->labelAttribute().set(QStringLiteral("renamed"));
    layer->labelAttribute().set(QStringLiteral("Rigging 2"));
    doc.commitTransaction();
    doc.openTransaction(QStringLiteral("Edit values"));
    out.item->number.set(42.5);
    out.item->vector.set({1.0, 2.0, 3.0});
    out.item->links.append(layer);
    out.item->link.set(type);
    dynamic_cast<AttributeFloat &>(*out.item->dynamicAttributes().front()).set(7.0);
    doc.commitTransaction();
    doc.openTransaction(QStringLiteral("Add"));
    auto added = std::make_unique<TestItem>();
    added->labelAttribute().setValue(QStringLiteral("added"));
    added->sortKeyAttribute().setValue(QStringLiteral("zz"));
    added->number.setValue(3.0);
    added->link.setValue(out.item->id().toString());
    doc.addObject(std::move(added));
    doc.commitTransaction();
    doc.openTransaction(QStringLiteral("Delete"));
    doc.removeObjects({removable ? removable->id() : layer->id()});
    doc.commitTransaction();
    doc.openTransaction(QStringLiteral("Edit again"));
    out.item->text.set(QStringLiteral("final"));
    doc.commitTransaction();
    doc.undo();
    doc.undo();

    doc.savedView2D = {1.5, -2.25, 3.0, 0.5, true};
    doc.savedCamera3D = {10.0, 20.0, -30.0, 12.5, -40.0, 5000.0, true, true};
    doc.renderMode3D = 3;
    doc.splitLayout = 2;
    ViewState plan;
    plan.valid = true;
    plan.cx = 100.0;
    plan.cy = -50.0;
    plan.zoom = 2.5;
    plan.rot = 0.25;
    ViewState perspective;
    perspective.valid = true;
    perspective.is3D = true;
    perspective.hasCam = true;
    perspective.tx = 1.0;
    perspective.ty = 2.0;
    perspective.tz = 3.0;
    perspective.yaw = 30.0;
    perspective.pitch = -20.0;
    perspective.dist = 750.0;
    perspective.ortho = true;
    doc.setViewState(0, plan);
    doc.setViewState(2, perspective);
    return out;
}

QString viewText(const ViewState &v)
{
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10 %11 %12 %13 %14")
        .arg(v.valid)
        .arg(v.is3D)
        .arg(v.hasCam)
        .arg(v.cx)
        .arg(v.cy)
        .arg(v.zoom)
        .arg(v.rot)
        .arg(v.tx)
        .arg(v.ty)
        .arg(v.tz)
        .arg(v.yaw)
        .arg(v.pitch)
        .arg(v.dist)
        .arg(v.ortho);
}

TEST(StoreRoundTripTest, EveryObjectKindAndTheHistoryComeBackFromTheFile)
{
    registerStoreTestTypes();
    UndoSaveLimitScope limit(100);
    StoreScratch scratch;
    const QString path = scratch.file(QStringLiteral("round.VORN"));

    Document original;
    const RichDocument rich = buildRichDocument(original);
    EXPECT_TRUE(rich.unfillable.isEmpty()) << storeText(rich.unfillable);
    EXPECT_TRUE(rich.unchanged.isEmpty()) << storeText(rich.unchanged);
    ASSERT_GE(original.objects().size(), size_t(30));
    ASSERT_EQ(original.undoTexts().size(), 3);
    ASSERT_EQ(original.redoTexts().size(), 2);

    QSet<UniqueId> everSeen;
    for (const auto &object : original.objects())
        everSeen.insert(object->id());
    const QString taggedItem = rich.item->id().toString();
    {
        DocumentStore store;
        ASSERT_TRUE(store.open(path)) << storeText(store.lastError());
        store.organisation().createFolder(QStringLiteral("Rigging/Truss"));
        store.organisation().setFolderColour(QStringLiteral("Rigging"), 0xffff0000u);
        store.organisation().setItemFolder(taggedItem, QStringLiteral("Rigging"));
        store.organisation().setItemColour(taggedItem, 0x8000ff00u);
        store.organisation().setItemTags(taggedItem, {QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("b")});
        original.setModified(true);
        ASSERT_TRUE(store.save(&original)) << storeText(store.lastError());
        EXPECT_TRUE(original.isModified()); // the caller's business
        EXPECT_EQ(store.saveTimings.objects, qint32(original.objects().size()));
    }

    Document loaded;
    DocumentStore store;
    ASSERT_TRUE(store.open(path));
    ASSERT_TRUE(store.load(&loaded, true, true)) << storeText(store.lastError());

    EXPECT_TRUE(differences(capture(original), capture(loaded)).isEmpty())
        << storeText(differences(capture(original), capture(loaded)));
    EXPECT_EQ(storeStamps(loaded), storeStamps(original));
    EXPECT_EQ(storeIdsInOrder(loaded), storeIdsInOrder(original));
    EXPECT_TRUE(linkProblems(loaded, everSeen).isEmpty()) << storeText(linkProblems(loaded, everSeen));
    EXPECT_FALSE(loaded.linkIndexStale);
    EXPECT_FALSE(loaded.isModified());
    EXPECT_EQ(loaded.undoTexts(), original.undoTexts());
    EXPECT_EQ(loaded.redoTexts(), original.redoTexts());
    EXPECT_EQ(store.loadTimings.objects, qint32(original.objects().size()));

    EXPECT_TRUE(loaded.savedView2D.valid);
    EXPECT_EQ(loaded.savedView2D.centerX, 1.5);
    EXPECT_EQ(loaded.savedView2D.centerY, -2.25);
    EXPECT_EQ(loaded.savedView2D.zoom, 3.0);
    EXPECT_EQ(loaded.savedView2D.rotation, 0.5);
    const SavedCamera3D &camera = loaded.savedCamera3D;
    EXPECT_TRUE(camera.valid);
    EXPECT_EQ(QList<double>({camera.targetX, camera.targetY, camera.targetZ, camera.yaw, camera.pitch, camera.dist}),
              QList<double>({10.0, 20.0, -30.0, 12.5, -40.0, 5000.0}));
    EXPECT_TRUE(camera.ortho);
    EXPECT_EQ(loaded.splitLayout, 2);
    EXPECT_EQ(loaded.renderMode3D, 3);
    for (int pane = 0; pane < 4; ++pane)
        EXPECT_EQ(viewText(loaded.viewState(pane)), viewText(original.viewState(pane))) << pane;

    const LibraryOrganisation &organisation = store.organisation();
    EXPECT_EQ(organisation.explicitFolders(), QSet<QString>{QStringLiteral("Rigging/Truss")});
    EXPECT_EQ(organisation.folderColour(QStringLiteral("Rigging")), 0xffff0000u);
    EXPECT_EQ(organisation.itemFolder(taggedItem), QStringLiteral("Rigging"));
    EXPECT_EQ(organisation.itemColour(taggedItem), 0x8000ff00u);
    EXPECT_EQ(organisation.itemTags(taggedItem),
              QStringList({QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("b")}));

    // Saving what was loaded writes the very same rows.
    const QString again = scratch.file(QStringLiteral("again.VORN"));
    {
        DocumentStore second;
        ASSERT_TRUE(second.open(again));
        ASSERT_TRUE(second.save(&loaded));
    }
    EXPECT_TRUE(storeFileRows(again) == storeFileRows(path));
    EXPECT_EQ(storeStackRows(again, QStringLiteral("undo_stack")), storeStackRows(path, QStringLiteral("undo_stack")));

    // The loaded history replays like the live one, down to the state before any edit.
    while (original.canUndo()) {
        const QString name = original.undoText();
        original.undo();
        loaded.undo();
        ASSERT_TRUE(differences(capture(original), capture(loaded)).isEmpty())
            << "after undo of " << storeText(name) << "\n" << storeText(differences(capture(original), capture(loaded)));
    }
    EXPECT_FALSE(loaded.canUndo());
    EXPECT_TRUE(differences(rich.beforeEdits, capture(loaded)).isEmpty())
        << storeText(differences(rich.beforeEdits, capture(loaded)));
    while (original.canRedo()) {
        const QString name = original.redoText();
        original.redo();
        loaded.redo();
        ASSERT_TRUE(differences(capture(original), capture(loaded)).isEmpty())
            << "after redo of " << storeText(name) << "\n" << storeText(differences(capture(original), capture(loaded)));
    }
    EXPECT_FALSE(loaded.canRedo());
    EXPECT_TRUE(linkProblems(loaded, everSeen).isEmpty()) << storeText(linkProblems(loaded, everSeen));
}

TEST(StoreRoundTripTest, OnlyTheNewestHistoryEntriesUpToTheSaveLimitAreWritten)
{
    registerStoreTestTypes();
    StoreScratch scratch;
    Document doc;
    TestItem *item = addTestObject<TestItem>(doc, QStringLiteral("item"));
    for (int i = 0; i < 25; ++i) {
        doc.openTransaction(QStringLiteral("Step %1").arg(i));
        item->count.set(i + 1);
        doc.commitTransaction();
    }
    for (int i = 0; i < 4; ++i)
        doc.undo();
    const QStringList undo = doc.undoTexts(); // 21 entries
    const QStringList redo = doc.redoTexts(); // 4 entries

    struct Case { int limit; QStringList undoRows; QStringList redoRows; };
    const Case cases[] = {
        {10, undo.mid(11), redo},
        {2, undo.mid(19), redo.mid(2)},
        {0, {}, {}},
        {-1, undo, redo},
    };
    for (const Case &c : cases) {
        UndoSaveLimitScope limit(c.limit);
        const QString path = scratch.file(QStringLiteral("limit%1.VORN").arg(c.limit));
        DocumentStore store;
        ASSERT_TRUE(store.open(path));
        ASSERT_TRUE(store.save(&doc));
        for (const auto &[table, expected] :
             {std::pair{QStringLiteral("undo_stack"), c.undoRows}, std::pair{QStringLiteral("redo_stack"), c.redoRows}}) {
            QStringList names;
            for (const QString &row : storeStackRows(path, table))
                names.append(QJsonDocument::fromJson(row.toUtf8()).object().value(QStringLiteral("name")).toString());
            EXPECT_EQ(names, expected) << "limit " << c.limit << " " << storeText(table);
        }

        Document loaded;
        ASSERT_TRUE(store.load(&loaded, true, true));
        EXPECT_EQ(loaded.undoTexts(), c.undoRows) << c.limit;
        EXPECT_EQ(loaded.redoTexts(), c.redoRows) << c.limit;
    }
}

TEST(StoreRoundTripTest, HistoryAndLinkIndexCanBeLeftToTheCaller)
{
    registerStoreTestTypes();
    StoreScratch scratch;
    const QString path = scratch.file(QStringLiteral("later.VORN"));
    UniqueId sourceId;
    UniqueId targetId;
    {
        Document doc;
        auto *source = addTestObject<TestItem>(doc, QStringLiteral("source"));
        auto *target = addTestObject<TestItem>(doc, QStringLiteral("target"));
        sourceId = source->id();
        targetId = target->id();
        doc.openTransaction(QStringLiteral("Link"));
        source->link.set(target);
        doc.commitTransaction();
        DocumentStore store;
        ASSERT_TRUE(store.open(path));
        ASSERT_TRUE(store.save(&doc));
    }
    Document doc;
    DocumentStore store;
    ASSERT_TRUE(store.open(path));
    ASSERT_TRUE(store.load(&doc, false, false));
    EXPECT_FALSE(doc.canUndo());
    EXPECT_TRUE(doc.linkIndexStale);
    auto *source = dynamic_cast<TestItem *>(doc.findObject(sourceId));
    ASSERT_TRUE(source);
    EXPECT_EQ(source->link.target(), doc.findObject(targetId)); // resolved all the same
    EXPECT_TRUE(doc.linkIndex().referrersOf(targetId).isEmpty());

    doc.rebuildLinkIndexIfDirty();
    EXPECT_EQ(doc.linkIndex().referrersOf(targetId), QList<UniqueId>{sourceId});
    ASSERT_TRUE(store.loadUndoRedoStacks(&doc));
    EXPECT_EQ(doc.undoTexts(), QStringList{QStringLiteral("Link")});
    doc.undo();
    EXPECT_EQ(source->link.target(), nullptr);
    EXPECT_TRUE(doc.linkIndex().referrersOf(targetId).isEmpty());
}

TEST(StoreRoundTripTest, GeneratedGeometryIsRebuiltOnLoadUnlessItsMeshComesFromAnAsset)
{
    registerStoreTestTypes();
    StoreScratch scratch;
    const QString path = scratch.file(QStringLiteral("geometry.VORN"));
    std::vector<glm::dvec3> expected;
    UniqueId generatedId;
    UniqueId fromAssetId;
    {
        Document doc;
        auto makeComposite = [&doc](const QString &label) {
            auto *solid = addTestObject<ComputedGeometryObject>(doc, label);
            auto *plan = addTestObject<RectangleObject>(doc, label + QStringLiteral(" plan"));
            auto *mesh = addTestObject<StoreTestMesh>(doc, label + QStringLiteral(" mesh"));
            plan->corner2Attribute().set({10.0, 20.0, 0.0});
            plan->extrudeHeightAttribute().set(300.0);
            solid->setGeometryChildren(plan, mesh);
            solid->rebuildGeometry();
            return mesh;
        };
        StoreTestMesh *generated = makeComposite(QStringLiteral("generated"));
        StoreTestMesh *fromAsset = makeComposite(QStringLiteral("from asset"));
        expected = generated->vertices.get();
        ASSERT_FALSE(expected.empty());
        generatedId = generated->id();
        fromAssetId = fromAsset->id();
        // The file holds no mesh for the first and a mesh of its own for the second.
        generated->vertices.setValue(QVariantList());
        generated->vertices.setModifiedStamp(0);
        AttributeDefinition assetKey;
        assetKey.key = QStringLiteral("MeshAssetId");
        assetKey.valueType = AttributeDefinition::Text;
        fromAsset->applySchema({assetKey});
        fromAsset->attribute(QStringLiteral("MeshAssetId"))->setValue(QStringLiteral("asset-1"));
        fromAsset->vertices.setValue(QVariantList{QVariantList{7.0, 7.0, 7.0}});

        DocumentStore store;
        ASSERT_TRUE(store.open(path));
        ASSERT_TRUE(store.save(&doc));
    }
    Document loaded;
    DocumentStore store;
    ASSERT_TRUE(store.open(path));
    ASSERT_TRUE(store.load(&loaded, true, true));
    auto *generated = dynamic_cast<StoreTestMesh *>(loaded.findObject(generatedId));
    auto *fromAsset = dynamic_cast<StoreTestMesh *>(loaded.findObject(fromAssetId));
    ASSERT_TRUE(generated && fromAsset);
    EXPECT_EQ(generated->vertices.get(), expected);
    EXPECT_EQ(fromAsset->vertices.get(), std::vector<glm::dvec3>{glm::dvec3(7.0, 7.0, 7.0)});
    EXPECT_EQ(generated->vertices.modifiedStamp(), 0u); // rebuilt, not edited
    EXPECT_FALSE(loaded.canUndo());
    EXPECT_FALSE(loaded.isModified());
}

} // namespace
} // namespace Vorn
