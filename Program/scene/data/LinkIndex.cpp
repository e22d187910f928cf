#include "scene/data/LinkIndex.h"

#include <algorithm>

namespace Vorn {

namespace {

// Removes value from the set under key, and the key once its set is empty; false
// when the set did not hold it.
bool linkIndexEraseFromSet(QHash<UniqueId, QSet<UniqueId>> &map, const UniqueId &key, const UniqueId &value)
{
    auto it = map.find(key);
    if (it == map.end() || !it->remove(value))
        return false;
    if (it->isEmpty())
        map.erase(it);
    return true;
}

// The same for a list without repeats.
void linkIndexEraseFromList(QHash<UniqueId, std::vector<UniqueId>> &map, const UniqueId &key, const UniqueId &value)
{
    auto it = map.find(key);
    if (it == map.end())
        return;
    auto found = std::find(it->begin(), it->end(), value);
    if (found == it->end())
        return;
    it->erase(found);
    if (it->empty())
        map.erase(it);
}

template <typename Map>
QList<UniqueId> linkIndexCopyOf(const Map &map, const UniqueId &key)
{
    auto it = map.constFind(key);
    if (it == map.cend())
        return {};
    return QList<UniqueId>(it->cbegin(), it->cend());
}

} // namespace

void LinkIndex::addLink(const UniqueId &source, const UniqueId &target)
{
    QSet<UniqueId> &sources = m_referrers[target];
    const qsizetype before = sources.size();
    sources.insert(source);
    if (sources.size() != before)
        m_targets[source].push_back(target);
}

void LinkIndex::removeLink(const UniqueId &source, const UniqueId &target)
{
    if (linkIndexEraseFromSet(m_referrers, target, source))
        linkIndexEraseFromList(m_targets, source, target);
}

void LinkIndex::removeObject(const UniqueId &id)
{
    auto refs = m_referrers.find(id);
    if (refs != m_referrers.end()) {
        const QSet<UniqueId> sources = *refs;
        m_referrers.erase(refs);
        for (const UniqueId &source : sources)
            linkIndexEraseFromList(m_targets, source, id);
    }
    auto tgts = m_targets.find(id);
    if (tgts != m_targets.end()) {
        const std::vector<UniqueId> targets = *tgts;
        m_targets.erase(tgts);
        for (const UniqueId &target : targets)
            linkIndexEraseFromSet(m_referrers, target, id);
    }
}

QList<UniqueId> LinkIndex::referrersOf(const UniqueId &id) const
{
    return linkIndexCopyOf(m_referrers, id);
}

QList<UniqueId> LinkIndex::targetsOf(const UniqueId &id) const
{
    return linkIndexCopyOf(m_targets, id);
}

} // namespace Vorn
