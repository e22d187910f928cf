#include "scene/data/ConstructionLineObject.h"

namespace Vorn {

ConstructionLineObject::ConstructionLineObject()
{
    labelAttribute().setValue(QStringLiteral("Construction Line"));
    // Non-zero defaults before registration, so nothing can record them.
    m_direction.set(1.0, 0.0, 0.0);
    m_infinite.set(true);
    registerAttribute(&m_direction, QStringLiteral("Direction"));
    registerAttribute(&m_infinite, QStringLiteral("Infinite"));
}

ConstructionLineObject::~ConstructionLineObject() = default;

QString ConstructionLineObject::typeName() const
{
    return QStringLiteral("ConstructionLineObject");
}

QRectF ConstructionLineObject::boundingRect() const
{
    return QRectF(mapToScene(QPointF(0.0, 0.0)), QSizeF(0.0, 0.0));
}

QList<QPointF> ConstructionLineObject::keyPoints() const
{
    return {mapToScene(QPointF(0.0, 0.0))};
}

} // namespace Vorn
