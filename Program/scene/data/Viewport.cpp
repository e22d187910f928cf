#include "scene/data/Viewport.h"

namespace Vorn {

Viewport::Viewport()
{
    labelAttribute().set(QStringLiteral("Viewport"));
}

Viewport::~Viewport() = default;

QString Viewport::typeName() const
{
    return QStringLiteral("Viewport");
}

bool Viewport::visibleIndexContains(const UniqueId &id) const
{
    return m_visibleIndexValid && !id.isNull() && m_visibleIndex.contains(id);
}

void Viewport::setVisibleIndex(const QSet<UniqueId> &ids)
{
    m_visibleIndex = ids;
    m_visibleIndexValid = true;
}

void Viewport::invalidateVisibleIndex()
{
    m_visibleIndexValid = false;
}

} // namespace Vorn
