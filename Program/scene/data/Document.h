#pragma once

#include "scene/data/DocumentObject.h"
#include "scene/data/DocumentTransaction.h"
#include "scene/data/LinkIndex.h"
#include "scene/data/UniqueId.h"
#include "scene/data/ViewState.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

namespace Vorn {

class DesignLayer;
class ObjectType;
class Department;

// Document: one open drawing in memory. Owns every object, finds it by id,
// announces additions, removals and changes through its signals (in a fixed
// order that views, panels and tools rely on), and records every change in
// named transactions that undo and redo replay. Used on one thread only.
class Document : public QObject
{
    Q_OBJECT

public:
    explicit Document(QObject *parent = nullptr);
    ~Document() override;

    // ---- Object store
    DocumentObject *addObject(std::unique_ptr<DocumentObject> object);
    template <typename T>
    T *createObject(DocumentObject *layer = nullptr, DocumentObject *type = nullptr);
    DocumentObject *findObject(const UniqueId &id) const { return m_index.value(id, nullptr); }
    const std::vector<std::unique_ptr<DocumentObject>> &objects() const { return m_objects; }
    // removeObject: detaches the object of id from its containers and referrers
    // and deletes it. The id is taken by value: a caller may pass one that lives
    // in an object or list the removal edits or deletes (a container's entry).
    void removeObject(UniqueId id);
    void removeObjects(const QList<UniqueId> &ids);
    void removeDesignLayer(DesignLayer *layer);
    void removeObjectType(ObjectType *type);
    void removeDepartment(Department *department);
    void deleteObjectsWithIds(const QSet<UniqueId> &ids);
    void beginBulkAdd();
    void endBulkAdd();
    // reserveObjects: room for count objects in all, so that adding many in a
    // row (a load) does not grow the object list and the id index step by step.
    void reserveObjects(qsizetype count);
    // adoptLoadedObjects: what addObject does for each of count objects in turn,
    // for objects a load made for this document: each already names this document
    // and ids[i] is the id of objects[i], so the objects themselves (made on other
    // threads, far apart in memory) are not read here.
    void adoptLoadedObjects(std::unique_ptr<DocumentObject> *objects, const UniqueId *ids, qsizetype count);

    // ---- Actives
    DocumentObject *activeDesignLayer() const { return m_activeDesignLayer; }
    DocumentObject *activeObjectType() const { return m_activeObjectType; }
    DocumentObject *activeDepartment() const { return m_activeDepartment; }
    DocumentObject *activeContainer() const { return m_activeContainer; }
    void setActiveDesignLayer(DocumentObject *layer);
    void setActiveObjectType(DocumentObject *type);
    void setActiveDepartment(DocumentObject *department);
    void setActiveContainer(DocumentObject *container);

    // ---- Containers and defaults for new objects
    void addToActiveContainer(DocumentObject *object);
    DocumentObject *containerOf(DocumentObject *object) const;
    void removeFromContainers(DocumentObject *object);
    void applyActiveLayerAndType(DocumentObject *object, DocumentObject *layer, DocumentObject *type);
    void applyActiveDepartment(DocumentObject *object);

    // ---- Organisation objects by name (no transaction is opened here)
    DesignLayer *addDesignLayer(const QString &name);
    void renameDesignLayer(DesignLayer *layer, const QString &name);
    ObjectType *addObjectType(const QString &name);
    ObjectType *addObjectTypePath(const QString &path, ObjectType *startParent);
    ObjectType *findChildObjectType(ObjectType *parent, const QString &name) const;
    void renameObjectType(ObjectType *type, const QString &name);
    Department *addDepartment(const QString &name);

    // ---- Attribute change hooks (called only by Attribute)
    void beforeAttributeChange(Attribute *attribute);
    void afterAttributeChange(Attribute *attribute);
    // What afterAttributeChange does before it announces a change, in two steps,
    // also for a load that stores many values nobody can hear of (see
    // DocumentStore): changeStampsDue marks the document modified and says
    // whether changes are stamped now (not while replaying or adding in bulk);
    // then the stamps of one change, taken once for many, go on each attribute and
    // its object. The second step touches only those two, so distinct objects may
    // be stamped on several threads at once.
    bool changeStampsDue();
    struct ChangeStamp
    {
        quint32 attribute; // what currentAttributeStamp gives
        double objectAt;   // milliseconds since the epoch, the object's modified-at time
    };
    static ChangeStamp changeStampNow();
    static void stampChange(Attribute *attribute, DocumentObject *object, const ChangeStamp &stamp);

    // ---- Modified flag and link index
    bool isModified() const { return m_modified; }
    void setModified(bool modified);
    LinkIndex &linkIndex() { return m_linkIndex; }
    const LinkIndex &linkIndex() const { return m_linkIndex; }
    void rebuildLinkIndexIfDirty();

    // ---- Transactions, undo and redo
    void openTransaction(const QString &name);
    void commitTransaction();
    void abortTransaction();
    bool reopenLastTransaction();
    bool discardTransactionIfUnchanged();
    void dropOpenTransaction();
    bool recordCreation(const UniqueId &id);
    void undo();
    void redo();
    QStringList undoTexts() const;
    QStringList redoTexts() const;
    void clearRedoStack();
    void trimUndoStack();
    void pushUndoTransaction(std::unique_ptr<DocumentTransaction> transaction);
    void pushRedoTransaction(std::unique_ptr<DocumentTransaction> transaction);
    bool hasOpenTransaction() const { return bool(m_openTransaction); }
    // Whether anything listens for objects joining the document (objectAdded or
    // bulkObjectsAdded): only such a listener can watch objects a load has just
    // added.
    bool objectArrivalsWatched() const;
    const DocumentTransaction *openTransactionRecord() const { return m_openTransaction.get(); }
    bool canUndo() const { return !m_undoStack.empty(); }
    bool canRedo() const { return !m_redoStack.empty(); }
    QString undoText() const;
    QString redoText() const;
    const DocumentTransaction *undoTransactionAt(int index) const;
    const DocumentTransaction *redoTransactionAt(int index) const;
    int undoLimit() const { return m_undoLimit; }

    // ---- View records
    ViewState viewState(int pane) const;
    void setViewState(int pane, const ViewState &state);

    // Plain public state read and written directly by the store, the main window
    // and the replaying operations.
    SavedView2D savedView2D;
    SavedCamera3D savedCamera3D;
    qint32 renderMode3D = 1;
    qint32 splitLayout = 1;
    // While set, attribute changes are neither recorded nor stamped nor announced,
    // and additions and removals are not recorded. Code other than undo, redo and
    // abort saves it, sets it and puts the saved value back.
    bool replaying = false;
    // The link index does not hold the objects' links yet (after a bulk load).
    bool linkIndexStale = false;

Q_SIGNALS:
    void transactionOpened(const QString &name);
    void transactionCommitted();
    void transactionAborted();
    void undone(const QString &name);
    void redone(const QString &name);
    void objectAdded(Vorn::DocumentObject *obj);
    void bulkObjectsAdded(const QList<Vorn::DocumentObject *> &objects);
    void aboutToRemoveObject(Vorn::DocumentObject *obj);
    void objectRemoved(const Vorn::UniqueId &id);
    void documentModified(bool modified);
    void activeDesignLayerChanged(Vorn::DocumentObject *layer);
    void activeObjectTypeChanged(Vorn::DocumentObject *cls);
    void activeDepartmentChanged(Vorn::DocumentObject *dept);
    void activeContainerChanged(Vorn::DocumentObject *container);

private:
    using TransactionStack = std::vector<std::unique_ptr<DocumentTransaction>>;
    struct Replay;

    void markModified();
    void adopt(std::unique_ptr<DocumentObject> owned, const UniqueId &id);
    void clearActivesFor(DocumentObject *object);
    void detachForRemoval(DocumentObject *object);
    void unindexForReplay(DocumentObject *object);
    DocumentObject *recreate(const UniqueId &id, const QString &typeName, const QVariantMap &state);
    void restoreSnapshots(const DocumentTransaction &from, DocumentTransaction &into,
                          const QSet<UniqueId> &skip, Replay &replay);
    void resolveReplayLinks(const Replay &replay);
    void restoreRecreated(const Replay &replay);
    void announceChangedObjects(const DocumentTransaction &from, const QSet<UniqueId> &skip);
    template <typename T>
    T *addOrganisationObject(const QString &typeName, const QString &name, bool trimAndRefuse,
                             const char *warningContext, void (Document::*activate)(DocumentObject *));

    std::vector<std::unique_ptr<DocumentObject>> m_objects;
    QHash<UniqueId, DocumentObject *> m_index;
    TransactionStack m_undoStack;
    TransactionStack m_redoStack;
    std::unique_ptr<DocumentTransaction> m_openTransaction;
    qint32 m_undoLimit = 50;
    bool m_modified = false;
    std::array<ViewState, 4> m_viewFrames;
    bool m_bulkAdding = false;
    QList<DocumentObject *> m_bulkAdded;
    LinkIndex m_linkIndex;
    DocumentObject *m_activeDesignLayer = nullptr;
    DocumentObject *m_activeObjectType = nullptr;
    DocumentObject *m_activeDepartment = nullptr;
    DocumentObject *m_activeContainer = nullptr;
};

template <typename T>
T *Document::createObject(DocumentObject *layer, DocumentObject *type)
{
    auto owned = std::make_unique<T>();
    T *object = owned.get();
    object->setDocument(this);
    addToActiveContainer(object);
    addObject(std::move(owned));
    DocumentObject *container = m_activeContainer;
    if (container && !container->isModelSpace() && container->containsChild(object)) {
        object->ensureSortKey();
        return object;
    }
    applyActiveLayerAndType(object, layer, type);
    applyActiveDepartment(object);
    return object;
}

} // namespace Vorn
