#include "scene/data/DimensionLinearObject.h"

#include "scene/data/Document.h"
#include "scene/data/LineObject.h"
#include "scene/data/PolylineObject.h"
#include "scene/data/TextObject.h"

#include <cmath>

namespace Vorn {

DimensionLinearObject::DimensionLinearObject()
{
    labelAttribute().set(QStringLiteral("Linear Dimension"));
    registerAttribute(&m_point1, QStringLiteral("Point1"));
    registerAttribute(&m_point2, QStringLiteral("Point2"));
    registerAttribute(&m_linePoint, QStringLiteral("LinePoint"));
    registerAttribute(&m_dimLineAngle, QStringLiteral("DimLineAngle"));
    registerAttribute(&m_extLine1, QStringLiteral("ExtLine1"));
    registerAttribute(&m_extLine2, QStringLiteral("ExtLine2"));
    registerAttribute(&m_dimLine, QStringLiteral("DimLine"));
    registerAttribute(&m_arrow1, QStringLiteral("Arrow1"));
    registerAttribute(&m_arrow2, QStringLiteral("Arrow2"));
    registerAttribute(&m_labelLink, QStringLiteral("Label"));
}

DimensionLinearObject::~DimensionLinearObject() = default;

QString DimensionLinearObject::typeName() const
{
    return QStringLiteral("DimensionLinearObject");
}

double DimensionLinearObject::measureAngle() const
{
    return m_dimLineAngle.get();
}

double DimensionLinearObject::measuredValue() const
{
    const double theta = measureAngle();
    const glm::dvec3 &p1 = m_point1.get();
    const glm::dvec3 &p2 = m_point2.get();
    return std::abs(std::cos(theta) * (p2.x - p1.x) + std::sin(theta) * (p2.y - p1.y));
}

QString DimensionLinearObject::valueText() const
{
    return formatMeasurement(measuredValue());
}

TextObject *DimensionLinearObject::labelObject() const
{
    return qobject_cast<TextObject *>(m_labelLink.target());
}

void DimensionLinearObject::createParts(Document *document)
{
    if (!document || m_extLine1.target())
        return;
    SceneObject *ext1 = addPart(document, std::make_unique<LineObject>());
    SceneObject *ext2 = addPart(document, std::make_unique<LineObject>());
    SceneObject *dimLine = addPart(document, std::make_unique<LineObject>());
    SceneObject *arrow1 = addPart(document, std::make_unique<PolylineObject>());
    SceneObject *arrow2 = addPart(document, std::make_unique<PolylineObject>());
    SceneObject *label = addPart(document, std::make_unique<TextObject>());
    adoptParts({&m_extLine1, &m_extLine2, &m_dimLine, &m_arrow1, &m_arrow2, &m_labelLink},
               {ext1, ext2, dimLine, arrow1, arrow2, label});
}

void DimensionLinearObject::layoutParts()
{
    LayoutScope scope(*this);
    if (!scope.entered() || !qobject_cast<LineObject *>(m_dimLine.target()))
        return;

    const QPointF p1(m_point1.get().x, m_point1.get().y);
    const QPointF p2(m_point2.get().x, m_point2.get().y);
    const QPointF l(m_linePoint.get().x, m_linePoint.get().y);
    const double g = arrowSizeAttribute().get();
    const double theta = measureAngle();
    const QPointF n(-std::sin(theta), std::cos(theta));
    auto dot = [](QPointF a, QPointF b) { return a.x() * b.x() + a.y() * b.y(); };
    auto unitOrZero = [](QPointF d) {
        const double length = std::hypot(d.x(), d.y());
        return length > 1e-9 ? d / length : QPointF(0.0, 0.0);
    };

    // Feet of the extension lines on the dimension line.
    const QPointF m = p1 + n * dot(l - p1, n);
    const QPointF o = p2 + n * dot(l - p2, n);
    const QPointF t = unitOrZero(m - p1);
    const QPointF v = unitOrZero(o - p2);
    placeLineChild(m_extLine1.target(), p1 + 0.3 * g * t, m + 0.5 * g * t);
    placeLineChild(m_extLine2.target(), p2 + 0.3 * g * v, o + 0.5 * g * v);
    placeLineChild(m_dimLine.target(), m, o);

    const double j = 0.18 * g;
    auto arrowAt = [&](AttributeLink &link, QPointF tip, double angle) {
        const QPointF back = g * QPointF(std::cos(angle), std::sin(angle));
        const QPointF side = j * QPointF(-std::sin(angle), std::cos(angle));
        placeArrowChild(link.target(), tip, tip - back + side, tip - back - side);
    };
    const double toFirst = std::atan2(m.y() - o.y(), m.x() - o.x());
    arrowAt(m_arrow1, m, toFirst);
    arrowAt(m_arrow2, o, toFirst + M_PI);

    placeLabelChild(m_labelLink.target(), (m + o) / 2.0, std::atan2(o.y() - m.y(), o.x() - m.x()));
}

SceneObject *DimensionLinearObject::clone(Document *document)
{
    auto *copy = qobject_cast<DimensionLinearObject *>(DimensionObject::clone(document));
    if (copy)
        copy->relinkPartsByPosition({&copy->m_extLine1, &copy->m_extLine2, &copy->m_dimLine, &copy->m_arrow1,
                                     &copy->m_arrow2, &copy->m_labelLink});
    return copy;
}

} // namespace Vorn
