#include "scene/data/LineObject.h"

#include <algorithm>
#include <cmath>

namespace Vorn {

namespace {

QPointF linePlanPoint(const AttributeVector &attribute)
{
    return QPointF(attribute.get().x, attribute.get().y);
}

// Writes the plan position and keeps the stored z.
void lineSetPlanPoint(AttributeVector &attribute, QPointF point)
{
    attribute.set(point.x(), point.y(), attribute.get().z);
}

} // namespace

LineObject::LineObject()
{
    labelAttribute().setValue(QStringLiteral("Line"));
    registerAttribute(&m_startPoint, QStringLiteral("StartPoint"));
    registerAttribute(&m_endPoint, QStringLiteral("EndPoint"));
}

LineObject::~LineObject() = default;

QString LineObject::typeName() const
{
    return QStringLiteral("LineObject");
}

QRectF LineObject::boundingRect() const
{
    const QPointF a = mapToScene(linePlanPoint(m_startPoint));
    const QPointF b = mapToScene(linePlanPoint(m_endPoint));
    return QRectF(QPointF(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                  QPointF(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

QList<QPointF> LineObject::keyPoints() const
{
    return {mapToScene(linePlanPoint(m_startPoint)), mapToScene(linePlanPoint(m_endPoint))};
}

QList<EditHandle> LineObject::editHandles() const
{
    return {EditHandle{0, linePlanPoint(m_startPoint), false}, EditHandle{1, linePlanPoint(m_endPoint), false}};
}

QList<QLineF> LineObject::edgeSegments() const
{
    return {QLineF(linePlanPoint(m_startPoint), linePlanPoint(m_endPoint))};
}

bool LineObject::moveHandle(int index, QPointF position)
{
    if (index == 0)
        lineSetPlanPoint(m_startPoint, position);
    else if (index == 1)
        lineSetPlanPoint(m_endPoint, position);
    else
        return false;
    return true;
}

bool LineObject::moveEdge(int edge, QPointF start, QPointF end)
{
    if (edge != 0)
        return false;
    lineSetPlanPoint(m_startPoint, start);
    lineSetPlanPoint(m_endPoint, end);
    return true;
}

void LineObject::recenterOrigin()
{
    const QPointF s = linePlanPoint(m_startPoint);
    const QPointF e = linePlanPoint(m_endPoint);
    const QPointF mid = (s + e) / 2.0;
    if (std::abs(mid.x()) <= 1e-12 && std::abs(mid.y()) <= 1e-12)
        return;
    shiftOrigin(mid);
    lineSetPlanPoint(m_startPoint, s - mid);
    lineSetPlanPoint(m_endPoint, e - mid);
}

} // namespace Vorn
