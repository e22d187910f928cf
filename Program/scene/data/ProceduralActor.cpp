#include "scene/data/ProceduralActor.h"

namespace Vorn {

ProceduralActor::ProceduralActor()
    : DocumentObject(nullptr)
{
    registerAttribute(&m_defName, QStringLiteral("DefName"));
    registerAttribute(&m_geometryType, QStringLiteral("GeometryType"));
    registerAttribute(&m_geometryParams, QStringLiteral("GeometryParams"));
}

} // namespace Vorn
