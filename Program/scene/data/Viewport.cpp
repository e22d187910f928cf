#include "scene/data/Viewport.h"

#include <algorithm>

namespace Vorn {

Viewport::Viewport()
{
    labelAttribute().set(QStringLiteral("Viewport"));
    m_sourceScale.set(50.0);
    registerAttribute(&m_sourceScale, QStringLiteral("SourceScale"));
    registerAttribute(&m_sourceCenter, QStringLiteral("SourceCenter"));
}

Viewport::~Viewport() = default;

QString Viewport::typeName() const
{
    return QStringLiteral("Viewport");
}

double Viewport::effectiveSourceScale() const
{
    const double s = m_sourceScale.get();
    return s > 0.0 ? s : 1.0;
}

QPointF Viewport::modelToSheet(QPointF model) const
{
    const glm::dvec3 &c = m_sourceCenter.get();
    const double s = effectiveSourceScale();
    return mapToScene(QPointF((model.x() - c.x) / s, (model.y() - c.y) / s));
}

QPointF Viewport::sheetToModel(QPointF sheet) const
{
    const QPointF local = mapFromScene(sheet);
    const glm::dvec3 &c = m_sourceCenter.get();
    const double s = effectiveSourceScale();
    return QPointF(local.x() * s + c.x, local.y() * s + c.y);
}

bool Viewport::visibleIndexContains(const UniqueId &id) const
{
    return m_visibleIndexValid && !id.isNull() && m_visibleIndex.contains(id);
}

QList<UniqueId> Viewport::visibleObjectIds() const
{
    if (!m_visibleIndexValid)
        return {};
    QList<UniqueId> ids(m_visibleIndex.cbegin(), m_visibleIndex.cend());
    std::sort(ids.begin(), ids.end(),
              [](const UniqueId &a, const UniqueId &b) { return a.toString() < b.toString(); });
    return ids;
}

void Viewport::setVisibleIndex(const QSet<UniqueId> &ids)
{
    m_visibleIndex = ids;
    m_visibleIndexValid = true;
    Q_EMIT visibleObjectIndexChanged();
}

void Viewport::invalidateVisibleIndex()
{
    m_visibleIndexValid = false;
    Q_EMIT visibleObjectIndexChanged();
}

} // namespace Vorn
