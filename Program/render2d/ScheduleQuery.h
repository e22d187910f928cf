#pragma once

#include "scene/data/ScheduleTableObject.h"
#include "scene/data/UniqueId.h"

#include <QHash>
#include <QList>

#include <functional>

namespace Vorn {

class Document;
class DocumentObject;
class ScheduleObject;

// ScheduleQuery: the two questions schedule tables ask of the schedule engine:
// whether an object is one of a schedule's rows, and the result of running a
// schedule over its member objects. The schedule area installs its engine
// through the hooks; until then a plain engine answers: an object belongs when
// it is a top-level scene object and, for source kind 0, its object type's
// name equals "ScheduleObjectType" (an empty name takes every object); the
// result has one column, "Label", and one row per member.
class ScheduleQuery
{
public:
    using IncludesHook = std::function<bool(const ScheduleObject &, const DocumentObject &)>;
    using RunHook = std::function<ScheduleResult(const ScheduleObject &, Document &, const QList<DocumentObject *> &)>;
    static IncludesHook &includesHook();
    static RunHook &runHook();

    static bool includes(const ScheduleObject *schedule, const DocumentObject *object);
    static ScheduleResult run(const ScheduleObject *schedule, Document *document,
                              const QList<DocumentObject *> &members);
};

// ScheduleMemberSet: the ids of a schedule's member objects, as a set and in
// the order they were added.
class ScheduleMemberSet
{
public:
    void clear();
    // rebuild: every object of the document, in document order, that the schedule includes.
    void rebuild(const ScheduleObject *schedule, const Document *document);
    // addIfIncluded / update: add when included (update also removes when not).
    bool addIfIncluded(const ScheduleObject *schedule, const DocumentObject *object);
    void update(const ScheduleObject *schedule, const DocumentObject *object);
    void remove(const UniqueId &id);
    bool contains(const UniqueId &id) const { return m_index.contains(id); }
    QList<UniqueId> orderedIds() const;
    qsizetype size() const { return m_index.size(); }

private:
    QList<UniqueId> m_order; // may hold removed ids; filtered by m_index
    QHash<UniqueId, qsizetype> m_index;
    void add(const UniqueId &id);
};

} // namespace Vorn
