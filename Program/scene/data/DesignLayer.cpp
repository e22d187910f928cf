#include "scene/data/DesignLayer.h"

#include "scene/data/Document.h"
#include "scene/data/ParallelChunks.h"
#include "scene/data/SceneObject.h"
#include "scene/data/SortKey.h"
#include "scene/data/StackingOrder.h"

#include <algorithm>

namespace Vorn {

namespace {

// Drops the layer's key cache when the restack scope ends, however it ends.
class DesignLayerCacheDrop
{
public:
    explicit DesignLayerCacheDrop(DesignLayer &layer) : m_layer(layer) {}
    ~DesignLayerCacheDrop() { m_layer.sortKeyCacheValid = false; }
    DesignLayerCacheDrop(const DesignLayerCacheDrop &) = delete;
    DesignLayerCacheDrop &operator=(const DesignLayerCacheDrop &) = delete;

private:
    DesignLayer &m_layer;
};

} // namespace

DesignLayer::DesignLayer()
    : DocumentObject(nullptr)
{
    registerAttribute(&m_name, QStringLiteral("Name"));
    registerAttribute(&m_description, QStringLiteral("Description"));
    registerAttribute(&m_visibility, QStringLiteral("Visibility"));
    registerAttribute(&m_locked, QStringLiteral("Locked"));
    registerAttribute(&m_stackOrder, QStringLiteral("StackOrder"));
    registerAttribute(&m_designLayerScale, QStringLiteral("DesignLayerScale"));
    registerAttribute(&m_type, QStringLiteral("Type"));
    m_visibility.set(1.0);
    m_locked.set(false);
    m_designLayerScale.set(1.0);
}

QString DesignLayer::nextSortKey(Document *document)
{
    fillSortKeyCache(document);
    sortKeyCache = sortKeyAfter(sortKeyCache);
    return sortKeyCache;
}

QString DesignLayer::takeSortKeys(Document *document, qint64 count)
{
    fillSortKeyCache(document);
    QString before = sortKeyCache;
    sortKeyCache = sortKeyAdvance(before, count);
    return before;
}

void DesignLayer::fillSortKeyCache(Document *document)
{
    if (!sortKeyCacheValid) {
        if (document) {
            for (const auto &object : document->objects()) {
                const auto *scene = qobject_cast<const SceneObject *>(object.get());
                // Only the resolved target counts: an unresolved link means no layer.
                if (!scene || scene->designLayerLink().target() != this)
                    continue;
                const QString key = scene->sortKey();
                if (key > sortKeyCache)
                    sortKeyCache = key;
            }
        }
        sortKeyCacheValid = true;
    }
}

void DesignLayer::primeSortKeyCaches(Document *document)
{
    if (!document)
        return;
    // Per chunk, for each layer met: the greatest key on it and whether one of its
    // objects has none. Documents hold a handful of layers.
    struct Found
    {
        DesignLayer *layer = nullptr;
        QString greatest;
        bool asked = false;
    };
    constexpr qsizetype kChunk = 4096;
    const auto &objects = document->objects();
    const qsizetype count = qsizetype(objects.size());
    std::vector<std::vector<Found>> parts(size_t((count + kChunk - 1) / kChunk));
    runParallelChunks(count, kChunk, [&objects, &parts](qsizetype begin, qsizetype end) {
        std::vector<Found> &found = parts[size_t(begin / kChunk)];
        for (qsizetype i = begin; i < end; ++i) {
            const auto *scene = qobject_cast<const SceneObject *>(objects[size_t(i)].get());
            auto *layer = scene ? qobject_cast<DesignLayer *>(scene->designLayerLink().target()) : nullptr;
            if (!layer || layer->sortKeyCacheValid)
                continue;
            auto entry = std::find_if(found.begin(), found.end(), [layer](const Found &f) { return f.layer == layer; });
            if (entry == found.end())
                entry = found.insert(found.end(), Found{layer, QString(), false});
            const QString key = scene->sortKey();
            if (key.isEmpty())
                entry->asked = true;
            else if (key > entry->greatest)
                entry->greatest = key;
        }
    });
    std::vector<Found> merged;
    for (const std::vector<Found> &part : parts) {
        for (const Found &f : part) {
            auto entry = std::find_if(merged.begin(), merged.end(), [&f](const Found &m) { return m.layer == f.layer; });
            if (entry == merged.end()) {
                merged.push_back(f);
                continue;
            }
            entry->asked = entry->asked || f.asked;
            if (f.greatest > entry->greatest)
                entry->greatest = f.greatest;
        }
    }
    for (const Found &f : merged) {
        if (!f.asked)
            continue;
        if (f.greatest > f.layer->sortKeyCache)
            f.layer->sortKeyCache = f.greatest;
        f.layer->sortKeyCacheValid = true;
    }
}

void DesignLayer::bringToFront(const std::vector<SceneObject *> &members, const std::vector<SceneObject *> &selected)
{
    DesignLayerCacheDrop drop(*this);
    Vorn::bringToFront(members, selected);
}

void DesignLayer::sendToBack(const std::vector<SceneObject *> &members, const std::vector<SceneObject *> &selected)
{
    DesignLayerCacheDrop drop(*this);
    Vorn::sendToBack(members, selected);
}

void DesignLayer::bringForward(const std::vector<SceneObject *> &members, const std::vector<SceneObject *> &selected)
{
    DesignLayerCacheDrop drop(*this);
    Vorn::bringForward(members, selected);
}

void DesignLayer::sendBackward(const std::vector<SceneObject *> &members, const std::vector<SceneObject *> &selected)
{
    DesignLayerCacheDrop drop(*this);
    Vorn::sendBackward(members, selected);
}

} // namespace Vorn
