#include "scene/data/EllipseObject.h"

#include "scene/data/PlanBounds.h"

#include <algorithm>
#include <cmath>

namespace Vorn {

namespace {

constexpr double kEllipseTwoPi = 6.283185307179586;
constexpr double kEllipseMinAxis = 1e-6;

} // namespace

EllipseObject::EllipseObject()
{
    labelAttribute().setValue(QStringLiteral("Ellipse"));
    strokeFill().isClosed.setValue(true);
    registerAttribute(&m_semiMajor, QStringLiteral("Semi-Major"));
    registerAttribute(&m_semiMinor, QStringLiteral("Semi-Minor"));
}

EllipseObject::~EllipseObject() = default;

QString EllipseObject::typeName() const
{
    return QStringLiteral("EllipseObject");
}

QRectF EllipseObject::boundingRect() const
{
    return mappedEllipseBounds(*this, m_semiMajor.get(), m_semiMinor.get());
}

QList<QPointF> EllipseObject::keyPoints() const
{
    return {mapToScene(QPointF(0.0, 0.0))};
}

QList<QPointF> EllipseObject::outlinePoints(int segmentsPerTurn) const
{
    const double a = m_semiMajor.get();
    const double b = m_semiMinor.get();
    if (!(a > 0.0) || !(b > 0.0))
        return {};
    const int m = std::max(segmentsPerTurn, 8);
    QList<QPointF> out;
    out.reserve(m);
    for (int i = 0; i < m; ++i) {
        const double t = kEllipseTwoPi * i / m;
        out.append(QPointF(a * std::cos(t), b * std::sin(t)));
    }
    return out;
}

QList<EditHandle> EllipseObject::editHandles() const
{
    const double a = m_semiMajor.get();
    const double b = m_semiMinor.get();
    return {EditHandle{0, QPointF(a, 0.0), false}, EditHandle{1, QPointF(-a, 0.0), false},
            EditHandle{2, QPointF(0.0, b), false}, EditHandle{3, QPointF(0.0, -b), false}};
}

bool EllipseObject::moveHandle(int index, QPointF position)
{
    if (index < 0 || index > 3)
        return false;
    const bool major = index < 2;
    const double value = std::abs(major ? position.x() : position.y());
    if (!(value >= kEllipseMinAxis))
        return false;
    (major ? m_semiMajor : m_semiMinor).set(value);
    return true;
}

} // namespace Vorn
