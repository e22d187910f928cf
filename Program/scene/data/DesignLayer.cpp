#include "scene/data/DesignLayer.h"

#include "scene/data/Document.h"
#include "scene/data/SceneObject.h"
#include "scene/data/SortKey.h"
#include "scene/data/StackingOrder.h"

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
    sortKeyCache = sortKeyAfter(sortKeyCache);
    return sortKeyCache;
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
