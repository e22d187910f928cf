#include "scene/data/RectangleObject.h"

#include "scene/data/PlanBounds.h"

#include <algorithm>

namespace Vorn {

RectangleObject::RectangleObject()
{
    labelAttribute().setValue(QStringLiteral("Rectangle"));
    strokeFill().isClosed.setValue(true);
    registerAttribute(&m_corner1, QStringLiteral("Corner1"));
    registerAttribute(&m_corner2, QStringLiteral("Corner2"));
}

RectangleObject::~RectangleObject() = default;

QString RectangleObject::typeName() const
{
    return QStringLiteral("RectangleObject");
}

QList<QPointF> RectangleObject::corners() const
{
    const glm::dvec3 &c1 = m_corner1.get();
    const glm::dvec3 &c2 = m_corner2.get();
    return {QPointF(c1.x, c1.y), QPointF(c2.x, c1.y), QPointF(c2.x, c2.y), QPointF(c1.x, c2.y)};
}

QRectF RectangleObject::boundingRect() const
{
    return planBoundsOf(keyPoints());
}

QList<QPointF> RectangleObject::keyPoints() const
{
    QList<QPointF> out;
    for (const QPointF &p : corners())
        out.append(mapToScene(p));
    return out;
}

QList<QPointF> RectangleObject::outlinePoints(int) const
{
    return corners();
}

QList<EditHandle> RectangleObject::editHandles() const
{
    const QList<QPointF> p = corners();
    return {EditHandle{0, p[0], false}, EditHandle{1, p[1], false}, EditHandle{2, p[2], false},
            EditHandle{3, p[3], false}};
}

QList<QLineF> RectangleObject::edgeSegments() const
{
    const QList<QPointF> p = corners();
    return {QLineF(p[0], p[1]), QLineF(p[1], p[2]), QLineF(p[2], p[3]), QLineF(p[3], p[0])};
}

void RectangleObject::writeCorners(double x1, double y1, double x2, double y2)
{
    m_corner1.set(x1, y1, m_corner1.get().z);
    m_corner2.set(x2, y2, m_corner2.get().z);
}

bool RectangleObject::moveHandle(int index, QPointF p)
{
    double x1 = m_corner1.get().x, y1 = m_corner1.get().y;
    double x2 = m_corner2.get().x, y2 = m_corner2.get().y;
    switch (index) {
    case 0: x1 = p.x(); y1 = p.y(); break;
    case 1: x2 = p.x(); y1 = p.y(); break;
    case 2: x2 = p.x(); y2 = p.y(); break;
    case 3: x1 = p.x(); y2 = p.y(); break;
    default: return false;
    }
    writeCorners(x1, y1, x2, y2);
    return true;
}

bool RectangleObject::moveEdge(int edge, QPointF start, QPointF)
{
    double x1 = m_corner1.get().x, y1 = m_corner1.get().y;
    double x2 = m_corner2.get().x, y2 = m_corner2.get().y;
    switch (edge) {
    case 0: y1 = start.y(); break;
    case 1: x2 = start.x(); break;
    case 2: y2 = start.y(); break;
    case 3: x1 = start.x(); break;
    default: return false;
    }
    writeCorners(x1, y1, x2, y2);
    return true;
}

void RectangleObject::recenterOrigin()
{
    const glm::dvec3 &c1 = m_corner1.get();
    const glm::dvec3 &c2 = m_corner2.get();
    const QPointF lo(std::min(c1.x, c2.x), std::min(c1.y, c2.y));
    const QPointF hi(std::max(c1.x, c2.x), std::max(c1.y, c2.y));
    const QPointF centre = (lo + hi) / 2.0;
    shiftOrigin(centre);
    // Rewritten even when already centred, so the corners always end up ordered.
    writeCorners(lo.x() - centre.x(), lo.y() - centre.y(), hi.x() - centre.x(), hi.y() - centre.y());
}

} // namespace Vorn
