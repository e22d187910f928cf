#pragma once

#include "scene/data/UniqueId.h"

#include <QHash>
#include <QVarLengthArray>

#include <memory>

namespace Vorn {

// LinkIdSet: the ids one side of the link index holds for an object, without
// repeats and in no order to rely on. Most objects link to one or two others
// and are linked from as few: a short list, searched by a scan, costs one small
// block. A design layer, an object type or a model space is linked from every
// object it holds (100,000 and more): from 32 ids on, a table of positions
// makes finding, adding and taking out one id constant time, so entering or
// removing many links never scans a long list per link.
class LinkIdSet
{
public:
    LinkIdSet() = default;
    LinkIdSet(const LinkIdSet &other);
    LinkIdSet &operator=(const LinkIdSet &other);
    LinkIdSet(LinkIdSet &&) noexcept = default;
    LinkIdSet &operator=(LinkIdSet &&) noexcept = default;

    // insert: false when the id is held already.
    bool insert(const UniqueId &id);
    // remove: false when the id was not held.
    bool remove(const UniqueId &id);
    bool contains(const UniqueId &id) const;
    bool isEmpty() const { return m_ids.isEmpty(); }
    qsizetype size() const { return m_ids.size(); }
    // Room for this many more ids, without growing id by id.
    void reserveMore(qsizetype count);
    const UniqueId *begin() const { return m_ids.cbegin(); }
    const UniqueId *end() const { return m_ids.cend(); }

private:
    void buildPositions();

    QVarLengthArray<UniqueId, 1> m_ids;
    std::unique_ptr<QHash<UniqueId, qsizetype>> m_positions;
};

} // namespace Vorn
