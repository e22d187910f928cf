#include "scene/data/PointObject.h"

#include "scene/data/EditableAttribute.h"

namespace Vorn {

PointObject::PointObject()
{
    labelAttribute().setValue(QStringLiteral("Point"));
    m_markerSize.set(250.0); // 25 mm; set before registration, so not recorded
    registerAttribute(&m_markerSize, QStringLiteral("MarkerSize"));
}

PointObject::~PointObject() = default;

QString PointObject::typeName() const
{
    return QStringLiteral("PointObject");
}

QList<EditableAttribute> PointObject::editableAttributes() const
{
    EditableAttribute row;
    row.label = QStringLiteral("Marker Size");
    // The row edits through the pointer; the object stays const to its readers.
    row.attribute = const_cast<AttributeFloat *>(&m_markerSize);
    row.kind = EditableAttribute::Length;
    return {row};
}

QRectF PointObject::boundingRect() const
{
    const QPointF c = mapToScene(QPointF(0.0, 0.0));
    const double s = m_markerSize.get();
    return QRectF(c.x() - s / 2.0, c.y() - s / 2.0, s, s);
}

QList<QPointF> PointObject::keyPoints() const
{
    return {mapToScene(QPointF(0.0, 0.0))};
}

} // namespace Vorn
