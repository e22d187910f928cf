// The transaction side of Document: open, commit, abort, undo, redo and the
// stack queries. Undo and redo replay a record with the replay flag set and build
// the opposite record from the values they overwrite.
#include "scene/data/Document.h"

#include "scene/data/DocumentObjectFactory.h"
#include "scene/data/LinkAttributes.h"

#include <algorithm>

namespace Vorn {

// Links whose values a replay put back, with the ids of their objects; they are
// resolved once every object the replay re-creates is in the document again, and
// only while their object is still there (a replay may remove it after noting it).
struct Document::Replay
{
    std::vector<std::pair<UniqueId, AttributeLink *>> links;
    std::vector<std::pair<UniqueId, AttributeLinkList *>> lists;
    std::vector<DocumentObject *> recreated;
};

namespace {

bool holdsAttribute(const DocumentObject *object, const Attribute *attribute)
{
    const auto &attrs = object->attributes();
    return std::find(attrs.begin(), attrs.end(), attribute) != attrs.end();
}

// The live attribute a snapshot stands for. A binding is trusted only while its
// object still lists it: an object removed and re-created since has new attribute
// objects, and a stale binding must never be dereferenced.
Attribute *snapshotTarget(const Document &doc, const DocumentTransaction::AttributeSnapshot &s, bool preferBinding)
{
    DocumentObject *object = doc.findObject(s.objectId);
    if (!object)
        return nullptr;
    if (preferBinding && s.attribute && holdsAttribute(object, s.attribute))
        return s.attribute;
    return object->attribute(s.propertyName);
}

// Puts a prior value back without notifying, keeping the link index honest: pairs
// the old value held are released, and link kinds are noted for resolution.
template <typename NoteLink, typename NoteList>
void putBack(Attribute *attr, const QVariant &prior, NoteLink noteLink, NoteList noteList)
{
    if (auto *link = asLink(attr)) {
        const bool hadTarget = link->target() != nullptr;
        const UniqueId oldTarget = link->targetId();
        link->setValue(prior);
        if (hadTarget)
            releaseLinkPair(link, oldTarget);
        noteLink(link);
    } else if (auto *list = asLinkList(attr)) {
        const std::vector<UniqueId> before = list->idList();
        list->setValue(prior);
        for (const UniqueId &id : before) {
            if (!list->containsId(id))
                releaseLinkPair(list, id);
        }
        noteList(list);
    } else {
        attr->setValue(prior);
    }
}

} // namespace

// ---- Open, commit, abort --------------------------------------------------

void Document::openTransaction(const QString &name)
{
    if (m_openTransaction)
        commitTransaction();
    m_openTransaction = std::make_unique<DocumentTransaction>(name);
    m_redoStack.clear();
    Q_EMIT transactionOpened(name);
}

void Document::commitTransaction()
{
    if (!m_openTransaction)
        return;
    if (m_openTransaction->isEmpty()) {
        m_openTransaction.reset();
        return;
    }
    m_undoStack.push_back(std::move(m_openTransaction));
    trimUndoStack();
    Q_EMIT transactionCommitted();
    markModified();
}

void Document::trimUndoStack()
{
    if (m_undoLimit < 0 || qsizetype(m_undoStack.size()) <= m_undoLimit)
        return;
    const auto excess = qsizetype(m_undoStack.size()) - m_undoLimit;
    m_undoStack.erase(m_undoStack.begin(), m_undoStack.begin() + excess);
}

void Document::abortTransaction()
{
    if (!m_openTransaction)
        return;
    replaying = true;
    Replay replay;
    QList<UniqueId> collected;
    QSet<UniqueId> seen;
    const auto &snapshots = m_openTransaction->snapshots();
    for (auto it = snapshots.crbegin(); it != snapshots.crend(); ++it) {
        if (Attribute *attr = snapshotTarget(*this, *it, true)) {
            putBack(attr, it->priorValue, [&](AttributeLink *l) { replay.links.emplace_back(it->objectId, l); },
                    [&](AttributeLinkList *l) { replay.lists.emplace_back(it->objectId, l); });
        }
        if (!it->objectId.isNull() && !seen.contains(it->objectId)) {
            seen.insert(it->objectId);
            collected.append(it->objectId);
        }
    }
    resolveReplayLinks(replay);
    replaying = false;
    m_openTransaction.reset();
    for (const UniqueId &id : std::as_const(collected)) {
        if (DocumentObject *object = findObject(id))
            object->announceChange();
    }
    Q_EMIT transactionAborted();
}

bool Document::reopenLastTransaction()
{
    if (m_openTransaction || m_undoStack.empty())
        return false;
    m_openTransaction = std::move(m_undoStack.back());
    m_undoStack.pop_back();
    return true;
}

bool Document::discardTransactionIfUnchanged()
{
    if (!m_openTransaction)
        return false;
    if (!m_openTransaction->creations().isEmpty() || !m_openTransaction->deletions().isEmpty())
        return false;
    std::vector<Attribute *> targets;
    for (const auto &s : m_openTransaction->snapshots()) {
        if (!s.attribute)
            return false;
        Attribute *attr = snapshotTarget(*this, s, true);
        if (attr != s.attribute)
            return false;
        const QVariant current = attr->value();
        // A NaN is never equal to itself, whatever the variant comparison says.
        if (current != s.priorValue || (current.typeId() == QMetaType::Double && qIsNaN(current.toDouble())))
            return false;
        targets.push_back(attr);
    }
    const auto &snapshots = m_openTransaction->snapshots();
    for (qsizetype i = 0; i < snapshots.size(); ++i)
        targets[size_t(i)]->setModifiedStamp(snapshots[i].priorModified);
    m_openTransaction.reset();
    return true;
}

void Document::dropOpenTransaction()
{
    m_openTransaction.reset();
}

bool Document::recordCreation(const UniqueId &id)
{
    if (!m_openTransaction || replaying)
        return false;
    DocumentObject *object = findObject(id);
    if (!object)
        return false;
    m_openTransaction->recordCreation(id, object->typeName(), QVariantMap());
    markModified();
    return true;
}

// ---- Replay helpers -------------------------------------------------------

void Document::restoreSnapshots(const DocumentTransaction &from, DocumentTransaction &into,
                                const QSet<UniqueId> &skip, Replay &replay)
{
    const auto &snapshots = from.snapshots();
    for (auto it = snapshots.crbegin(); it != snapshots.crend(); ++it) {
        if (skip.contains(it->objectId))
            continue;
        Attribute *attr = snapshotTarget(*this, *it, false);
        if (!attr)
            continue;
        into.recordAttributeChange(attr);
        attr->setModifiedStamp(it->priorModified);
        putBack(attr, it->priorValue, [&](AttributeLink *l) { replay.links.emplace_back(it->objectId, l); },
                [&](AttributeLinkList *l) { replay.lists.emplace_back(it->objectId, l); });
    }
}

DocumentObject *Document::recreate(const UniqueId &id, const QString &typeName, const QVariantMap &state)
{
    // A record without an id (a damaged stored record) names no object.
    if (id.isNull())
        return nullptr;
    std::unique_ptr<DocumentObject> object;
    {
        DocumentObject::KnownIdScope knownId;
        object.reset(DocumentObjectFactory::create(typeName));
    }
    if (!object)
        return nullptr;
    object->setId(id);
    object->setDocument(this);
    object->materializeDynamicAttributes(state);
    object->setValues(state);
    DocumentObject *raw = object.get();
    m_objects.push_back(std::move(object));
    m_index.insert(id, raw);
    return raw;
}

// Takes an object out of the index and the actives and announces it; the caller
// deletes all such objects at once afterwards.
void Document::unindexForReplay(DocumentObject *object)
{
    const UniqueId id = object->id();
    m_linkIndex.removeObject(id);
    m_index.remove(id);
    clearActivesFor(object);
    Q_EMIT aboutToRemoveObject(object);
    Q_EMIT objectRemoved(id);
}

void Document::resolveReplayLinks(const Replay &replay)
{
    QSet<UniqueId> recreatedIds;
    for (DocumentObject *object : replay.recreated) {
        recreatedIds.insert(object->id());
        for (Attribute *attr : object->linkAttributes())
            attr->resolveLinks(this);
    }
    // Links that other objects kept (not cleared) while their target was gone
    // still hold its id; the removal took their pairs out of the index, so
    // resolve and register them again now that the target is back.
    if (!recreatedIds.isEmpty()) {
        for (const auto &object : m_objects) {
            if (recreatedIds.contains(object->id()))
                continue;
            for (Attribute *attr : object->linkAttributes()) {
                if (AttributeLink *link = asLink(attr)) {
                    if (!link->target() && recreatedIds.contains(link->targetId()))
                        link->resolveLinks(this);
                } else if (AttributeLinkList *list = asLinkList(attr)) {
                    for (const UniqueId &id : list->idList()) {
                        if (recreatedIds.contains(id)) {
                            list->resolveLinks(this);
                            break;
                        }
                    }
                }
            }
        }
    }
    auto stillListed = [this](const UniqueId &ownerId, const Attribute *attr) {
        const DocumentObject *object = findObject(ownerId);
        return object && holdsAttribute(object, attr);
    };
    for (const auto &[ownerId, list] : replay.lists) {
        if (stillListed(ownerId, list))
            list->resolveLinks(this);
    }
    for (const auto &[ownerId, link] : replay.links) {
        if (stillListed(ownerId, link))
            link->resolveLinks(this);
    }
}

// Objects that a replay brought back hold their recorded values but none of the
// watches their creators set up (a composite following its equipment, a hoist
// following its host). They get them once all of them and their links are back;
// still replaying, so nothing of it is recorded.
void Document::restoreRecreated(const Replay &replay)
{
    for (DocumentObject *object : replay.recreated) {
        if (findObject(object->id()) == object)
            object->restoreDerivedState();
    }
}

void Document::announceChangedObjects(const DocumentTransaction &from, const QSet<UniqueId> &skip)
{
    QSet<UniqueId> taken;
    for (const auto &s : from.snapshots()) {
        if (s.objectId.isNull() || skip.contains(s.objectId) || taken.contains(s.objectId))
            continue;
        taken.insert(s.objectId);
        if (DocumentObject *object = findObject(s.objectId)) {
            object->recompute();
            object->announceChange();
        }
    }
}

// ---- Undo and redo --------------------------------------------------------

void Document::undo()
{
    if (m_undoStack.empty())
        return;
    if (m_openTransaction)
        commitTransaction();
    std::unique_ptr<DocumentTransaction> t = std::move(m_undoStack.back());
    m_undoStack.pop_back();
    auto r = std::make_unique<DocumentTransaction>(t->name());

    QSet<UniqueId> created;
    for (const auto &c : t->creations()) {
        if (findObject(c.objectId))
            created.insert(c.objectId);
    }

    replaying = true;
    Replay replay;
    restoreSnapshots(*t, *r, created, replay);

    QSet<UniqueId> removed;
    for (const auto &c : t->creations()) {
        DocumentObject *object = findObject(c.objectId);
        if (!object)
            continue;
        r->recordCreation(c.objectId, c.typeName, object->values());
        removed.insert(c.objectId);
        unindexForReplay(object);
    }
    deleteObjectsWithIds(removed);

    for (const auto &d : t->deletions()) {
        if (findObject(d.objectId))
            continue;
        DocumentObject *object = recreate(d.objectId, d.typeName, d.fullState);
        if (!object)
            continue;
        r->recordDeletion(d.objectId, d.typeName, object->values(), d.layerId);
        replay.recreated.push_back(object);
    }
    // Snapshots of objects that the undone step changed and then removed found no object
    // above. They hold the values from before the step, while a deletion record holds the
    // state at removal (after the step's own changes, such as links to other removed
    // objects already dropped), so they are applied to the re-created objects now.
    if (!replay.recreated.empty()) {
        QSet<UniqueId> others;
        for (const auto &s : t->snapshots())
            others.insert(s.objectId);
        for (const DocumentObject *object : replay.recreated)
            others.remove(object->id());
        restoreSnapshots(*t, *r, others, replay);
    }
    resolveReplayLinks(replay);
    restoreRecreated(replay);
    for (auto it = replay.recreated.rbegin(); it != replay.recreated.rend(); ++it)
        Q_EMIT objectAdded(*it);
    replaying = false;

    announceChangedObjects(*t, created);
    m_redoStack.push_back(std::move(r));
    const QString name = t->name();
    Q_EMIT undone(name);
}

void Document::redo()
{
    if (m_redoStack.empty())
        return;
    std::unique_ptr<DocumentTransaction> r = std::move(m_redoStack.back());
    m_redoStack.pop_back();
    auto u = std::make_unique<DocumentTransaction>(r->name());

    replaying = true;
    Replay replay;
    restoreSnapshots(*r, *u, {}, replay);

    for (const auto &c : r->creations()) {
        if (findObject(c.objectId))
            continue;
        DocumentObject *object = recreate(c.objectId, c.typeName, c.fullState);
        if (!object)
            continue;
        u->recordCreation(c.objectId, c.typeName, object->values());
        replay.recreated.push_back(object);
    }

    QSet<UniqueId> removed;
    for (const auto &d : r->deletions()) {
        DocumentObject *object = findObject(d.objectId);
        if (!object)
            continue;
        u->recordDeletion(d.objectId, d.typeName, object->values(), d.layerId);
        removed.insert(d.objectId);
        unindexForReplay(object);
    }
    // A damaged record may re-create and remove the same object; it is gone now.
    std::erase_if(replay.recreated, [&removed](const DocumentObject *o) { return removed.contains(o->id()); });
    deleteObjectsWithIds(removed);

    resolveReplayLinks(replay);
    restoreRecreated(replay);
    for (DocumentObject *object : replay.recreated)
        Q_EMIT objectAdded(object);
    replaying = false;

    announceChangedObjects(*r, {});
    m_undoStack.push_back(std::move(u));
    const QString name = r->name();
    Q_EMIT redone(name);
}

// ---- Stacks ---------------------------------------------------------------

namespace {
QStringList namesOf(const std::vector<std::unique_ptr<DocumentTransaction>> &stack)
{
    QStringList names;
    names.reserve(qsizetype(stack.size()));
    for (const auto &t : stack)
        names.append(t->name());
    return names;
}

const DocumentTransaction *at(const std::vector<std::unique_ptr<DocumentTransaction>> &stack, int index)
{
    if (index < 0 || size_t(index) >= stack.size())
        return nullptr;
    return stack[size_t(index)].get();
}
} // namespace

QStringList Document::undoTexts() const { return namesOf(m_undoStack); }
QStringList Document::redoTexts() const { return namesOf(m_redoStack); }
QString Document::undoText() const { return m_undoStack.empty() ? QString() : m_undoStack.back()->name(); }
QString Document::redoText() const { return m_redoStack.empty() ? QString() : m_redoStack.back()->name(); }
const DocumentTransaction *Document::undoTransactionAt(int index) const { return at(m_undoStack, index); }
const DocumentTransaction *Document::redoTransactionAt(int index) const { return at(m_redoStack, index); }

void Document::clearRedoStack()
{
    m_redoStack.clear();
}

void Document::pushUndoTransaction(std::unique_ptr<DocumentTransaction> transaction)
{
    if (!transaction)
        return;
    m_undoStack.push_back(std::move(transaction));
    trimUndoStack();
}

void Document::pushRedoTransaction(std::unique_ptr<DocumentTransaction> transaction)
{
    if (transaction)
        m_redoStack.push_back(std::move(transaction));
}

} // namespace Vorn
