#include "scene/data/LinkIndex.h"

#include "scene/data/ParallelChunks.h"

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

// Appends the targets of the pairs [from, to) (all of one source) that the list
// does not hold yet, in order. Most sources have a few targets and a scan is the
// cheapest test; a container lists every object it holds (the model space of a
// large drawing: 100,000 and more), where a scan per pair would be quadratic, so
// long lists are tested through a set.
void linkIndexAppendNew(std::vector<UniqueId> &list, const LinkIndex::Pairs::value_type *from,
                        const LinkIndex::Pairs::value_type *to)
{
    constexpr size_t kScanned = 32;
    if (list.size() + size_t(to - from) <= kScanned) {
        for (const auto *pair = from; pair != to; ++pair) {
            if (std::find(list.begin(), list.end(), pair->second) == list.end())
                list.push_back(pair->second);
        }
        return;
    }
    QSet<UniqueId> held;
    held.reserve(qsizetype(list.size()) + qsizetype(to - from));
    for (const UniqueId &target : list)
        held.insert(target);
    list.reserve(list.size() + size_t(to - from));
    for (const auto *pair = from; pair != to; ++pair) {
        const qsizetype before = held.size();
        held.insert(pair->second);
        if (held.size() != before)
            list.push_back(pair->second);
    }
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
    // Room is made first, so no set grows pair by pair. Pairs to one target come
    // in stretches (the objects of a layer, say): one lookup per stretch.
    QHash<UniqueId, qsizetype> counts;
    for (const Pairs *pairs : lists) {
        qsizetype *count = nullptr;
        for (size_t i = 0; i < pairs->size(); ++i) {
            const UniqueId &target = (*pairs)[i].second;
            if (!count || target != (*pairs)[i - 1].second)
                count = &counts[target];
            ++*count;
        }
    }
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        QSet<UniqueId> &sources = m_referrers[it.key()];
        sources.reserve(sources.size() + it.value());
    }
    for (const Pairs *pairs : lists) {
        QSet<UniqueId> *sources = nullptr;
        for (size_t i = 0; i < pairs->size(); ++i) {
            const auto &[source, target] = (*pairs)[i];
            if (!sources || target != (*pairs)[i - 1].second)
                sources = &m_referrers[target];
            sources->insert(source);
        }
    }
}

void LinkIndex::addTargets(const std::vector<const Pairs *> &lists)
{
    // Pairs come grouped by source: one lookup per group, and room for the groups first.
    qsizetype groups = 0;
    for (const Pairs *pairs : lists) {
        for (size_t i = 0; i < pairs->size(); ++i)
            groups += i == 0 || (*pairs)[i].first != (*pairs)[i - 1].first ? 1 : 0;
    }
    m_targets.reserve(m_targets.size() + groups);
    for (const Pairs *pairs : lists) {
        size_t begin = 0;
        while (begin < pairs->size()) {
            const UniqueId &source = (*pairs)[begin].first;
            size_t end = begin + 1;
            while (end < pairs->size() && (*pairs)[end].first == source)
                ++end;
            linkIndexAppendNew(m_targets[source], pairs->data() + begin, pairs->data() + end);
            begin = end;
        }
    }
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
