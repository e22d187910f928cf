#pragma once

#include "scene/data/LinkIdSet.h"
#include "scene/data/UniqueId.h"

#include <QHash>
#include <QList>

#include <utility>
#include <vector>

namespace Vorn {

// LinkIndex: which objects link to which, by id only, in both directions.
// Holds each (source, target) pair once; callers turn ids back into objects with
// Document::findObject and skip ids that are gone. No order may be relied on.
class LinkIndex
{
public:
    using Pairs = std::vector<std::pair<UniqueId, UniqueId>>;

    void addLink(const UniqueId &source, const UniqueId &target);
    // addLinks: what addLink does for each (source, target) pair in turn, the
    // lists' pairs one list after the other, with the two directions filled side
    // by side on the thread pool.
    void addLinks(const Pairs &pairs);
    void addLinks(const std::vector<const Pairs *> &lists);
    // The two directions of addLinks on their own. Each touches only its own half,
    // so the two may run on two threads at once, and the lists of one may reach
    // it in several calls; both given the same pairs, they do what addLinks does.
    void addReferrers(const std::vector<const Pairs *> &lists);
    void addTargets(const std::vector<const Pairs *> &lists);
    void removeLink(const UniqueId &source, const UniqueId &target);
    // Takes out every link in which the id is the source or the target.
    void removeObject(const UniqueId &id);
    QList<UniqueId> referrersOf(const UniqueId &id) const;
    QList<UniqueId> targetsOf(const UniqueId &id) const;
    bool isEmpty() const { return m_referrers.isEmpty() && m_targets.isEmpty(); }

private:
    // Both maps hold the same pairs: a pair is new to one exactly when it is new
    // to the other.
    QHash<UniqueId, LinkIdSet> m_referrers; // target -> sources
    QHash<UniqueId, LinkIdSet> m_targets;   // source -> targets
};

} // namespace Vorn
