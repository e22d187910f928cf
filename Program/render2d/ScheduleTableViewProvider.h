#pragma once

#include "render2d/GroupViewProvider.h"
#include "render2d/ScheduleQuery.h"

#include <QHash>
#include <QMetaObject>
#include <QPointer>

namespace Vorn {

class DocumentTransaction;
class ScheduleObject;
class ScheduleTableObject;

// ScheduleTableViewProvider: a schedule table, drawn by its children. A linked
// table keeps its schedule's member set current incrementally (from each
// transaction's creations, deletions and changes, and from changes of the
// members themselves) and re-runs the schedule on the event loop, waiting in
// 50 ms steps while an edit transaction is open; the full member scan runs
// only when the schedule, or one of its source and filter attributes, changes.
class ScheduleTableViewProvider : public GroupViewProvider
{
    Q_OBJECT

public:
    ScheduleTableViewProvider(DocumentObject *object, Scene2DRenderer *renderer, QObject *parent = nullptr);
    ~ScheduleTableViewProvider() override;

    const ScheduleMemberSet &members() const { return m_members; }
    bool refreshPending() const { return m_refreshPending; }

private:
    ScheduleTableObject *table() const;
    void scheduleRefresh();
    void refresh();
    void trackSchedule(ScheduleObject *schedule, Document *document);
    void hookDocument(Document *document);
    void onTableChanged();
    void onTransaction(const DocumentTransaction *transaction);
    bool checkMembership(const UniqueId &id);
    void onMemberChanged(DocumentObject *member);
    void onObjectRemoving(DocumentObject *object);
    void watchMember(const UniqueId &id);
    void unwatchMember(const UniqueId &id);

    ScheduleMemberSet m_members;
    QHash<UniqueId, QMetaObject::Connection> m_memberConnections;
    QMetaObject::Connection m_scheduleConnection;
    bool m_documentHooked = false;
    bool m_refreshPending = false;
    bool m_tracked = false;
    bool m_retrackNeeded = false;
    QPointer<ScheduleObject> m_trackedSchedule;
};

} // namespace Vorn
