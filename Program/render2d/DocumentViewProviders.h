#pragma once

#include "scene/data/DocumentObject.h"
#include "scene/data/UniqueId.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>
#include <unordered_map>

namespace Vorn {

class Document;
class DocumentStore;
class GroupViewProvider;
class Scene2DRenderer;
class ViewProvider;

// DocumentViewProviders: one view provider per drawable object of a document,
// kept in step with it: providers are made when objects arrive (also through
// undo and redo), deleted when they leave, and group providers list the
// providers of their children. Objects that belong to a symbol definition
// ("ParentAsset" set) are drawn through their placements, not on their own, and
// get no provider; one that joins a definition loses its provider. Owns its
// providers; the renderer and store are borrowed.
//
// This is the core a 2D view builds on; views that show only part of a
// document (a sheet, a container being edited) filter with setFilter.
class DocumentViewProviders : public QObject
{
    Q_OBJECT

public:
    DocumentViewProviders(Document *document, Scene2DRenderer *renderer, DocumentStore *store = nullptr,
                          QObject *parent = nullptr);
    ~DocumentViewProviders() override;

    // rebuild: deletes every provider and makes them anew for the whole
    // document in one bulk insert of the renderer.
    void rebuild();
    void clear();
    ViewProvider *provider(const UniqueId &id) const;
    size_t count() const { return m_providers.size(); }
    // setDocumentStore: the store handed to providers made from now on.
    void setDocumentStore(DocumentStore *store) { m_store = store; }
    // wantsProvider: whether the object is shown (has a provider) here.
    bool wantsProvider(const DocumentObject *object) const;

private Q_SLOTS:
    void onObjectAdded(Vorn::DocumentObject *object);
    void onBulkObjectsAdded(const QList<Vorn::DocumentObject *> &objects);
    void onAboutToRemoveObject(Vorn::DocumentObject *object);
    // Members keep naming a removed group: once it is gone they are drawn
    // again by their own visibility.
    void onObjectRemoved(const Vorn::UniqueId &id);
    // Brings every group provider's child list in line with its group's
    // "Children" after a change of membership.
    void syncGroups();

private:
    ViewProvider *addProvider(DocumentObject *object, bool updateChildren);
    void attachChildren(GroupViewProvider *group, bool update);
    void attachToParentGroup(DocumentObject *object, ViewProvider *provider);

    QPointer<Document> m_document;
    Scene2DRenderer *m_renderer = nullptr;
    DocumentStore *m_store = nullptr;
    std::unordered_map<UniqueId, std::unique_ptr<ViewProvider>> m_providers;
    QList<GroupViewProvider *> m_groups;
    bool m_rebuilding = false;
    QList<QPointer<ViewProvider>> m_orphanedChildren;
};

} // namespace Vorn
