#include "scene/data/StackingOrder.h"

#include "scene/data/SceneObject.h"
#include "scene/data/SortKey.h"

#include <algorithm>
#include <set>

namespace Vorn {

namespace {

using StackSelection = std::set<const SceneObject *>;

StackSelection stackSelectionSet(const std::vector<SceneObject *> &selected)
{
    return StackSelection(selected.begin(), selected.end());
}

// The selected members in member order, sorted lowest first.
std::vector<SceneObject *> stackMovingMembers(const std::vector<SceneObject *> &members, const StackSelection &chosen)
{
    std::vector<SceneObject *> moving;
    for (SceneObject *member : members) {
        if (chosen.count(member))
            moving.push_back(member);
    }
    std::sort(moving.begin(), moving.end(), sortKeyLess);
    return moving;
}

std::vector<SceneObject *> stackSortedMembers(const std::vector<SceneObject *> &members)
{
    std::vector<SceneObject *> sorted = members;
    std::sort(sorted.begin(), sorted.end(), sortKeyLess);
    return sorted;
}

void writeStackKey(SceneObject *object, const QString &key)
{
    object->sortKeyAttribute().set(key);
}

} // namespace

bool sortKeyLess(const SceneObject *a, const SceneObject *b)
{
    const QString keyA = a->sortKey();
    const QString keyB = b->sortKey();
    if (keyA == keyB)
        return a->id() < b->id();
    return keyA < keyB;
}

void bringToFront(const std::vector<SceneObject *> &members, const std::vector<SceneObject *> &selected)
{
    if (selected.empty())
        return;
    const StackSelection chosen = stackSelectionSet(selected);
    QString top;
    for (const SceneObject *member : members) {
        if (!chosen.count(member) && member->sortKey() > top)
            top = member->sortKey();
    }
    QString key = top;
    for (SceneObject *object : stackMovingMembers(members, chosen)) {
        key = sortKeyAfter(key);
        writeStackKey(object, key);
    }
}

void sendToBack(const std::vector<SceneObject *> &members, const std::vector<SceneObject *> &selected)
{
    if (selected.empty())
        return;
    const StackSelection chosen = stackSelectionSet(selected);
    QString bottom;
    bool anyUnselected = false;
    for (const SceneObject *member : members) {
        if (chosen.count(member))
            continue;
        if (!anyUnselected || member->sortKey() < bottom)
            bottom = member->sortKey();
        anyUnselected = true;
    }
    QString key;
    for (SceneObject *object : stackMovingMembers(members, chosen)) {
        // An empty `bottom` (an unkeyed member is lowest) cannot be undercut;
        // sortKeyBetween then counts up like sortKeyAfter.
        key = anyUnselected ? sortKeyBetween(key, bottom) : sortKeyAfter(key);
        writeStackKey(object, key);
    }
}

void bringForward(const std::vector<SceneObject *> &members, const std::vector<SceneObject *> &selected)
{
    if (selected.empty())
        return;
    const StackSelection chosen = stackSelectionSet(selected);
    const std::vector<SceneObject *> v = stackSortedMembers(members);
    const qsizetype n = qsizetype(v.size());
    for (qsizetype i = n - 1; i >= 0; --i) {
        if (!chosen.count(v[size_t(i)]))
            continue;
        qsizetype j = i + 1;
        while (j < n && chosen.count(v[size_t(j)]))
            ++j;
        if (j >= n)
            continue; // nothing unselected above: stays
        // Keys are read now, not from the sort: a selected object above that
        // already moved counts with its new key.
        const QString lower = v[size_t(j)]->sortKey();
        const QString upper = j + 1 < n ? v[size_t(j + 1)]->sortKey() : QString();
        writeStackKey(v[size_t(i)], sortKeyBetween(lower, upper));
    }
}

void sendBackward(const std::vector<SceneObject *> &members, const std::vector<SceneObject *> &selected)
{
    if (selected.empty())
        return;
    const StackSelection chosen = stackSelectionSet(selected);
    const std::vector<SceneObject *> v = stackSortedMembers(members);
    const qsizetype n = qsizetype(v.size());
    for (qsizetype i = 1; i < n; ++i) {
        if (!chosen.count(v[size_t(i)]))
            continue;
        qsizetype j = i - 1;
        while (j >= 0 && chosen.count(v[size_t(j)]))
            --j;
        if (j < 0)
            continue; // nothing unselected below: stays
        const QString upper = v[size_t(j)]->sortKey();
        const QString lower = j > 0 ? v[size_t(j - 1)]->sortKey() : QString();
        writeStackKey(v[size_t(i)], sortKeyBetween(lower, upper));
    }
}

} // namespace Vorn
