#pragma once

#include "scene/data/LinkIdSet.h"
#include "scene/data/UniqueId.h"

#include <QHash>
#include <QList>

#include <array>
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
    // Each fills its half's parts side by side on the thread pool.
    void addReferrers(const std::vector<const Pairs *> &lists);
    void addTargets(const std::vector<const Pairs *> &lists);
    void removeLink(const UniqueId &source, const UniqueId &target);
    // Takes out every link in which the id is the source or the target.
    void removeObject(const UniqueId &id);
    QList<UniqueId> referrersOf(const UniqueId &id) const;
    QList<UniqueId> targetsOf(const UniqueId &id) const;
    bool isEmpty() const;

    // Each direction is kept in parts, an id always in the same part, so that a
    // load of many links fills the parts of one direction on several threads.
    static constexpr int kParts = 16;
    using Map = QHash<UniqueId, LinkIdSet>;
    using Parts = std::array<Map, kParts>;
    static int partOf(const UniqueId &id);

private:
    // Both directions hold the same pairs: a pair is new to one exactly when it is
    // new to the other.
    Parts m_referrers; // target -> sources
    Parts m_targets;   // source -> targets
};

} // namespace Vorn
