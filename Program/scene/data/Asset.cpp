#include "scene/data/Asset.h"

namespace Vorn {

Asset::Asset()
    : DocumentObject(nullptr)
{
    // The leader group comes first, before "Name": stored files rely on the order.
    addLeaderAttributes(m_tagLeader, *this, QStringLiteral("TagLeader"));

    registerAttribute(&m_name, QStringLiteral("Name"));
    registerAttribute(&m_childObjects, QStringLiteral("ChildObjects"));
    registerAttribute(&m_geometryRevision, QStringLiteral("GeometryRevision"));
    registerAttribute(&m_originRef, QStringLiteral("OriginRef"));
    registerAttribute(&m_equipmentType, QStringLiteral("EquipmentType"));
    registerAttribute(&m_gdtfArchiveId, QStringLiteral("GdtfArchiveId"));
    registerAttribute(&m_gdtfMeshMap, QStringLiteral("GdtfMeshMap"));
    registerAttribute(&m_gdtfDeletedMeshes, QStringLiteral("GdtfDeletedMeshes"));
    registerAttribute(&m_isTitleBlockPart, QStringLiteral("IsTitleBlockPart"));
    registerAttribute(&m_stretchEnabled, QStringLiteral("StretchEnabled"));
    registerAttribute(&m_stretchAxis, QStringLiteral("StretchAxis"));
    registerAttribute(&m_stretchLinePosition, QStringLiteral("StretchLinePosition"));
    registerAttribute(&m_minimumWidth, QStringLiteral("MinimumWidth"));
    registerAttribute(&m_minimumHeight, QStringLiteral("MinimumHeight"));
    registerAttribute(&m_stretchLinePositionV, QStringLiteral("StretchLinePositionV"));
    registerAttribute(&m_isDataTagStyle, QStringLiteral("IsDataTagStyle"));

    m_dataTagStyleFormat.set(0);
    m_tagPlacement.set(0);
    m_tagDefaultOffset.set(0.0, -60.0, 0.0);
    m_tagTextUpright.set(true);
    m_tagStyleRevision.set(0);

    registerAttribute(&m_dataTagStyleFormat, QStringLiteral("DataTagStyleFormat"));
    registerAttribute(&m_tagAppliesTo, QStringLiteral("TagAppliesTo"));
    registerAttribute(&m_tagPlacement, QStringLiteral("TagPlacement"));
    registerAttribute(&m_tagDefaultOffset, QStringLiteral("TagDefaultOffset"));
    registerAttribute(&m_tagTextUpright, QStringLiteral("TagTextUpright"));
    registerAttribute(&m_tagStyleRevision, QStringLiteral("TagStyleRevision"));
}

void Asset::markAsDataTagStyle(Asset *asset)
{
    if (asset)
        asset->m_dataTagStyleFormat.set(1);
}

} // namespace Vorn
