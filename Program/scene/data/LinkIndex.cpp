#include "scene/data/LinkIndex.h"

#include "scene/data/ParallelChunks.h"

namespace Vorn {

namespace {

using LinkIndexMap = QHash<UniqueId, LinkIdSet>;

// Takes value out of the set under key, and the key once its set is empty;
// false when the set did not hold it.
bool linkIndexErase(LinkIndexMap &map, const UniqueId &key, const UniqueId &value)
{
    const auto it = map.find(key);
    if (it == map.end() || !it->remove(value))
        return false;
    if (it->isEmpty())
        map.erase(it);
    return true;
}

QList<UniqueId> linkIndexCopyOf(const LinkIndexMap &map, const UniqueId &key)
{
    const auto it = map.constFind(key);
    if (it == map.cend())
        return {};
    return QList<UniqueId>(it->begin(), it->end());
}

// Enters the pairs of the lists into map, keyed by one side of the pair and
// holding the other. Pairs with the same key come in stretches (the objects of
// a layer, the links of one source): one lookup per stretch, and every set is
// given its room before it is filled.
template <typename Key, typename Value>
void linkIndexEnter(LinkIndexMap &map, const std::vector<const LinkIndex::Pairs *> &lists, Key key, Value value)
{
    QHash<UniqueId, qsizetype> counts;
    for (const LinkIndex::Pairs *pairs : lists) {
        qsizetype *count = nullptr;
        for (size_t i = 0; i < pairs->size(); ++i) {
            if (!count || key((*pairs)[i]) != key((*pairs)[i - 1]))
                count = &counts[key((*pairs)[i])];
            ++*count;
        }
    }
    map.reserve(map.size() + counts.size());
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        map[it.key()].reserveMore(it.value());
    for (const LinkIndex::Pairs *pairs : lists) {
        LinkIdSet *set = nullptr;
        for (size_t i = 0; i < pairs->size(); ++i) {
            if (!set || key((*pairs)[i]) != key((*pairs)[i - 1]))
                set = &map[key((*pairs)[i])];
            set->insert(value((*pairs)[i]));
        }
    }
}

} // namespace

void LinkIndex::addLink(const UniqueId &source, const UniqueId &target)
{
    if (m_referrers[target].insert(source))
        m_targets[source].insert(target);
}

void LinkIndex::addLinks(const Pairs &pairs)
{
    addLinks(std::vector<const Pairs *>{&pairs});
}

void LinkIndex::addLinks(const std::vector<const Pairs *> &lists)
{
    // Both maps hold the same pairs, so a pair is new to the referrer sets exactly
    // when its target is not yet in its source's list: each direction can be
    // filled on its own.
    runParallelChunks(2, 1, [&](qsizetype part, qsizetype) { part == 0 ? addReferrers(lists) : addTargets(lists); });
}

void LinkIndex::addReferrers(const std::vector<const Pairs *> &lists)
{
    linkIndexEnter(
        m_referrers, lists, [](const Pairs::value_type &pair) -> const UniqueId & { return pair.second; },
        [](const Pairs::value_type &pair) -> const UniqueId & { return pair.first; });
}

void LinkIndex::addTargets(const std::vector<const Pairs *> &lists)
{
    linkIndexEnter(
        m_targets, lists, [](const Pairs::value_type &pair) -> const UniqueId & { return pair.first; },
        [](const Pairs::value_type &pair) -> const UniqueId & { return pair.second; });
}

void LinkIndex::removeLink(const UniqueId &source, const UniqueId &target)
{
    if (linkIndexErase(m_referrers, target, source))
        linkIndexErase(m_targets, source, target);
}

void LinkIndex::removeObject(const UniqueId &id)
{
    if (const auto refs = m_referrers.find(id); refs != m_referrers.end()) {
        const LinkIdSet sources = std::move(*refs);
        m_referrers.erase(refs);
        for (const UniqueId &source : sources)
            linkIndexErase(m_targets, source, id);
    }
    if (const auto tgts = m_targets.find(id); tgts != m_targets.end()) {
        const LinkIdSet targets = std::move(*tgts);
        m_targets.erase(tgts);
        for (const UniqueId &target : targets)
            linkIndexErase(m_referrers, target, id);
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
