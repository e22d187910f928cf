#include "render2d/ScheduleQuery.h"

#include "scene/data/Document.h"
#include "scene/data/ScheduleObject.h"
#include "scene/data/SceneObject.h"

namespace Vorn {

ScheduleQuery::IncludesHook &ScheduleQuery::includesHook()
{
    static IncludesHook hook;
    return hook;
}

ScheduleQuery::RunHook &ScheduleQuery::runHook()
{
    static RunHook hook;
    return hook;
}

bool ScheduleQuery::includes(const ScheduleObject *schedule, const DocumentObject *object)
{
    if (!schedule || !object)
        return false;
    if (const IncludesHook &hook = includesHook())
        return hook(*schedule, *object);
    const auto *scene = qobject_cast<const SceneObject *>(object);
    if (!scene || scene->parentGroupLink().target() || scene->parentAssetLink().target())
        return false;
    if (qobject_cast<const ScheduleTableObject *>(object))
        return false;
    const QString wanted = schedule->objectTypeAttribute().get().trimmed();
    if (schedule->sourceKindAttribute().get() != 0 || wanted.isEmpty())
        return true;
    return scene->objectTypeName() == wanted;
}

ScheduleResult ScheduleQuery::run(const ScheduleObject *schedule, Document *document,
                                  const QList<DocumentObject *> &members)
{
    if (!schedule || !document)
        return {};
    if (const RunHook &hook = runHook())
        return hook(*schedule, *document, members);
    ScheduleResult result;
    result.headers = {QStringLiteral("Label")};
    for (const DocumentObject *member : members)
        if (member)
            result.rows.append({member->label()});
    return result;
}

void ScheduleMemberSet::clear()
{
    m_order.clear();
    m_index.clear();
}

void ScheduleMemberSet::add(const UniqueId &id)
{
    if (m_index.contains(id))
        return;
    m_index.insert(id, m_order.size());
    m_order.append(id);
}

void ScheduleMemberSet::rebuild(const ScheduleObject *schedule, const Document *document)
{
    clear();
    if (!document)
        return;
    for (const std::unique_ptr<DocumentObject> &object : document->objects())
        if (ScheduleQuery::includes(schedule, object.get()))
            add(object->id());
}

bool ScheduleMemberSet::addIfIncluded(const ScheduleObject *schedule, const DocumentObject *object)
{
    if (!object || !ScheduleQuery::includes(schedule, object))
        return false;
    add(object->id());
    return true;
}

void ScheduleMemberSet::update(const ScheduleObject *schedule, const DocumentObject *object)
{
    if (!object)
        return;
    if (!addIfIncluded(schedule, object))
        remove(object->id());
}

void ScheduleMemberSet::remove(const UniqueId &id)
{
    m_index.remove(id);
    // Compact the order list once removed ids would make up half of it.
    if (m_order.size() > 2 * m_index.size() + 16) {
        m_order = orderedIds();
        for (qsizetype i = 0; i < m_order.size(); ++i)
            m_index[m_order[i]] = i;
    }
}

QList<UniqueId> ScheduleMemberSet::orderedIds() const
{
    QList<UniqueId> ids;
    ids.reserve(m_index.size());
    for (qsizetype i = 0; i < m_order.size(); ++i) {
        const auto found = m_index.constFind(m_order[i]);
        if (found != m_index.constEnd() && found.value() == i)
            ids.append(m_order[i]);
    }
    return ids;
}

} // namespace Vorn
