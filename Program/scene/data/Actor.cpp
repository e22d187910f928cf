#include "scene/data/Actor.h"

#include "scene/data/EditableAttribute.h"

namespace Vorn {

Actor::Actor()
{
    m_attributeOverrides.set(QStringLiteral("{}"));
    m_blockColor.set(qint32(0xff000000));

    registerAttribute(&m_assetDef, QStringLiteral("AssetDef"));
    registerAttribute(&m_attributeOverrides, QStringLiteral("AttributeOverrides"));
    registerAttribute(&m_blockColor, QStringLiteral("BlockColor"));
    registerAttribute(&m_blockColorInherited, QStringLiteral("BlockColorInherited"));
}

Actor::~Actor() = default;

QString Actor::typeName() const
{
    return QStringLiteral("Actor");
}

void Actor::dropLinksTo(DocumentObject *removed)
{
    SceneObject::dropLinksTo(removed);
    if (removed && m_assetDef.targetId() == removed->id())
        m_assetDef.clear();
}

QList<EditableAttribute> Actor::editableAttributes() const
{
    return {};
}

QRectF Actor::boundingRect() const
{
    return QRectF(mapToScene(QPointF(0.0, 0.0)), QSizeF(1e-9, 1e-9));
}

QList<QPointF> Actor::keyPoints() const
{
    return {mapToScene(QPointF(0.0, 0.0))};
}

} // namespace Vorn
