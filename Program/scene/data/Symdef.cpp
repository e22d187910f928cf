#include "scene/data/Symdef.h"

namespace Vorn {

Symdef::Symdef()
{
    registerAttribute(&m_defName, QStringLiteral("DefName"));
    registerAttribute(&m_geometryType, QStringLiteral("GeometryType"));
    registerAttribute(&m_geometryParams, QStringLiteral("GeometryParams"));
}

Symdef::~Symdef() = default;

QString Symdef::typeName() const
{
    return QStringLiteral("Symdef");
}

} // namespace Vorn
