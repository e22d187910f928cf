#include "scene/data/CircleObject.h"

#include "scene/data/PlanBounds.h"

#include <algorithm>
#include <cmath>

namespace Vorn {

namespace {

constexpr double kCircleTwoPi = 6.283185307179586;
constexpr double kCircleMinRadius = 1e-6;

} // namespace

CircleObject::CircleObject()
{
    labelAttribute().setValue(QStringLiteral("Circle"));
    strokeFill().isClosed.setValue(true);
    registerAttribute(&m_center, QStringLiteral("Center"));
    registerAttribute(&m_radius, QStringLiteral("Radius"));
}

CircleObject::~CircleObject() = default;

QString CircleObject::typeName() const
{
    return QStringLiteral("CircleObject");
}

QRectF CircleObject::boundingRect() const
{
    // Unturned or evenly scaled this is |Sx|·r by |Sy|·r.
    return mappedEllipseBounds(*this, m_radius.get(), m_radius.get());
}

QList<QPointF> CircleObject::keyPoints() const
{
    return {mapToScene(QPointF(0.0, 0.0))};
}

QList<QPointF> CircleObject::outlinePoints(int segmentsPerTurn) const
{
    const double r = m_radius.get();
    if (!(r > 0.0))
        return {};
    const int m = std::max(segmentsPerTurn, 8);
    QList<QPointF> out;
    out.reserve(m);
    for (int i = 0; i < m; ++i) {
        const double t = kCircleTwoPi * i / m;
        out.append(QPointF(r * std::cos(t), r * std::sin(t)));
    }
    return out;
}

QList<EditHandle> CircleObject::editHandles() const
{
    const double r = m_radius.get();
    return {EditHandle{0, QPointF(r, 0.0), false}, EditHandle{1, QPointF(0.0, -r), false},
            EditHandle{2, QPointF(-r, 0.0), false}, EditHandle{3, QPointF(0.0, r), false}};
}

bool CircleObject::moveHandle(int index, QPointF position)
{
    if (index < 0 || index > 3)
        return false;
    const double radius = std::hypot(position.x(), position.y());
    if (!(radius >= kCircleMinRadius))
        return false;
    m_radius.set(radius);
    return true;
}

} // namespace Vorn
