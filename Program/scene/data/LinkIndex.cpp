#include "scene/data/LinkIndex.h"

#include "scene/data/ParallelChunks.h"

#include <algorithm>

namespace Vorn {

namespace {

using LinkIndexMap = LinkIndex::Map;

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

// Enters the pairs of the lists into parts, keyed by one side of the pair and
// holding the other. First the part of every pair's key is found, a list per
// task; then each part is filled by a task of its own from the pairs of its
// part. Pairs with the same key come in stretches (the links of one source):
// one lookup per stretch. fewKeys: the keys are few and their sets large (the
// layers, types and spaces every object names), so each set is given its room
// before it is filled; otherwise the keys are many and their sets short, and only
// the map is given its room, one place per stretch.
template <typename Key, typename Value>
void linkIndexEnter(LinkIndex::Parts &parts, const std::vector<const LinkIndex::Pairs *> &lists, Key key, Value value,
                    bool fewKeys)
{
    std::vector<std::vector<quint8>> partsOfPairs(lists.size());
    runParallelChunks(qsizetype(lists.size()), 1, [&](qsizetype from, qsizetype to) {
        for (qsizetype l = from; l < to; ++l) {
            const LinkIndex::Pairs &pairs = *lists[size_t(l)];
            std::vector<quint8> &partOfPair = partsOfPairs[size_t(l)];
            partOfPair.resize(pairs.size());
            for (size_t i = 0; i < pairs.size(); ++i) {
                partOfPair[i] = i > 0 && key(pairs[i]) == key(pairs[i - 1]) ? partOfPair[i - 1]
                                                                             : quint8(LinkIndex::partOf(key(pairs[i])));
            }
        }
    });
    runParallelChunks(LinkIndex::kParts, 1, [&](qsizetype part, qsizetype) {
        LinkIndexMap &map = parts[size_t(part)];
        // The pairs of this part, stretch by stretch.
        const auto eachStretch = [&](const auto &stretch) {
            for (size_t l = 0; l < lists.size(); ++l) {
                const LinkIndex::Pairs &pairs = *lists[l];
                const std::vector<quint8> &partOfPair = partsOfPairs[l];
                for (size_t i = 0; i < pairs.size();) {
                    size_t end = i + 1;
                    while (end < pairs.size() && key(pairs[end]) == key(pairs[i]))
                        ++end;
                    if (partOfPair[i] == part)
                        stretch(pairs, i, end);
                    i = end;
                }
            }
        };
        if (fewKeys) {
            QHash<UniqueId, qsizetype> counts;
            eachStretch([&](const LinkIndex::Pairs &pairs, size_t from, size_t to) {
                counts[key(pairs[from])] += qsizetype(to - from);
            });
            if (counts.isEmpty())
                return;
            map.reserve(map.size() + counts.size());
            for (auto it = counts.cbegin(); it != counts.cend(); ++it)
                map[it.key()].reserveMore(it.value());
        } else {
            qsizetype stretches = 0;
            eachStretch([&](const LinkIndex::Pairs &, size_t, size_t) { ++stretches; });
            if (stretches == 0)
                return;
            map.reserve(map.size() + stretches);
        }
        eachStretch([&](const LinkIndex::Pairs &pairs, size_t from, size_t to) {
            LinkIdSet &set = map[key(pairs[from])];
            for (size_t i = from; i < to; ++i)
                set.insert(value(pairs[i]));
        });
    });
}

} // namespace

int LinkIndex::partOf(const UniqueId &id)
{
    // The maps take the low bits of their own seeded hash; the part takes high ones.
    return int((qHash(id, 0) >> 23) % kParts);
}

bool LinkIndex::isEmpty() const
{
    const auto empty = [](const Map &map) { return map.isEmpty(); };
    return std::all_of(m_referrers.cbegin(), m_referrers.cend(), empty)
        && std::all_of(m_targets.cbegin(), m_targets.cend(), empty);
}

void LinkIndex::addLink(const UniqueId &source, const UniqueId &target)
{
    if (m_referrers[size_t(partOf(target))][target].insert(source))
        m_targets[size_t(partOf(source))][source].insert(target);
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
        [](const Pairs::value_type &pair) -> const UniqueId & { return pair.first; }, true);
}

void LinkIndex::addTargets(const std::vector<const Pairs *> &lists)
{
    linkIndexEnter(
        m_targets, lists, [](const Pairs::value_type &pair) -> const UniqueId & { return pair.first; },
        [](const Pairs::value_type &pair) -> const UniqueId & { return pair.second; }, false);
}

void LinkIndex::removeLink(const UniqueId &source, const UniqueId &target)
{
    if (linkIndexErase(m_referrers[size_t(partOf(target))], target, source))
        linkIndexErase(m_targets[size_t(partOf(source))], source, target);
}

void LinkIndex::removeObject(const UniqueId &id)
{
    Map &referrers = m_referrers[size_t(partOf(id))];
    if (const auto refs = referrers.find(id); refs != referrers.end()) {
        const LinkIdSet sources = std::move(*refs);
        referrers.erase(refs);
        for (const UniqueId &source : sources)
            linkIndexErase(m_targets[size_t(partOf(source))], source, id);
    }
    Map &targets = m_targets[size_t(partOf(id))];
    if (const auto tgts = targets.find(id); tgts != targets.end()) {
        const LinkIdSet targetIds = std::move(*tgts);
        targets.erase(tgts);
        for (const UniqueId &target : targetIds)
            linkIndexErase(m_referrers[size_t(partOf(target))], target, id);
    }
}

QList<UniqueId> LinkIndex::referrersOf(const UniqueId &id) const
{
    return linkIndexCopyOf(m_referrers[size_t(partOf(id))], id);
}

QList<UniqueId> LinkIndex::targetsOf(const UniqueId &id) const
{
    return linkIndexCopyOf(m_targets[size_t(partOf(id))], id);
}

} // namespace Vorn
