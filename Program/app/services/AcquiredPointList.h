#pragma once

#include "scene/data/UniqueId.h"

#include <QList>
#include <QPointF>

namespace Vorn {

// AcquiredPoint: an inference point the user dwelt on; its horizontal,
// vertical and diagonal lines become snap targets.
struct AcquiredPoint
{
    QPointF position;
    double strength = 0.0;
    UniqueId firstObjectId;
    UniqueId secondObjectId;

    friend bool operator==(const AcquiredPoint &, const AcquiredPoint &) = default;
};

// AcquiredPointList: the acquired points of one view, oldest first, never
// more than two.
class AcquiredPointList
{
public:
    static constexpr int kMaxPoints = 2;

    // acquire: adds the point unless one lies within squared distance 1e-12;
    // then drops the oldest until at most two remain.
    void acquire(const AcquiredPoint &point);
    // removeObject: drops every point made from the object; true when any went.
    bool removeObject(const UniqueId &id);
    void clear() { m_points.clear(); }

    [[nodiscard]] const QList<AcquiredPoint> &points() const { return m_points; }
    [[nodiscard]] int size() const { return int(m_points.size()); }
    [[nodiscard]] bool isEmpty() const { return m_points.isEmpty(); }

    friend bool operator==(const AcquiredPointList &a, const AcquiredPointList &b) { return a.m_points == b.m_points; }

private:
    QList<AcquiredPoint> m_points;
};

} // namespace Vorn
