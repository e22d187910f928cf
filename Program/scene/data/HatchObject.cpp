#include "scene/data/HatchObject.h"

#include "scene/data/PlanBounds.h"

#include <QRectF>

#include <algorithm>
#include <cmath>

namespace Vorn {

HatchObject::HatchObject()
{
    labelAttribute().set(QStringLiteral("Hatch"));
    registerAttribute(&m_points, QStringLiteral("Points"));
    registerAttribute(&m_loopSizes, QStringLiteral("LoopSizes"));
    strokeFill().isClosed.set(true);
}

HatchObject::~HatchObject() = default;

QString HatchObject::typeName() const
{
    return QStringLiteral("HatchObject");
}

QRectF HatchObject::boundingRect() const
{
    const std::vector<glm::dvec3> &points = m_points.get();
    if (points.empty())
        return QRectF(mapToScene(QPointF(0.0, 0.0)), QSizeF(0.0, 0.0));
    return mappedVertexBounds(*this, points);
}

QList<QList<QPointF>> HatchObject::drawnLoops() const
{
    const std::vector<glm::dvec3> &points = m_points.get();
    const size_t total = points.size();
    QList<QList<QPointF>> loops;
    size_t cursor = 0;
    for (double entry : m_loopSizes.get()) {
        if (!(entry > 0.0))
            continue;
        // Counts beyond the vertex list can never be drawn; capping keeps the
        // cursor arithmetic finite for absurd stored values.
        const double capped = std::min(std::trunc(entry), double(total) + 1.0);
        const size_t count = size_t(capped);
        if (count >= 3 && cursor + count <= total) {
            QList<QPointF> loop;
            loop.reserve(qsizetype(count));
            for (size_t i = cursor; i < cursor + count; ++i)
                loop.append(QPointF(points[i].x, points[i].y));
            loops.append(loop);
        }
        cursor = std::min(cursor + count, total + 1);
    }
    return loops;
}

} // namespace Vorn
