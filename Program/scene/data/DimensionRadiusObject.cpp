#include "scene/data/DimensionRadiusObject.h"

#include "scene/data/Document.h"
#include "scene/data/LineObject.h"
#include "scene/data/PolylineObject.h"
#include "scene/data/TextObject.h"

#include <cmath>

namespace Vorn {

DimensionRadiusObject::DimensionRadiusObject()
{
    labelAttribute().set(QStringLiteral("Radius Dimension"));
    textPrefixAttribute().set(QStringLiteral("R"));
    registerAttribute(&m_arcPoint, QStringLiteral("ArcPoint"));
    registerAttribute(&m_leaderLength, QStringLiteral("LeaderLength"));
    registerAttribute(&m_radialLine, QStringLiteral("RadialLine"));
    registerAttribute(&m_leaderLine, QStringLiteral("LeaderLine"));
    registerAttribute(&m_arrow, QStringLiteral("Arrow"));
    registerAttribute(&m_labelLink, QStringLiteral("Label"));
}

DimensionRadiusObject::~DimensionRadiusObject() = default;

QString DimensionRadiusObject::typeName() const
{
    return QStringLiteral("DimensionRadiusObject");
}

double DimensionRadiusObject::measuredValue() const
{
    return std::hypot(m_arcPoint.get().x, m_arcPoint.get().y);
}

QString DimensionRadiusObject::valueText() const
{
    return formatMeasurement(measuredValue());
}

TextObject *DimensionRadiusObject::labelObject() const
{
    return qobject_cast<TextObject *>(m_labelLink.target());
}

void DimensionRadiusObject::createParts(Document *document)
{
    if (!document || m_radialLine.target())
        return;
    SceneObject *radial = addPart(document, std::make_unique<LineObject>());
    SceneObject *leader = addPart(document, std::make_unique<LineObject>());
    SceneObject *arrow = addPart(document, std::make_unique<PolylineObject>());
    SceneObject *label = addPart(document, std::make_unique<TextObject>());
    adoptParts({&m_radialLine, &m_leaderLine, &m_arrow, &m_labelLink}, {radial, leader, arrow, label});
}

void DimensionRadiusObject::layoutParts()
{
    LayoutScope scope(*this);
    if (!scope.entered() || !qobject_cast<LineObject *>(m_radialLine.target()))
        return;

    const QPointF a(m_arcPoint.get().x, m_arcPoint.get().y);
    const double g = arrowSizeAttribute().get();
    const double leader = m_leaderLength.get();
    const double phi = std::atan2(a.y(), a.x());
    const QPointF u(std::cos(phi), std::sin(phi));
    const bool hasLeader = leader > 1e-6;
    const QPointF end = a + leader * u;

    placeLineChild(m_radialLine.target(), QPointF(0.0, 0.0), a);
    placeLineChild(m_leaderLine.target(), a, hasLeader ? end : a);
    const QPointF side = 0.18 * g * QPointF(-std::sin(phi), std::cos(phi));
    placeArrowChild(m_arrow.target(), a, a - g * u + side, a - g * u - side);
    placeLabelChild(m_labelLink.target(), hasLeader ? end : a + g * u, 0.0);
}

SceneObject *DimensionRadiusObject::clone(Document *document)
{
    auto *copy = qobject_cast<DimensionRadiusObject *>(DimensionObject::clone(document));
    if (copy)
        copy->relinkPartsByPosition({&copy->m_radialLine, &copy->m_leaderLine, &copy->m_arrow, &copy->m_labelLink});
    return copy;
}

} // namespace Vorn
