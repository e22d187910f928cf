#pragma once

#include "scene/data/Attribute.h"
#include "scene/data/AttributeContainer.h"
#include "scene/data/AttributeDefinition.h"
#include "scene/data/ObjectHeap.h"
#include "scene/data/UniqueId.h"

#include <QList>
#include <QObject>

#include <atomic>
#include <vector>

namespace Vorn {

struct EditableAttribute;
class LinkGuard;

// DocumentObject: the abstract base of everything a document holds. Gives each
// object its id, its attribute container with "Label", "SortKey" and "ModifiedAt",
// storage for dynamic attributes made from an instance schema, and the virtual
// operations through which the document, the factory and the tools treat objects
// alike. Destruction emits nothing and touches neither the document nor other objects.
class DocumentObject : public QObject, public AttributeContainer
{
    Q_OBJECT

public:
    explicit DocumentObject(QObject *parent = nullptr);
    ~DocumentObject() override;

    // Objects a load makes come from the load's own heap (ObjectHeap); all
    // others from the normal one. Deleting finds which.
    static void *operator new(std::size_t size) { return ObjectHeap::allocate(size); }
    static void operator delete(void *pointer, std::size_t size) noexcept { ObjectHeap::release(pointer, size); }
    // Construction in place (Qt's meta types do it) stays as it always was.
    static void *operator new(std::size_t, void *where) noexcept { return where; }
    static void operator delete(void *, void *) noexcept {}

    UniqueId id() const { return m_id; }
    // Plain assignment: only for objects that are in no document yet.
    void setId(const UniqueId &id) { m_id = id; }

    // KnownIdScope: the next document object constructed on this thread while the
    // scope lives starts with the null id instead of a fresh random one, because
    // its maker gives it its stored id right away (setId); making a random id costs
    // a system call, which a load of many objects would pay per object. Objects
    // that object's constructor makes in turn get random ids as always.
    class KnownIdScope
    {
    public:
        KnownIdScope();
        ~KnownIdScope();
        KnownIdScope(const KnownIdScope &) = delete;
        KnownIdScope &operator=(const KnownIdScope &) = delete;

    private:
        bool m_previous;
    };
    Document *document() const { return AttributeContainer::document(); }
    // touchModifiedAt: the object's modified-at time becomes now, or at (in
    // milliseconds since the epoch).
    void touchModifiedAt();
    void touchModifiedAt(double at) { m_modifiedAt.assign(at); }

    AttributeString &labelAttribute() { return m_label; }
    AttributeString &sortKeyAttribute() { return m_sortKey; }
    AttributeFloat &modifiedAtAttribute() { return m_modifiedAt; }
    QString label() const { return m_label.get(); }
    QString sortKey() const { return m_sortKey.get(); }

    // Instance schema.
    void applySchema(const std::vector<AttributeDefinition> &definitions);
    Attribute *addDynamicAttribute(const AttributeDefinition &definition);
    const std::vector<AttributeDefinition> &instanceDefinitions() const { return m_instanceDefinitions; }
    const std::vector<Attribute *> &dynamicAttributes() const { return m_dynamicAttributes; }

    virtual QString typeName() const = 0;
    virtual void recompute();
    virtual QVariantMap properties() const;
    virtual QList<EditableAttribute> editableAttributes() const;
    virtual std::vector<AttributeDefinition> attributeDefinitions() const;
    virtual void materializeDynamicAttributes(const QVariantMap &stored);
    virtual void dropLinksTo(DocumentObject *removed);
    virtual bool acceptsChild(DocumentObject *object) const;
    virtual bool containsChild(DocumentObject *object) const;
    virtual void addChild(DocumentObject *object);
    virtual void removeChild(DocumentObject *object);
    virtual bool isModelSpace() const;
    virtual void ensureSortKey();
    // Regenerates what the object derives from other objects and no project file
    // or undo record holds (generated meshes, its watch on the equipment or host
    // it follows). The loader calls it on every object after a load, undo and redo
    // on the objects they bring back, all while nothing is recorded. Empty here.
    virtual void restoreDerivedState();
    // Which of the passes a load makes over its objects once they are all in have
    // anything to do for this object as it stands: ensureSortKey (SortKeyMissing
    // when a new key must be handed out), restoreDerivedState, and the repair of
    // groups that hold themselves (GroupFollowUp: the object is a group);
    // WatchFollowUp when the object watches another one (the attach parent it
    // follows), so that its changes and the other's must keep their order. A load
    // asks on the thread that made the object, while it is fresh in that thread's
    // cache, so that the passes, which run in order on one thread, visit only the
    // objects named. A class that overrides ensureSortKey, restoreDerivedState or
    // followOwnChange says so here.
    enum LoadFollowUp : quint8 {
        NoLoadFollowUp = 0,
        SortKeyFollowUp = 1,
        SortKeyMissing = 2,
        DerivedStateFollowUp = 4,
        GroupFollowUp = 8,
        WatchFollowUp = 16,
    };
    virtual quint8 loadFollowUps() const;

    // announceChange: how a change of this object is made known: the object's own
    // follow-up (followOwnChange) first, then objectChanged. Every emission of
    // objectChanged goes through here.
    void announceChange();

Q_SIGNALS:
    void objectChanged();

protected:
    // followOwnChange: what the object itself does on each of its changes, before
    // any receiver of objectChanged hears of it; called as a connection of the
    // object to itself would be (not while signals are blocked, queued to the
    // object's thread from another one). A call instead of such a connection:
    // most objects of a large drawing have no other receiver, and then the
    // signal costs next to nothing, and making an object connects nothing.
    // Empty here.
    virtual void followOwnChange();

private:
    friend class LinkGuard;

    void registerSchemaText();
    void addDynamicLeaves(const std::vector<AttributeDefinition> &definitions, bool applyDefaults);

    AttributeString m_label;
    AttributeString m_sortKey;
    AttributeFloat m_modifiedAt;
    std::vector<Attribute *> m_dynamicAttributes; // owned
    std::vector<AttributeDefinition> m_instanceDefinitions;
    AttributeString m_schemaText; // registered as "InstanceSchema" on first use
    UniqueId m_id;
    // What links to this object share (made by the first one); cleared as the
    // object is destroyed.
    std::atomic<LinkGuard *> m_linkGuard{nullptr};
};

} // namespace Vorn
