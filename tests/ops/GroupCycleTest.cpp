// Invariants checked here, with a group that holds itself and two groups that
// hold each other (a damaged or hand-edited project file):
// - In memory, bounds, key points, descendants, clones, duplicates, copies to
//   the clipboard and into another document, and align all finish; nothing
//   recurses forever.
// - Saved and loaded again, the loader breaks both cycles with one warning that
//   names the objects, and the drawing then measures, copies, duplicates,
//   aligns, saves, undoes and redoes normally.

#include "ops/AlignDistribute.h"
#include "ops/Clipboard.h"
#include "ops/ObjectJson.h"
#include "ops/TransformOperations.h"
#include "scene/data/Document.h"
#include "scene/data/DocumentObjectRegistry.h"
#include "scene/data/GroupCycles.h"
#include "scene/data/RectangleObject.h"
#include "scene/data/SceneGroup.h"
#include "store/DocumentStore.h"

#include <gtest/gtest.h>

#include <QMimeData>
#include <QSet>
#include <QTemporaryDir>

namespace Vorn {
namespace {

struct GroupCycleIds
{
    UniqueId self;  // holds itself
    UniqueId outer; // holds `inner`, which holds it back
    UniqueId inner;
};

SceneGroup *groupCycleGroup(Document &doc, const QString &label, const QRectF &memberRect)
{
    auto *group = doc.createObject<SceneGroup>();
    group->labelAttribute().set(label);
    auto *member = doc.createObject<RectangleObject>();
    member->corner1Attribute().set({memberRect.left(), memberRect.top(), 0.0});
    member->corner2Attribute().set({memberRect.right(), memberRect.bottom(), 0.0});
    group->appendChild(member);
    return group;
}

GroupCycleIds groupCycleScene(Document &doc)
{
    SceneGroup *self = groupCycleGroup(doc, QStringLiteral("Self"), QRectF(0, 0, 100, 50));
    self->appendChild(self);
    SceneGroup *outer = groupCycleGroup(doc, QStringLiteral("Outer"), QRectF(500, 0, 100, 50));
    SceneGroup *inner = groupCycleGroup(doc, QStringLiteral("Inner"), QRectF(900, 0, 100, 50));
    outer->appendChild(inner);
    inner->appendChild(outer);
    return {self->id(), outer->id(), inner->id()};
}

// Whether any group can reach itself through "Children".
bool groupCycleRemains(const Document &doc)
{
    for (const auto &object : doc.objects()) {
        const auto *start = qobject_cast<const SceneGroup *>(object.get());
        if (!start)
            continue;
        QSet<const DocumentObject *> seen;
        QList<const SceneGroup *> stack{start};
        while (!stack.isEmpty()) {
            const SceneGroup *group = stack.takeLast();
            for (DocumentObject *member : group->childrenLinks().targets()) {
                if (member == start)
                    return true;
                const auto *sub = qobject_cast<const SceneGroup *>(member);
                if (sub && !seen.contains(sub)) {
                    seen.insert(sub);
                    stack.append(sub);
                }
            }
        }
    }
    return false;
}

QList<DocumentObject *> groupCycleGroups(Document &doc, const GroupCycleIds &ids)
{
    return {doc.findObject(ids.self), doc.findObject(ids.outer), doc.findObject(ids.inner)};
}

// Every operation that walks group members, on the three groups.
void groupCycleExercise(Document &doc, const GroupCycleIds &ids)
{
    const QList<DocumentObject *> groups = groupCycleGroups(doc, ids);
    for (DocumentObject *object : groups) {
        auto *group = qobject_cast<SceneGroup *>(object);
        ASSERT_NE(group, nullptr);
        EXPECT_FALSE(group->boundingRect().isEmpty());
        EXPECT_EQ(group->keyPoints().size(), 4);
        EXPECT_FALSE(group->sceneDescendants().isEmpty());
    }
    EXPECT_EQ(qobject_cast<SceneGroup *>(groups[0])->boundingRect(), QRectF(0, 0, 100, 50));
    EXPECT_EQ(qobject_cast<SceneGroup *>(groups[1])->boundingRect(), QRectF(500, 0, 500, 50));

    EXPECT_EQ(Ops::duplicate(&doc, groups, glm::dvec3(0, 1000, 0)).size(), 3);
    const std::unique_ptr<QMimeData> copied = Clipboard::objectsToMimeData(groups);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(Clipboard::pasteMimeData(&doc, copied.get(), Clipboard::PasteMode::Offset, {}).size(), 3);
    Document other;
    EXPECT_EQ(Clipboard::pasteMimeData(&other, copied.get(), Clipboard::PasteMode::InPlace, {}).size(), 3);
    EXPECT_EQ(ObjectJson::cloneObjectsInto(&other, groups).size(), 3);
    QList<SceneObject *> scene;
    for (DocumentObject *object : groups)
        scene.append(qobject_cast<SceneObject *>(object));
    Ops::alignAndDistribute(&doc, scene, {int(Ops::AlignMode::AlignMin), int(Ops::AlignMode::None), 0});
    EXPECT_FALSE(groupCycleRemains(other)); // copies are trees
}

QStringList &groupCycleWarnings()
{
    static QStringList warnings;
    return warnings;
}

void groupCycleCollect(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg)
        groupCycleWarnings().append(message);
}

TEST(GroupCycleTest, WalksOverCyclicGroupsFinish)
{
    registerDocumentObjectTypes();
    Document doc;
    const GroupCycleIds ids = groupCycleScene(doc);
    ASSERT_TRUE(groupCycleRemains(doc));
    groupCycleExercise(doc, ids);
}

TEST(GroupCycleTest, ASavedFileWithCyclesLoadsRepairedAndWorks)
{
    registerDocumentObjectTypes();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cycles.VORN"));
    GroupCycleIds ids;
    {
        Document doc;
        ids = groupCycleScene(doc);
        DocumentStore store;
        ASSERT_TRUE(store.open(path));
        ASSERT_TRUE(store.save(&doc)) << qPrintable(store.lastError());
    }
    Document loaded;
    DocumentStore store;
    ASSERT_TRUE(store.open(path));
    groupCycleWarnings().clear();
    const QtMessageHandler previous = qInstallMessageHandler(groupCycleCollect);
    const bool ok = store.load(&loaded, true, true);
    qInstallMessageHandler(previous);
    ASSERT_TRUE(ok) << qPrintable(store.lastError());
    const QStringList repaired = groupCycleWarnings().filter(QStringLiteral("contained themselves"));
    ASSERT_EQ(repaired.size(), 1) << qPrintable(groupCycleWarnings().join(u'\n'));
    EXPECT_TRUE(repaired.front().contains(QLatin1String("Self")));
    EXPECT_TRUE(repaired.front().contains(QLatin1String("Inner")) || repaired.front().contains(QLatin1String("Outer")));
    EXPECT_FALSE(groupCycleRemains(loaded));
    EXPECT_TRUE(breakGroupCycles(loaded).isEmpty()); // nothing left to repair

    loaded.openTransaction(QStringLiteral("Exercise"));
    groupCycleExercise(loaded, ids);
    loaded.commitTransaction();
    ASSERT_TRUE(store.save(&loaded)) << qPrintable(store.lastError());
    loaded.undo();
    loaded.redo();
    loaded.undo();
    EXPECT_FALSE(groupCycleRemains(loaded));
    Document again;
    ASSERT_TRUE(store.load(&again, true, true));
    EXPECT_FALSE(groupCycleRemains(again));
}

} // namespace
} // namespace Vorn
