#include "scene/data/Actor.h"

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

} // namespace Vorn
