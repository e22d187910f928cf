// Invariants checked here:
// - sortKeyLess: keys compare as plain strings, the empty key lowest; equal keys
//   are decided by id.
// - The four restack operations give exactly the documented keys (including the
//   quirks of equal neighbour keys and of runs of selected objects), change only
//   selected members, and leave non-members and empty selections alone.
// - Restack writes go through the recording setter: inside a real transaction
//   they are undone and redone as one step.
// - A design layer issues "a1".."az","b11" for new objects, scans the document
//   once (only resolved links to this layer count), keeps its cache across free
//   restacks and drops it in its own restack methods.
// - Priming the caches for a load gives each layer about to be asked what its
//   first scan would give, and leaves the other layers' caches alone.

#include "scene/data/DesignLayer.h"
#include "scene/data/Document.h"
#include "scene/data/DocumentObjectRegistry.h"
#include "scene/data/SceneObject.h"
#include "scene/data/StackingOrder.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QUuid>

#include <memory>
#include <vector>

namespace Vorn {
namespace {

// An id whose place in the id order is `n` (same variant, growing last bytes).
UniqueId stackTestId(int n)
{
    return UniqueId(QUuid(QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 16, QLatin1Char('0'))));
}

// Scene objects in no document, so key writes notify nobody.
class LooseStack
{
public:
    // Adds an object with `key`; the n-th object added has the n-th smallest id.
    SceneObject *add(const QString &key)
    {
        auto object = std::make_unique<SceneObject>();
        object->setId(stackTestId(int(m_owned.size()) + 1));
        object->sortKeyAttribute().setValue(key);
        m_owned.push_back(std::move(object));
        return m_owned.back().get();
    }
    std::vector<SceneObject *> all() const
    {
        std::vector<SceneObject *> out;
        for (const auto &o : m_owned)
            out.push_back(o.get());
        return out;
    }
    // The keys in the order the objects were added.
    QStringList keys() const
    {
        QStringList out;
        for (const auto &o : m_owned)
            out.append(o->sortKey());
        return out;
    }

private:
    std::vector<std::unique_ptr<SceneObject>> m_owned;
};

using Restack = void (*)(const std::vector<SceneObject *> &, const std::vector<SceneObject *> &);

struct RestackCase
{
    const char *name;
    Restack operation;
    QStringList before;   // keys of the members, in member order
    QList<int> selected;  // indexes into the members
    QStringList after;
};

TEST(StackingOrderTest, SortKeyLessOrdersByKeyThenId)
{
    LooseStack s;
    SceneObject *empty = s.add(QString());
    SceneObject *a1 = s.add(QStringLiteral("a1"));
    SceneObject *a1h = s.add(QStringLiteral("a1h"));
    SceneObject *a2 = s.add(QStringLiteral("a2"));
    SceneObject *digit = s.add(QStringLiteral("9"));
    SceneObject *tieLow = s.add(QStringLiteral("b"));
    SceneObject *tieHigh = s.add(QStringLiteral("b"));

    const std::vector<SceneObject *> ascending = {empty, digit, a1, a1h, a2, tieLow, tieHigh};
    for (size_t i = 0; i < ascending.size(); ++i) {
        for (size_t j = 0; j < ascending.size(); ++j)
            EXPECT_EQ(sortKeyLess(ascending[i], ascending[j]), i < j) << i << " vs " << j;
    }
}

TEST(StackingOrderTest, RestackOperationsWriteDocumentedKeys)
{
    const QStringList six = {"b1", "b2", "b3", "b4", "b5", "b6"};
    const RestackCase cases[] = {
        {"front: all selected renumbers in current order", bringToFront, {"c", "a5", "b"}, {0, 1, 2}, {"a3", "a1", "a2"}},
        {"front: above an unselected a5", bringToFront, {"a5", "a1", "a2"}, {1, 2}, {"a5", "a6", "a7"}},
        {"front: keeps the block's own order", bringToFront, {"a9", "a3", "a1", "a5"}, {3, 2}, {"a9", "a3", "aa", "ab"}},
        {"front: unkeyed unselected members", bringToFront, {"", "a4"}, {1}, {"", "a1"}},
        {"back: six below a1", sendToBack, six + QStringList{"a1", "a2"}, {0, 1, 2, 3, 4, 5},
         {"4", "7", "8", "9", "9h", "9q", "a1", "a2"}},
        {"back: all selected renumbers from a1", sendToBack, {"c", "a5", "b"}, {0, 1, 2}, {"a3", "a1", "a2"}},
        {"back: lowest unselected key empty", sendToBack, {"", "c", "d"}, {1, 2}, {"", "a1", "a2"}},
        {"forward: passes the nearest above", bringForward, {"a1", "a2", "a3"}, {0}, {"a2h", "a2", "a3"}},
        {"forward: topmost stays", bringForward, {"a1", "a2", "a3"}, {2}, {"a1", "a2", "a3"}},
        {"forward: equal keys above", bringForward, {"a1", "a3", "a3"}, {0}, {"a3h", "a3", "a3"}},
        {"forward: a run gets one key", bringForward, {"a1", "a2", "a3", "a4"}, {0, 1}, {"a3h", "a3h", "a3", "a4"}},
        {"forward: past the top", bringForward, {"a1", "a2"}, {0}, {"a3", "a2"}},
        {"backward: passes the nearest below", sendBackward, {"a1", "a2", "a3"}, {2}, {"a1", "a2", "a1h"}},
        {"backward: directly above the lowest", sendBackward, {"a1", "a2"}, {1}, {"a1", "4"}},
        {"backward: lowest stays", sendBackward, {"a1", "a2", "a3"}, {0}, {"a1", "a2", "a3"}},
        {"backward: equal keys below", sendBackward, {"a3", "a3", "a5"}, {2}, {"a3", "a3", "a3h"}},
        {"any: empty selection", bringToFront, {"a2", "a1"}, {}, {"a2", "a1"}},
        {"any: empty selection", sendToBack, {"a2", "a1"}, {}, {"a2", "a1"}},
        {"any: empty selection", bringForward, {"a2", "a1"}, {}, {"a2", "a1"}},
        {"any: empty selection", sendBackward, {"a2", "a1"}, {}, {"a2", "a1"}},
    };
    for (const RestackCase &c : cases) {
        LooseStack s;
        for (const QString &key : c.before)
            s.add(key);
        const std::vector<SceneObject *> members = s.all();
        std::vector<SceneObject *> selected;
        for (int index : c.selected)
            selected.push_back(members[size_t(index)]);
        c.operation(members, selected);
        EXPECT_EQ(s.keys(), c.after) << c.name;
    }
}

TEST(StackingOrderTest, RunOfSelectedObjectsEndsOrderedById)
{
    // Both selected objects get "a3h"; their order is then the ids', not the old one.
    LooseStack s;
    SceneObject *low = s.add(QStringLiteral("a2"));  // smaller id, higher key before
    SceneObject *high = s.add(QStringLiteral("a1"));
    s.add(QStringLiteral("a3"));
    s.add(QStringLiteral("a4"));
    bringForward(s.all(), {low, high});
    EXPECT_EQ(low->sortKey(), QStringLiteral("a3h"));
    EXPECT_EQ(high->sortKey(), QStringLiteral("a3h"));
    EXPECT_TRUE(sortKeyLess(low, high));
}

TEST(StackingOrderTest, SelectedObjectsOutsideTheMembersKeepTheirKeys)
{
    const Restack operations[] = {bringToFront, sendToBack, bringForward, sendBackward};
    for (Restack operation : operations) {
        LooseStack s;
        s.add(QStringLiteral("a1"));
        s.add(QStringLiteral("a2"));
        LooseStack outside;
        SceneObject *stranger = outside.add(QStringLiteral("a1h"));
        operation(s.all(), {stranger, stranger});
        EXPECT_EQ(stranger->sortKey(), QStringLiteral("a1h"));
        EXPECT_EQ(s.keys(), QStringList({"a1", "a2"}));
        operation({}, {stranger});
        EXPECT_EQ(stranger->sortKey(), QStringLiteral("a1h"));
    }
}

// A document with one active design layer and `count` scene objects created on it.
struct LayerScene
{
    explicit LayerScene(int count)
    {
        registerDocumentObjectTypes();
        layer = doc.addDesignLayer(QStringLiteral("Layer"));
        for (int i = 0; i < count; ++i)
            objects.push_back(doc.createObject<SceneObject>());
    }
    QStringList keys() const
    {
        QStringList out;
        for (const SceneObject *o : objects)
            out.append(o->sortKey());
        return out;
    }

    Document doc;
    DesignLayer *layer = nullptr;
    std::vector<SceneObject *> objects;
};

TEST(StackingOrderTest, NewObjectsOnALayerCountUpFromA1)
{
    LayerScene scene(36);
    ASSERT_NE(scene.layer, nullptr);
    const QStringList keys = scene.keys();
    EXPECT_EQ(keys.first(), QStringLiteral("a1"));
    EXPECT_EQ(keys.at(8), QStringLiteral("a9"));
    EXPECT_EQ(keys.at(9), QStringLiteral("aa"));
    EXPECT_EQ(keys.at(34), QStringLiteral("az"));
    EXPECT_EQ(keys.at(35), QStringLiteral("b11"));
}

TEST(StackingOrderTest, RestackIsOneUndoableStep)
{
    LayerScene scene(3);
    Document &doc = scene.doc;
    doc.openTransaction(QStringLiteral("Bring to Front"));
    scene.layer->bringToFront(scene.objects, {scene.objects[0]});
    doc.commitTransaction();
    EXPECT_EQ(scene.keys(), QStringList({"a4", "a2", "a3"}));
    ASSERT_EQ(doc.undoTexts(), QStringList({"Bring to Front"}));

    doc.undo();
    EXPECT_EQ(scene.keys(), QStringList({"a1", "a2", "a3"}));
    doc.redo();
    EXPECT_EQ(scene.keys(), QStringList({"a4", "a2", "a3"}));
}

TEST(StackingOrderTest, LayerRestackDropsTheCacheAndTheNextKeyRescans)
{
    LayerScene scene(3);
    scene.layer->bringToFront(scene.objects, {scene.objects[0]});
    EXPECT_FALSE(scene.layer->sortKeyCacheValid);
    EXPECT_EQ(scene.keys(), QStringList({"a4", "a2", "a3"}));
    // The scan finds "a4", written above the last key issued ("a3").
    EXPECT_EQ(scene.layer->nextSortKey(&scene.doc), QStringLiteral("a5"));
    EXPECT_TRUE(scene.layer->sortKeyCacheValid);

    // Every layer method drops the cache, even when it moves nothing.
    using LayerRestack = void (DesignLayer::*)(const std::vector<SceneObject *> &, const std::vector<SceneObject *> &);
    const LayerRestack methods[] = {&DesignLayer::bringToFront, &DesignLayer::sendToBack, &DesignLayer::bringForward,
                                    &DesignLayer::sendBackward};
    for (LayerRestack method : methods) {
        scene.layer->sortKeyCacheValid = true;
        (scene.layer->*method)(scene.objects, {});
        EXPECT_FALSE(scene.layer->sortKeyCacheValid);
    }
}

TEST(StackingOrderTest, FreeRestackAndOtherWritersKeepTheCache)
{
    LayerScene scene(2);
    bringToFront(scene.objects, {scene.objects[0]});
    scene.objects[1]->sortKeyAttribute().set(QStringLiteral("z"));
    EXPECT_TRUE(scene.layer->sortKeyCacheValid);
    EXPECT_EQ(scene.layer->nextSortKey(&scene.doc), QStringLiteral("a3"));
}

TEST(StackingOrderTest, ScanCountsOnlyResolvedMembersOfThisLayer)
{
    registerDocumentObjectTypes();
    Document doc;
    DesignLayer *layer = doc.addDesignLayer(QStringLiteral("Mine"));
    DesignLayer *other = doc.addDesignLayer(QStringLiteral("Other"));
    auto addScene = [&doc](const QString &key) {
        auto owned = std::make_unique<SceneObject>();
        owned->sortKeyAttribute().setValue(key);
        return static_cast<SceneObject *>(doc.addObject(std::move(owned)));
    };
    addScene(QStringLiteral("a5"))->designLayerLink().set(layer);
    addScene(QStringLiteral("z"))->designLayerLink().set(other);
    addScene(QStringLiteral("y"));                                 // no layer
    addScene(QStringLiteral("x"))->designLayerLink().setValue(layer->id().toString()); // id only
    layer->sortKeyAttribute().setValue(QStringLiteral("zz"));   // not a scene object

    EXPECT_EQ(layer->nextSortKey(&doc), QStringLiteral("a6"));
    EXPECT_EQ(layer->nextSortKey(&doc), QStringLiteral("a7"));
}

TEST(StackingOrderTest, FirstRequestWithoutDocumentMarksTheCacheValid)
{
    registerDocumentObjectTypes();
    Document doc;
    DesignLayer *layer = doc.addDesignLayer(QStringLiteral("Layer"));
    auto owned = std::make_unique<SceneObject>();
    owned->sortKeyAttribute().setValue(QStringLiteral("b5"));
    auto *object = static_cast<SceneObject *>(doc.addObject(std::move(owned)));
    object->designLayerLink().set(layer);

    EXPECT_EQ(layer->nextSortKey(nullptr), QStringLiteral("a1"));
    EXPECT_TRUE(layer->sortKeyCacheValid);
    EXPECT_EQ(layer->nextSortKey(&doc), QStringLiteral("a2"));
}

TEST(StackingOrderTest, PrimingGivesLayersAboutToBeAskedWhatTheirScanGives)
{
    registerDocumentObjectTypes();
    // Twice the same document: one layer with a keyless object (asked), one whose
    // objects all hold keys (not asked), one already valid. Enough objects for the
    // priming to work in several chunks; the greatest keys sit in different ones.
    struct Layers
    {
        Document doc;
        DesignLayer *asked = nullptr;
        DesignLayer *keyed = nullptr;
        DesignLayer *valid = nullptr;
    };
    const auto build = [](Layers &l) {
        l.asked = l.doc.addDesignLayer(QStringLiteral("Asked"));
        l.keyed = l.doc.addDesignLayer(QStringLiteral("Keyed"));
        l.valid = l.doc.addDesignLayer(QStringLiteral("Valid"));
        l.valid->sortKeyCache = QStringLiteral("a3");
        l.valid->sortKeyCacheValid = true;
        for (int i = 0; i < 9000; ++i) {
            auto owned = std::make_unique<SceneObject>();
            DesignLayer *layer = i % 3 == 0 ? l.asked : i % 3 == 1 ? l.keyed : l.valid;
            QString key = QStringLiteral("b%1").arg(i % 97 + 10);
            if (i == 6000)
                key.clear();
            if (i == 4500)
                key = QStringLiteral("c999");
            owned->sortKeyAttribute().setValue(key);
            auto *object = static_cast<SceneObject *>(l.doc.addObject(std::move(owned)));
            object->designLayerLink().set(layer);
        }
    };
    Layers primed;
    build(primed);
    Layers scanned;
    build(scanned);

    DesignLayer::primeSortKeyCaches(&primed.doc);
    EXPECT_TRUE(primed.asked->sortKeyCacheValid);
    EXPECT_FALSE(primed.keyed->sortKeyCacheValid);
    EXPECT_EQ(primed.valid->sortKeyCache, QStringLiteral("a3"));
    EXPECT_EQ(primed.asked->nextSortKey(&primed.doc), scanned.asked->nextSortKey(&scanned.doc));
    EXPECT_EQ(primed.asked->nextSortKey(&primed.doc), scanned.asked->nextSortKey(&scanned.doc));
    EXPECT_EQ(primed.keyed->nextSortKey(&primed.doc), scanned.keyed->nextSortKey(&scanned.doc));
    EXPECT_EQ(primed.valid->nextSortKey(&primed.doc), QStringLiteral("a4"));
}

} // namespace
} // namespace Vorn
