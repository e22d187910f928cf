#include "scene/data/ArcObject.h"

#include "scene/data/EditableAttribute.h"
#include "scene/data/PlanBounds.h"

#include <algorithm>
#include <cmath>

namespace Vorn {

namespace {

constexpr double kArcTwoPi = 6.283185307179586;
// Stored angles and radii come from files and scripts; a sweep of absurd size
// must not ask for an unbounded number of outline points.
constexpr double kArcMaxSegments = 1.0e6;

double arcDot(QPointF a, QPointF b)
{
    return a.x() * b.x() + a.y() * b.y();
}

double arcNormSquared(QPointF p)
{
    return arcDot(p, p);
}

// The angle of p about c in the arc's convention, in [0, 2π).
double arcAngleAbout(QPointF p, QPointF c)
{
    double a = std::atan2(-(p.y() - c.y()), p.x() - c.x());
    if (a < 0.0)
        a += kArcTwoPi;
    return a;
}

// fmod into [0, 2π).
double arcWrap(double a)
{
    double w = std::fmod(a, kArcTwoPi);
    if (w < 0.0)
        w += kArcTwoPi;
    return w;
}

} // namespace

ArcObject::ArcObject()
{
    labelAttribute().setValue(QStringLiteral("Arc"));
    strokeFill().isClosed.setValue(true);
    // Non-zero defaults before registration, so nothing can record them.
    m_midParam.set(0.5);
    m_fillMode.set(1);
    registerAttribute(&m_center, QStringLiteral("Center"));
    registerAttribute(&m_radius, QStringLiteral("Radius"));
    registerAttribute(&m_startAngle, QStringLiteral("StartAngle"));
    registerAttribute(&m_endAngle, QStringLiteral("EndAngle"));
    registerAttribute(&m_midParam, QStringLiteral("MidParam"));
    registerAttribute(&m_fillMode, QStringLiteral("FillMode"));
}

ArcObject::~ArcObject() = default;

QString ArcObject::typeName() const
{
    return QStringLiteral("ArcObject");
}

QPointF ArcObject::pointAtAngle(double angle) const
{
    const double r = m_radius.get();
    return QPointF(r * std::cos(angle), -r * std::sin(angle));
}

QList<EditableAttribute> ArcObject::editableAttributes() const
{
    EditableAttribute row;
    row.label = QStringLiteral("Closed");
    // The row edits through the pointer; the object stays const to its readers.
    row.attribute = const_cast<AttributeBool *>(&strokeFill().isClosed);
    row.kind = EditableAttribute::Default;
    return {row};
}

QRectF ArcObject::boundingRect() const
{
    return mappedEllipseBounds(*this, m_radius.get(), m_radius.get());
}

QList<QPointF> ArcObject::keyPoints() const
{
    return {mapToScene(QPointF(0.0, 0.0)), mapToScene(pointAtAngle(m_startAngle.get())),
            mapToScene(pointAtAngle(m_endAngle.get()))};
}

QList<QPointF> ArcObject::outlinePoints(int segmentsPerTurn) const
{
    const double r = m_radius.get();
    const double start = m_startAngle.get();
    const double sweep = m_endAngle.get() - start;
    if (!(r > 0.0) || !(std::abs(sweep) >= 1e-9) || !std::isfinite(r) || !std::isfinite(sweep))
        return {};
    const double wanted = std::ceil(double(std::max(segmentsPerTurn, 8)) * (std::abs(sweep) / kArcTwoPi));
    const int k = std::max(2, int(std::min(wanted, kArcMaxSegments)));
    QList<QPointF> out;
    out.reserve(k + 2);
    for (int i = 0; i <= k; ++i)
        out.append(pointAtAngle(start + sweep * i / k));
    if (isClosed() && m_fillMode.get() == 0 && std::abs(sweep) < 6.283184307179586)
        out.append(QPointF(0.0, 0.0));
    return out;
}

QList<EditHandle> ArcObject::editHandles() const
{
    const double start = m_startAngle.get();
    const double sweep = m_endAngle.get() - start;
    const double t = std::clamp(m_midParam.get(), 0.0, 1.0);
    return {EditHandle{0, pointAtAngle(start), false}, EditHandle{1, pointAtAngle(m_endAngle.get()), false},
            EditHandle{2, pointAtAngle(start + sweep * t), false}, EditHandle{3, QPointF(0.0, 0.0), false}};
}

bool ArcObject::moveHandle(int index, QPointF p)
{
    // Nothing is written until the new arc is known to be sound.
    if (!(m_radius.get() >= 1e-9))
        return false;
    const double start = m_startAngle.get();
    const double sweepNow = m_endAngle.get() - start;
    QPointF s = pointAtAngle(start);
    QPointF e = pointAtAngle(m_endAngle.get());
    QPointF m = pointAtAngle(start + sweepNow * std::clamp(m_midParam.get(), 0.0, 1.0));

    switch (index) {
    case 0: s = p; break;
    case 1: e = p; break;
    case 2: m = p; break;
    case 3: {
        // The centre slides along the chord's perpendicular bisector; both ends
        // stay, and the mid point goes to the bisector on the old mid point's side.
        const double chord = std::hypot(e.x() - s.x(), e.y() - s.y());
        if (!(chord >= 1e-9))
            return false;
        const QPointF n(-(e.y() - s.y()) / chord, (e.x() - s.x()) / chord);
        const QPointF h = (s + e) / 2.0;
        const QPointF centre = h + arcDot(p - h, n) * n;
        const double radius = std::hypot(s.x() - centre.x(), s.y() - centre.y());
        if (!(radius >= 1e-9))
            return false;
        const double w = arcDot(m - h, n) >= 0.0 ? radius : -radius;
        m = centre + w * n;
        break;
    }
    default:
        return false;
    }

    // The circle through s, m, e.
    const double d = 2.0 * (s.x() * (m.y() - e.y()) + m.x() * (e.y() - s.y()) + e.x() * (s.y() - m.y()));
    if (!(std::abs(d) >= 1e-10))
        return false;
    const double s2 = arcNormSquared(s), m2 = arcNormSquared(m), e2 = arcNormSquared(e);
    const QPointF c((s2 * (m.y() - e.y()) + m2 * (e.y() - s.y()) + e2 * (s.y() - m.y())) / d,
                    (s2 * (e.x() - m.x()) + m2 * (s.x() - e.x()) + e2 * (m.x() - s.x())) / d);
    const double radius = std::hypot(s.x() - c.x(), s.y() - c.y());
    if (!(radius >= 1e-9))
        return false;

    const double aS = arcAngleAbout(s, c);
    const double aM = arcAngleAbout(m, c);
    const double aE = arcAngleAbout(e, c);
    const double sweep = arcWrap(aE - aS);
    if (!(sweep >= 1e-9))
        return false;
    const double mid = arcWrap(aM - aS);

    double endAngle = 0.0;
    double midParam = 0.5;
    if (mid > 1e-12 && sweep > mid) {
        endAngle = aS + sweep;
        midParam = std::min(1.0, mid / sweep);
    } else {
        // The mid point lies outside the counter-clockwise sweep: the arc runs the other way.
        const double cw = sweep - kArcTwoPi;
        if (!(std::abs(cw) >= 1e-9))
            return false;
        endAngle = aS + cw;
        midParam = std::clamp((mid - kArcTwoPi) / cw, 0.0, 1.0);
    }

    shiftOrigin(c);
    m_radius.set(radius);
    m_startAngle.set(aS);
    m_endAngle.set(endAngle);
    m_midParam.set(midParam);
    return true;
}

} // namespace Vorn
