#include "scene/data/LinkIdSet.h"

#include <algorithm>

namespace Vorn {

namespace {

// Up to this many ids a scan is cheaper than a table.
constexpr qsizetype kLinkIdSetScanned = 32;

} // namespace

LinkIdSet::LinkIdSet(const LinkIdSet &other)
    : m_ids(other.m_ids)
{
    if (other.m_positions)
        m_positions = std::make_unique<QHash<UniqueId, qsizetype>>(*other.m_positions);
}

LinkIdSet &LinkIdSet::operator=(const LinkIdSet &other)
{
    if (this != &other) {
        LinkIdSet copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void LinkIdSet::buildPositions()
{
    m_positions = std::make_unique<QHash<UniqueId, qsizetype>>();
    m_positions->reserve(m_ids.size());
    for (qsizetype i = 0; i < m_ids.size(); ++i)
        m_positions->insert(m_ids[i], i);
}

bool LinkIdSet::contains(const UniqueId &id) const
{
    if (m_positions)
        return m_positions->contains(id);
    return std::find(m_ids.cbegin(), m_ids.cend(), id) != m_ids.cend();
}

bool LinkIdSet::insert(const UniqueId &id)
{
    if (m_positions) {
        const qsizetype before = m_positions->size();
        m_positions->emplace(id, m_ids.size());
        if (m_positions->size() == before)
            return false;
        m_ids.append(id);
        return true;
    }
    if (std::find(m_ids.cbegin(), m_ids.cend(), id) != m_ids.cend())
        return false;
    m_ids.append(id);
    if (m_ids.size() > kLinkIdSetScanned)
        buildPositions();
    return true;
}

bool LinkIdSet::remove(const UniqueId &id)
{
    qsizetype at = 0;
    if (m_positions) {
        const auto found = m_positions->constFind(id);
        if (found == m_positions->cend())
            return false;
        at = found.value();
        m_positions->erase(found);
    } else {
        const auto found = std::find(m_ids.cbegin(), m_ids.cend(), id);
        if (found == m_ids.cend())
            return false;
        at = found - m_ids.cbegin();
    }
    // The last id takes the freed place.
    if (at + 1 != m_ids.size()) {
        m_ids[at] = m_ids.back();
        if (m_positions)
            (*m_positions)[m_ids[at]] = at;
    }
    m_ids.removeLast();
    if (m_ids.isEmpty())
        m_positions.reset();
    return true;
}

void LinkIdSet::reserveMore(qsizetype count)
{
    const qsizetype wanted = m_ids.size() + count;
    m_ids.reserve(wanted);
    if (wanted > kLinkIdSetScanned) {
        if (!m_positions)
            buildPositions();
        m_positions->reserve(wanted);
    }
}

} // namespace Vorn
