#include "render2d/DocumentViewProviders.h"

#include "render2d/GroupViewProvider.h"
#include "render2d/Scene2DRenderer.h"
#include "render2d/ViewProviderFactory.h"
#include "scene/data/Document.h"
#include "scene/data/SceneGroup.h"

#include <QSet>

namespace Vorn {

DocumentViewProviders::DocumentViewProviders(Document *document, Scene2DRenderer *renderer, DocumentStore *store,
                                             QObject *parent)
    : QObject(parent)
    , m_document(document)
    , m_renderer(renderer)
    , m_store(store)
{
    if (!document)
        return;
    connect(document, &Document::objectAdded, this, &DocumentViewProviders::onObjectAdded);
    connect(document, &Document::bulkObjectsAdded, this, &DocumentViewProviders::onBulkObjectsAdded);
    connect(document, &Document::aboutToRemoveObject, this, &DocumentViewProviders::onAboutToRemoveObject);
    connect(document, &Document::objectRemoved, this, &DocumentViewProviders::onObjectRemoved);
    connect(document, &Document::transactionCommitted, this, &DocumentViewProviders::syncGroups);
    connect(document, &Document::undone, this, &DocumentViewProviders::syncGroups);
    connect(document, &Document::redone, this, &DocumentViewProviders::syncGroups);
}

DocumentViewProviders::~DocumentViewProviders()
{
    clear();
}

void DocumentViewProviders::clear()
{
    m_groups.clear();
    // Groups first, so no child removal walks a group's list while it shrinks.
    std::unordered_map<UniqueId, std::unique_ptr<ViewProvider>> old;
    old.swap(m_providers);
    for (auto &[id, provider] : old) {
        Q_UNUSED(id);
        if (qobject_cast<GroupViewProvider *>(provider.get()))
            provider.reset();
    }
    old.clear();
}

bool DocumentViewProviders::wantsProvider(const DocumentObject *object) const
{
    const auto *scene = qobject_cast<const SceneObject *>(object);
    return scene && scene->parentAssetLink().targetId().isNull();
}

ViewProvider *DocumentViewProviders::provider(const UniqueId &id) const
{
    const auto found = m_providers.find(id);
    return found == m_providers.end() ? nullptr : found->second.get();
}

void DocumentViewProviders::rebuild()
{
    clear();
    if (!m_document || !m_renderer)
        return;
    m_rebuilding = true;
    m_renderer->beginBulkInsert();
    for (const std::unique_ptr<DocumentObject> &object : m_document->objects())
        addProvider(object.get(), false);
    // Children are attached once everything exists; each was built already.
    for (GroupViewProvider *group : std::as_const(m_groups))
        attachChildren(group, false);
    m_renderer->endBulkInsert();
    m_rebuilding = false;
}

ViewProvider *DocumentViewProviders::addProvider(DocumentObject *object, bool updateChildren)
{
    if (!object || !wantsProvider(object) || m_providers.count(object->id()))
        return nullptr;
    ViewProvider *made = createViewProvider(object, m_renderer, m_store);
    if (!made)
        return nullptr;
    m_providers.emplace(object->id(), std::unique_ptr<ViewProvider>(made));
    // An object that joins a symbol definition is drawn through its placements
    // from then on and loses its provider. The provider is the context: the
    // watch ends with it.
    connect(object, &DocumentObject::objectChanged, made, [this, object] {
        if (wantsProvider(object))
            return;
        onAboutToRemoveObject(object);
        onObjectRemoved(object->id());
    });
    if (auto *group = qobject_cast<GroupViewProvider *>(made)) {
        m_groups.append(group);
        if (!m_rebuilding)
            attachChildren(group, updateChildren);
    }
    if (!m_rebuilding)
        attachToParentGroup(object, made);
    return made;
}

void DocumentViewProviders::attachChildren(GroupViewProvider *group, bool update)
{
    const auto *sceneGroup = qobject_cast<const SceneGroup *>(group->object());
    if (!sceneGroup)
        return;
    for (DocumentObject *child : sceneGroup->childrenLinks().targets()) {
        if (!child)
            continue;
        if (ViewProvider *p = provider(child->id()))
            group->addChild(p, update);
    }
}

void DocumentViewProviders::attachToParentGroup(DocumentObject *object, ViewProvider *made)
{
    const auto *scene = qobject_cast<const SceneObject *>(object);
    if (!scene)
        return;
    DocumentObject *parent = scene->parentGroupLink().target();
    auto *group = parent ? qobject_cast<GroupViewProvider *>(provider(parent->id())) : nullptr;
    if (group)
        group->addChild(made, true);
}

void DocumentViewProviders::onObjectAdded(DocumentObject *object)
{
    addProvider(object, true);
}

void DocumentViewProviders::onBulkObjectsAdded(const QList<DocumentObject *> &objects)
{
    if (m_renderer)
        m_renderer->beginBulkInsert();
    for (DocumentObject *object : objects)
        addProvider(object, true);
    if (m_renderer)
        m_renderer->endBulkInsert();
}

void DocumentViewProviders::onAboutToRemoveObject(DocumentObject *object)
{
    if (!object)
        return;
    const auto found = m_providers.find(object->id());
    if (found == m_providers.end())
        return;
    std::unique_ptr<ViewProvider> gone = std::move(found->second);
    m_providers.erase(found);
    if (auto *group = qobject_cast<GroupViewProvider *>(gone.get())) {
        m_groups.removeOne(group);
        for (ViewProvider *child : group->children())
            m_orphanedChildren.append(child);
    }
}

void DocumentViewProviders::onObjectRemoved(const UniqueId &)
{
    const QList<QPointer<ViewProvider>> orphans = std::exchange(m_orphanedChildren, {});
    for (const QPointer<ViewProvider> &child : orphans)
        if (child)
            child->update2DRepresentation();
}

void DocumentViewProviders::syncGroups()
{
    for (GroupViewProvider *group : std::as_const(m_groups)) {
        const auto *sceneGroup = qobject_cast<const SceneGroup *>(group->object());
        if (!sceneGroup)
            continue;
        QSet<ViewProvider *> wanted;
        for (DocumentObject *child : sceneGroup->childrenLinks().targets())
            if (ViewProvider *p = child ? provider(child->id()) : nullptr)
                wanted.insert(p);
        const QList<ViewProvider *> listed = group->children();
        for (ViewProvider *p : listed)
            if (!wanted.contains(p))
                group->removeChild(p);
        for (ViewProvider *p : std::as_const(wanted))
            if (p->parentGroup() != group)
                group->addChild(p, true);
    }
}

} // namespace Vorn
