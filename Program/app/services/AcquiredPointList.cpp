#include "app/services/AcquiredPointList.h"

namespace Vorn {

void AcquiredPointList::acquire(const AcquiredPoint &point)
{
    for (const AcquiredPoint &existing : m_points) {
        const QPointF d = existing.position - point.position;
        if (d.x() * d.x() + d.y() * d.y() < 1e-12)
            return;
    }
    m_points.append(point);
    while (m_points.size() > kMaxPoints)
        m_points.removeFirst();
}

bool AcquiredPointList::removeObject(const UniqueId &id)
{
    if (id.isNull())
        return false;
    const auto removed = m_points.removeIf(
        [&id](const AcquiredPoint &p) { return p.firstObjectId == id || p.secondObjectId == id; });
    return removed > 0;
}

} // namespace Vorn
