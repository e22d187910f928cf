#include "render2d/ScheduleTableViewProvider.h"

#include "scene/data/Document.h"
#include "scene/data/DocumentTransaction.h"
#include "scene/data/ScheduleObject.h"
#include "scene/data/ScheduleTableObject.h"
#include "scene/data/SceneObject.h"

#include <QSet>
#include <QTimer>

namespace Vorn {

namespace {

const QSet<QString> &scheduleTableWatchedAttributes()
{
    static const QSet<QString> names{QStringLiteral("ScheduleObjectType"), QStringLiteral("ScheduleIncludeSubtypes"),
                                     QStringLiteral("ScheduleSourceKind"), QStringLiteral("ScheduleSourceValue"),
                                     QStringLiteral("ScheduleSourceIds"), QStringLiteral("ScheduleFilterExpr")};
    return names;
}

bool scheduleTableTrackable(const DocumentObject *object)
{
    const auto *scene = qobject_cast<const SceneObject *>(object);
    return scene && !qobject_cast<const ScheduleTableObject *>(object) && !scene->parentGroupLink().target()
           && scene->parentGroupLink().targetId().isNull() && !scene->parentAssetLink().target()
           && scene->parentAssetLink().targetId().isNull();
}

const DocumentTransaction *scheduleTableNewest(const Document *document, bool redoStack)
{
    const qsizetype count = redoStack ? document->redoTexts().size() : document->undoTexts().size();
    if (count <= 0)
        return nullptr;
    return redoStack ? document->redoTransactionAt(int(count - 1)) : document->undoTransactionAt(int(count - 1));
}

} // namespace

ScheduleTableViewProvider::ScheduleTableViewProvider(DocumentObject *object, Scene2DRenderer *renderer,
                                                     QObject *parent)
    : GroupViewProvider(object, renderer, parent)
{
    if (ScheduleTableObject *t = table()) {
        connect(t, &DocumentObject::objectChanged, this, &ScheduleTableViewProvider::onTableChanged);
        connect(t, &ScheduleTableObject::outOfDateChanged, this, [this] { update2DRepresentation(); });
    }
    scheduleRefresh();
}

ScheduleTableViewProvider::~ScheduleTableViewProvider()
{
    for (const QMetaObject::Connection &c : std::as_const(m_memberConnections))
        QObject::disconnect(c);
    QObject::disconnect(m_scheduleConnection);
}

ScheduleTableObject *ScheduleTableViewProvider::table() const
{
    return qobject_cast<ScheduleTableObject *>(object());
}

void ScheduleTableViewProvider::scheduleRefresh()
{
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    QTimer::singleShot(0, this, &ScheduleTableViewProvider::refresh);
}

void ScheduleTableViewProvider::onTableChanged()
{
    ScheduleTableObject *t = table();
    if (!t || t->isUpdating())
        return;
    t->refreshGeometry();
    if (t->isLinked())
        scheduleRefresh();
}

void ScheduleTableViewProvider::refresh()
{
    m_refreshPending = false;
    ScheduleTableObject *t = table();
    ScheduleObject *schedule = t ? t->schedule() : nullptr;
    Document *document = t ? t->document() : nullptr;
    if (!schedule || !document)
        return;
    if (document->hasOpenTransaction()) {
        m_refreshPending = true;
        QTimer::singleShot(50, this, &ScheduleTableViewProvider::refresh);
        return;
    }
    trackSchedule(schedule, document);
    QList<DocumentObject *> objects;
    for (const UniqueId &id : m_members.orderedIds())
        if (DocumentObject *member = document->findObject(id))
            objects.append(member);
    t->applyTable(ScheduleQuery::run(schedule, document, objects));
}

void ScheduleTableViewProvider::trackSchedule(ScheduleObject *schedule, Document *document)
{
    if (m_tracked && !m_retrackNeeded && schedule == m_trackedSchedule.data())
        return;
    m_retrackNeeded = false;
    for (const QMetaObject::Connection &c : std::as_const(m_memberConnections))
        QObject::disconnect(c);
    m_memberConnections.clear();
    m_members.rebuild(schedule, document);
    for (const UniqueId &id : m_members.orderedIds())
        watchMember(id);
    QObject::disconnect(m_scheduleConnection);
    m_scheduleConnection = connect(schedule, &DocumentObject::objectChanged, this, [this] { scheduleRefresh(); });
    if (!m_documentHooked)
        hookDocument(document);
    m_tracked = true;
    m_trackedSchedule = schedule;
}

void ScheduleTableViewProvider::hookDocument(Document *document)
{
    m_documentHooked = true;
    connect(document, &Document::transactionCommitted, this,
            [this, document] { onTransaction(scheduleTableNewest(document, false)); });
    connect(document, &Document::undone, this, [this, document] { onTransaction(scheduleTableNewest(document, true)); });
    connect(document, &Document::redone, this,
            [this, document] { onTransaction(scheduleTableNewest(document, false)); });
    connect(document, &Document::aboutToRemoveObject, this, &ScheduleTableViewProvider::onObjectRemoving);
}

void ScheduleTableViewProvider::onTransaction(const DocumentTransaction *transaction)
{
    ScheduleTableObject *t = table();
    ScheduleObject *schedule = t ? t->schedule() : nullptr;
    if (!transaction || !schedule || !t->document())
        return;
    for (const auto &snapshot : transaction->snapshots()) {
        if (snapshot.objectId == schedule->id() && scheduleTableWatchedAttributes().contains(snapshot.propertyName)) {
            m_retrackNeeded = true;
            scheduleRefresh();
            return;
        }
    }
    if (m_retrackNeeded) {
        scheduleRefresh();
        return;
    }
    if (!m_tracked)
        return;
    bool changed = false;
    for (const auto &creation : transaction->creations())
        changed = checkMembership(creation.objectId) || changed;
    for (const auto &deletion : transaction->deletions())
        changed = checkMembership(deletion.objectId) || changed;
    for (const auto &snapshot : transaction->snapshots())
        changed = checkMembership(snapshot.objectId) || changed;
    if (changed)
        scheduleRefresh();
}

bool ScheduleTableViewProvider::checkMembership(const UniqueId &id)
{
    ScheduleTableObject *t = table();
    ScheduleObject *schedule = t ? t->schedule() : nullptr;
    if (!schedule || id == schedule->id())
        return false;
    DocumentObject *object = t->document()->findObject(id);
    if (object && scheduleTableTrackable(object) && ScheduleQuery::includes(schedule, object)) {
        if (!m_members.contains(id)) {
            m_members.update(schedule, object);
            watchMember(id);
        }
        return true;
    }
    if (m_members.contains(id)) {
        m_members.remove(id);
        unwatchMember(id);
        return true;
    }
    return false;
}

void ScheduleTableViewProvider::watchMember(const UniqueId &id)
{
    ScheduleTableObject *t = table();
    if (!t || !t->document() || m_memberConnections.contains(id))
        return;
    if (DocumentObject *member = t->document()->findObject(id))
        m_memberConnections.insert(id, connect(member, &DocumentObject::objectChanged, this,
                                               [this, member] { onMemberChanged(member); }));
}

void ScheduleTableViewProvider::unwatchMember(const UniqueId &id)
{
    const auto found = m_memberConnections.find(id);
    if (found == m_memberConnections.end())
        return;
    QObject::disconnect(found.value());
    m_memberConnections.erase(found);
}

void ScheduleTableViewProvider::onMemberChanged(DocumentObject *member)
{
    ScheduleTableObject *t = table();
    ScheduleObject *schedule = t ? t->schedule() : nullptr;
    if (!schedule || !member)
        return;
    m_members.update(schedule, member);
    if (!m_members.contains(member->id()))
        unwatchMember(member->id());
    scheduleRefresh();
}

void ScheduleTableViewProvider::onObjectRemoving(DocumentObject *object)
{
    if (!object || !m_members.contains(object->id()))
        return;
    m_members.remove(object->id());
    unwatchMember(object->id());
    scheduleRefresh();
}

} // namespace Vorn
