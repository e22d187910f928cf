// A load hands out sort keys to the objects a file holds without one, as
// ensureSortKey over every object in document order would, whether or not anyone
// listens for the document's new objects (a listener makes the load store every
// key in order; without one, keys of objects nobody can watch are stored on the
// pool). Either way the keys, values, links and link index are the same, keys
// and their objects carry the stamps of a change, and an object that follows an
// attach parent watches it afterwards.

#include "scene/data/DesignLayer.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/SortKey.h"
#include "store/DocumentStore.h"

#include "StoreLoadDump.h"
#include "StoreTestSupport.h"

#include <QDateTime>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace Vorn {
namespace {

using namespace Vorn::Testing;

constexpr int kSortKeyLoadObjects = 6000; // enough for loads by ranges and pool parts

struct SortKeyLoadFile
{
    QString path;
    QString layerId;
    QString presetKey;  // the one key the file holds on the first layer
    QString otherPresetKey; // and on the second, not of the counting form
    QString parentId;   // an object without key that another follows
    QString followerId; // that follower (no key either)
    QString memberId;   // a group member without key
};

// Line objects on three layers, none with a key except one in the middle of
// each of the first two (the second layer's of another form than the counting
// one); the third holds no key at all. One of them is followed by another
// through its attach parent, and a group holds one.
SortKeyLoadFile sortKeyLoadWrite(const QString &path)
{
    SortKeyLoadFile file;
    file.path = path;
    Document doc;
    DesignLayer *layer = doc.addDesignLayer(QStringLiteral("Plot"));
    file.layerId = layer->id().toString();
    const QString otherLayerId = doc.addDesignLayer(QStringLiteral("Other"))->id().toString();
    const QString emptyLayerId = doc.addDesignLayer(QStringLiteral("Empty"))->id().toString();
    std::vector<SceneObject *> made;
    for (int i = 0; i < kSortKeyLoadObjects; ++i) {
        auto *object = static_cast<SceneObject *>(doc.addObject(
            std::unique_ptr<DocumentObject>(DocumentObjectFactory::create(QStringLiteral("LineObject")))));
        object->designLayerLink().setValue(i % 10 == 3 ? otherLayerId : i % 10 == 7 ? emptyLayerId : file.layerId);
        object->labelAttribute().setValue(QStringLiteral("line %1").arg(i));
        made.push_back(object);
    }
    file.presetKey = QStringLiteral("b15");
    made[2500]->sortKeyAttribute().setValue(file.presetKey);
    file.otherPresetKey = QStringLiteral("b05");
    made[2503]->sortKeyAttribute().setValue(file.otherPresetKey);
    made[4000]->attachParentLink().setValue(made[1200]->id().toString());
    file.parentId = made[1200]->id().toString();
    file.followerId = made[4000]->id().toString();
    auto *group = static_cast<SceneGroup *>(
        doc.addObject(std::unique_ptr<DocumentObject>(DocumentObjectFactory::create(QStringLiteral("SceneGroup")))));
    group->designLayerLink().setValue(file.layerId);
    group->childrenLinks().setValue(QVariantList{made[3000]->id().toString()});
    made[3000]->parentGroupLink().setValue(group->id().toString());
    file.memberId = made[3000]->id().toString();
    DocumentStore store;
    EXPECT_TRUE(store.open(path));
    EXPECT_TRUE(store.save(&doc)) << storeText(store.lastError());
    for (const auto &object : doc.objects()) {
        if (object.get() != made[2500] && object.get() != made[2503])
            EXPECT_TRUE(object->sortKey().isEmpty());
    }
    return file;
}

// The dump of a load less what only says when it ran: the time an object was
// last changed and the second a key was stamped with.
QStringList sortKeyLoadDump(const Document &doc, const DocumentStore &store)
{
    QStringList lines = storeLoadDumpDocument(doc, store);
    for (QString &line : lines) {
        if (line.startsWith(QLatin1String("  ModifiedAt ")) || line.startsWith(QLatin1String("  SortKey ")))
            line = line.left(line.lastIndexOf(QLatin1String(" stamp ")));
        if (line.startsWith(QLatin1String("  ModifiedAt ")))
            line = QStringLiteral("  ModifiedAt");
    }
    return lines;
}

TEST(SortKeyLoadTest, KeysComeInDocumentOrderWhetherOrNotAnyoneListens)
{
    registerStoreTestTypes();
    StoreScratch scratch;
    const SortKeyLoadFile file = sortKeyLoadWrite(scratch.file(QStringLiteral("keys.VORN")));

    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const quint32 beforeSeconds = quint32(QDateTime::currentSecsSinceEpoch());
    Document quiet;
    DocumentStore quietStore;
    ASSERT_TRUE(quietStore.open(file.path));
    QStringList quietProgress;
    quietStore.progressCallback = [&quietProgress](int phase, double fraction, const QString &caption) {
        quietProgress.append(QStringLiteral("progress %1 %2 %3").arg(phase).arg(canonical(fraction), caption));
    };
    ASSERT_TRUE(quietStore.load(&quiet, true, true)) << storeText(quietStore.lastError());

    Document heard;
    DocumentStore heardStore;
    ASSERT_TRUE(heardStore.open(file.path));
    StoreLoadRecorder recorder(heard, heardStore);
    ASSERT_TRUE(heardStore.load(&heard, true, true)) << storeText(heardStore.lastError());
    EXPECT_EQ(sortKeyLoadDump(quiet, quietStore), sortKeyLoadDump(heard, heardStore));
    EXPECT_EQ(quietProgress, recorder.lines.filter(QRegularExpression(QStringLiteral("^progress "))));

    // Every object on a layer got a key after the greatest the file held there
    // (none on the empty layer), in document order; the ones it held stayed.
    QHash<const DocumentObject *, QString> previous;
    for (const auto &object : quiet.objects()) {
        if (auto *layer = qobject_cast<DesignLayer *>(object.get())) {
            const QString &name = layer->name();
            previous.insert(layer, name == QLatin1String("Plot")    ? file.presetKey
                                   : name == QLatin1String("Other") ? file.otherPresetKey
                                                                    : QString());
        }
    }
    ASSERT_EQ(previous.size(), 3);
    for (const auto &object : quiet.objects()) {
        auto *scene = qobject_cast<SceneObject *>(object.get());
        if (!scene)
            continue;
        // The two objects that held a key (another layer may hand out the same text).
        if (scene->label() == QLatin1String("line 2500") || scene->label() == QLatin1String("line 2503")) {
            EXPECT_EQ(scene->sortKey(),
                      scene->label() == QLatin1String("line 2500") ? file.presetKey : file.otherPresetKey);
            continue;
        }
        QString &last = previous[scene->designLayerLink().target()];
        EXPECT_EQ(scene->sortKey(), sortKeyAfter(last)) << storeText(scene->label());
        last = scene->sortKey();
        EXPECT_GE(scene->sortKeyAttribute().modifiedStamp(), beforeSeconds);
        EXPECT_GE(qint64(scene->modifiedAtAttribute().get()), before);
    }
    EXPECT_FALSE(quiet.isModified());

    // The follower watches its parent: a change of the parent reaches it.
    DocumentObject *parent = quiet.findObject(UniqueId::fromString(file.parentId));
    DocumentObject *follower = quiet.findObject(UniqueId::fromString(file.followerId));
    ASSERT_TRUE(parent && follower);
    int followed = 0;
    QObject::connect(follower, &DocumentObject::objectChanged, follower, [&followed] { ++followed; });
    parent->labelAttribute().set(QStringLiteral("moved"));
    EXPECT_EQ(followed, 1);
}

} // namespace
} // namespace Vorn
