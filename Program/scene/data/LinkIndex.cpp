#include "scene/data/LinkIndex.h"

namespace Vorn {

namespace {

// Removes value from the set under key, and the key once its set is empty.
void eraseFrom(QHash<UniqueId, QSet<UniqueId>> &map, const UniqueId &key, const UniqueId &value)
{
    auto it = map.find(key);
    if (it == map.end())
        return;
    it->remove(value);
    if (it->isEmpty())
        map.erase(it);
}

QList<UniqueId> copyOf(const QHash<UniqueId, QSet<UniqueId>> &map, const UniqueId &key)
{
    auto it = map.constFind(key);
    if (it == map.cend())
        return {};
    return QList<UniqueId>(it->cbegin(), it->cend());
}

} // namespace

void LinkIndex::addLink(const UniqueId &source, const UniqueId &target)
{
    m_referrers[target].insert(source);
    m_targets[source].insert(target);
}

void LinkIndex::removeLink(const UniqueId &source, const UniqueId &target)
{
    eraseFrom(m_referrers, target, source);
    eraseFrom(m_targets, source, target);
}

void LinkIndex::removeObject(const UniqueId &id)
{
    auto refs = m_referrers.find(id);
    if (refs != m_referrers.end()) {
        const QSet<UniqueId> sources = *refs;
        m_referrers.erase(refs);
        for (const UniqueId &source : sources)
            eraseFrom(m_targets, source, id);
    }
    auto tgts = m_targets.find(id);
    if (tgts != m_targets.end()) {
        const QSet<UniqueId> targets = *tgts;
        m_targets.erase(tgts);
        for (const UniqueId &target : targets)
            eraseFrom(m_referrers, target, id);
    }
}

QList<UniqueId> LinkIndex::referrersOf(const UniqueId &id) const
{
    return copyOf(m_referrers, id);
}

QList<UniqueId> LinkIndex::targetsOf(const UniqueId &id) const
{
    return copyOf(m_targets, id);
}

} // namespace Vorn
