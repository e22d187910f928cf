#include "scene/data/Document.h"

#include "scene/data/LinkAttributes.h"
#include "scene/data/ParallelChunks.h"
#include "diagnostics/Lifecycle.h"

#include <QDateTime>
#include <QMetaMethod>

#include <algorithm>

namespace Vorn {

Document::Document(QObject *parent)
    : QObject(parent)
{
}

Document::~Document()
{
    {
        LifecycleScope scope(QStringLiteral("shutdown ~Document"), QString::number(m_index.size()));
        scope.end();
    }
    // Objects go last, after every structure that could point back at them; their
    // destructors must not reach the document (it is half gone by then).
    m_linkIndex = LinkIndex();
    m_bulkAdded.clear();
    m_openTransaction.reset();
    m_redoStack.clear();
    m_undoStack.clear();
    m_index.clear();
    for (auto &object : m_objects)
        object.reset();
    m_objects.clear();
}

void Document::markModified()
{
    if (!m_modified) {
        m_modified = true;
        Q_EMIT documentModified(true);
    }
}

void Document::setModified(bool modified)
{
    if (m_modified == modified)
        return;
    m_modified = modified;
    Q_EMIT documentModified(modified);
}

// ---- Adding ---------------------------------------------------------------

DocumentObject *Document::addObject(std::unique_ptr<DocumentObject> owned)
{
    DocumentObject *object = owned.get();
    object->setDocument(this);
    adopt(std::move(owned), object->id());
    return object;
}

void Document::adoptLoadedObjects(std::unique_ptr<DocumentObject> *objects, const UniqueId *ids, qsizetype count)
{
    for (qsizetype i = 0; i < count; ++i) {
        Q_ASSERT(objects[i]->document() == this && objects[i]->id() == ids[i]);
        adopt(std::move(objects[i]), ids[i]);
    }
}

// Indexes and announces an object that already names this document; id is its id.
void Document::adopt(std::unique_ptr<DocumentObject> owned, const UniqueId &id)
{
    DocumentObject *object = owned.get();
    m_index.insert(id, object);
    m_objects.push_back(std::move(owned));
    if (m_openTransaction && !replaying)
        m_openTransaction->recordCreation(id, object->typeName(), QVariantMap());
    if (m_bulkAdding)
        m_bulkAdded.append(object);
    else
        Q_EMIT objectAdded(object);
    markModified();
}

bool Document::objectArrivalsWatched() const
{
    static const QMetaMethod added = QMetaMethod::fromSignal(&Document::objectAdded);
    static const QMetaMethod bulkAdded = QMetaMethod::fromSignal(&Document::bulkObjectsAdded);
    return isSignalConnected(added) || isSignalConnected(bulkAdded);
}

void Document::reserveObjects(qsizetype count)
{
    m_objects.reserve(size_t(count));
    m_index.reserve(count);
}

void Document::beginBulkAdd()
{
    m_bulkAdding = true;
    m_bulkAdded.clear();
}

void Document::endBulkAdd()
{
    m_bulkAdding = false;
    const QList<DocumentObject *> added = std::exchange(m_bulkAdded, {});
    Q_EMIT bulkObjectsAdded(added);
}

// ---- Removing -------------------------------------------------------------

void Document::clearActivesFor(DocumentObject *object)
{
    if (m_activeDesignLayer == object) {
        m_activeDesignLayer = nullptr;
        Q_EMIT activeDesignLayerChanged(nullptr);
    }
    if (m_activeObjectType == object) {
        m_activeObjectType = nullptr;
        Q_EMIT activeObjectTypeChanged(nullptr);
    }
    if (m_activeDepartment == object) {
        m_activeDepartment = nullptr;
        Q_EMIT activeDepartmentChanged(nullptr);
    }
    if (m_activeContainer == object) {
        m_activeContainer = nullptr;
        Q_EMIT activeContainerChanged(nullptr);
    }
}

// The recorded part of a removal: out of its containers, referrers drop their
// links (recorded), then the deletion with the object's full state.
void Document::detachForRemoval(DocumentObject *object)
{
    removeFromContainers(object);
    const QList<UniqueId> referrers = m_linkIndex.referrersOf(object->id());
    for (const UniqueId &refId : referrers) {
        if (DocumentObject *referrer = findObject(refId))
            referrer->dropLinksTo(object);
    }
    if (m_openTransaction)
        m_openTransaction->recordDeletion(object->id(), object->typeName(), object->values(), UniqueId());
}

void Document::removeObject(UniqueId id)
{
    rebuildLinkIndexIfDirty();
    DocumentObject *object = findObject(id);
    if (!object)
        return;
    if (!replaying)
        detachForRemoval(object);
    m_linkIndex.removeObject(id);
    if (m_bulkAdding)
        m_bulkAdded.removeAll(object);
    m_index.remove(id);
    auto it = std::find_if(m_objects.begin(), m_objects.end(),
                           [&id](const std::unique_ptr<DocumentObject> &o) { return o->id() == id; });
    if (it != m_objects.end()) {
        clearActivesFor(object);
        Q_EMIT aboutToRemoveObject(object);
        m_objects.erase(it);
    }
    Q_EMIT objectRemoved(id);
    markModified();
}

void Document::removeObjects(const QList<UniqueId> &ids)
{
    if (ids.isEmpty())
        return;
    rebuildLinkIndexIfDirty();
    QSet<UniqueId> taken;
    QList<DocumentObject *> victims;
    for (const UniqueId &id : ids) {
        if (taken.contains(id))
            continue;
        if (DocumentObject *object = findObject(id)) {
            taken.insert(id);
            victims.append(object);
        }
    }
    if (victims.isEmpty())
        return;
    for (DocumentObject *victim : std::as_const(victims)) {
        if (!replaying)
            detachForRemoval(victim);
        m_linkIndex.removeObject(victim->id());
        m_index.remove(victim->id());
        clearActivesFor(victim);
        Q_EMIT aboutToRemoveObject(victim);
    }
    if (m_bulkAdding && !m_bulkAdded.isEmpty()) {
        for (DocumentObject *victim : std::as_const(victims))
            m_bulkAdded.removeAll(victim);
    }
    deleteObjectsWithIds(taken);
    for (const UniqueId &id : std::as_const(taken))
        Q_EMIT objectRemoved(id);
    markModified();
}

void Document::deleteObjectsWithIds(const QSet<UniqueId> &ids)
{
    if (ids.isEmpty())
        return;
    std::erase_if(m_objects, [&ids](const std::unique_ptr<DocumentObject> &o) { return ids.contains(o->id()); });
}

// ---- Actives --------------------------------------------------------------

void Document::setActiveDesignLayer(DocumentObject *layer)
{
    if (m_activeDesignLayer == layer)
        return;
    m_activeDesignLayer = layer;
    Q_EMIT activeDesignLayerChanged(layer);
}

void Document::setActiveObjectType(DocumentObject *type)
{
    if (m_activeObjectType == type)
        return;
    m_activeObjectType = type;
    Q_EMIT activeObjectTypeChanged(type);
}

void Document::setActiveDepartment(DocumentObject *department)
{
    if (m_activeDepartment == department)
        return;
    m_activeDepartment = department;
    Q_EMIT activeDepartmentChanged(department);
}

void Document::setActiveContainer(DocumentObject *container)
{
    if (m_activeContainer == container)
        return;
    m_activeContainer = container;
    Q_EMIT activeContainerChanged(container);
}

// ---- Containers and defaults ----------------------------------------------

void Document::addToActiveContainer(DocumentObject *object)
{
    if (!object || !m_activeContainer)
        return;
    if (!m_activeContainer->acceptsChild(object) || m_activeContainer->containsChild(object))
        return;
    m_activeContainer->addChild(object);
}

DocumentObject *Document::containerOf(DocumentObject *object) const
{
    if (!object)
        return nullptr;
    const QList<UniqueId> referrers = m_linkIndex.referrersOf(object->id());
    for (const UniqueId &refId : referrers) {
        DocumentObject *referrer = findObject(refId);
        if (referrer && referrer->containsChild(object))
            return referrer;
    }
    return nullptr;
}

void Document::removeFromContainers(DocumentObject *object)
{
    if (!object)
        return;
    const QList<UniqueId> referrers = m_linkIndex.referrersOf(object->id());
    for (const UniqueId &refId : referrers) {
        if (DocumentObject *referrer = findObject(refId))
            referrer->removeChild(object);
    }
}

namespace {
void setLinkByName(DocumentObject *object, const QString &name, DocumentObject *target)
{
    if (auto *link = asLink(object->attribute(name)))
        link->set(target);
}
} // namespace

void Document::applyActiveLayerAndType(DocumentObject *object, DocumentObject *layer, DocumentObject *type)
{
    if (!layer)
        layer = m_activeDesignLayer;
    if (!type)
        type = m_activeObjectType;
    if (!layer && !type)
        return;
    if (layer)
        setLinkByName(object, QStringLiteral("DesignLayer"), layer);
    if (type)
        setLinkByName(object, QStringLiteral("ObjectType"), type);
    if (layer)
        object->ensureSortKey();
}

void Document::applyActiveDepartment(DocumentObject *object)
{
    if (object && m_activeDepartment)
        setLinkByName(object, QStringLiteral("Department"), m_activeDepartment);
}

// ---- Attribute change hooks -----------------------------------------------

void Document::beforeAttributeChange(Attribute *attribute)
{
    if (replaying || !m_openTransaction)
        return;
    m_openTransaction->recordAttributeChange(attribute);
}

void Document::afterAttributeChange(Attribute *attribute)
{
    if (!changeStampsDue())
        return;
    AttributeContainer *owner = attribute->owner();
    DocumentObject *object = owner ? owner->containerObject() : nullptr;
    stampChange(attribute, object, changeStampNow());
    if (object)
        object->announceChange();
}

bool Document::changeStampsDue()
{
    if (replaying)
        return false;
    markModified();
    return !m_bulkAdding;
}

Document::ChangeStamp Document::changeStampNow()
{
    return ChangeStamp{currentAttributeStamp(), double(QDateTime::currentMSecsSinceEpoch())};
}

void Document::stampChange(Attribute *attribute, DocumentObject *object, const ChangeStamp &stamp)
{
    attribute->setModifiedStamp(stamp.attribute);
    if (object)
        object->touchModifiedAt(stamp.objectAt);
}

// ---- Link index -----------------------------------------------------------

void Document::rebuildLinkIndexIfDirty()
{
    if (!linkIndexStale)
        return;
    // The pairs are gathered on the pool, chunk by chunk in object order, and
    // entered in that order: what registering every link attribute of every object
    // in turn would do. Only the link kinds register anything.
    constexpr qsizetype kChunk = 2048;
    const qsizetype count = qsizetype(m_objects.size());
    std::vector<LinkIndex::Pairs> parts(size_t((count + kChunk - 1) / kChunk));
    runParallelChunks(count, kChunk, [this, &parts](qsizetype begin, qsizetype end) {
        LinkIndex::Pairs &out = parts[size_t(begin / kChunk)];
        for (qsizetype i = begin; i < end; ++i) {
            for (const Attribute *attr : m_objects[size_t(i)]->linkAttributes())
                collectLinkPairs(attr, out);
        }
    });
    linkIndexStale = false;
    std::vector<const LinkIndex::Pairs *> lists;
    lists.reserve(parts.size());
    for (const auto &part : parts)
        lists.push_back(&part);
    m_linkIndex.addLinks(lists);
}

// ---- View records ---------------------------------------------------------

ViewState Document::viewState(int pane) const
{
    if (pane < 0 || pane >= int(m_viewFrames.size()))
        return ViewState();
    return m_viewFrames[size_t(pane)];
}

void Document::setViewState(int pane, const ViewState &state)
{
    if (pane < 0 || pane >= int(m_viewFrames.size()))
        return;
    m_viewFrames[size_t(pane)] = state;
}

} // namespace Vorn
