#pragma once

#include "scene/data/DocumentObject.h"
#include "scene/data/LeaderAttributes.h"
#include "scene/data/LinkAttributes.h"
#include "scene/data/ListAttributes.h"

namespace Vorn {

// Asset: the definition of a reusable block of drawing that placed instances
// refer to. The same class defines title-block parts (stretchable pieces that
// title blocks arrange in slots) and data-tag styles (with the "TagLeader"
// leader group). The document core only stores these attributes; the features
// that place, stretch and draw read them.
class Asset : public DocumentObject
{
    Q_OBJECT

public:
    Asset();

    QString typeName() const override { return QStringLiteral("Asset"); }

    LeaderAttributes &tagLeader() { return m_tagLeader; }
    AttributeString &nameAttribute() { return m_name; }
    AttributeLinkList &childObjectsAttribute() { return m_childObjects; }
    AttributeInt &geometryRevisionAttribute() { return m_geometryRevision; }
    AttributeString &originRefAttribute() { return m_originRef; }
    AttributeString &equipmentTypeAttribute() { return m_equipmentType; }
    AttributeString &gdtfArchiveIdAttribute() { return m_gdtfArchiveId; }
    AttributeString &gdtfMeshMapAttribute() { return m_gdtfMeshMap; }
    AttributeString &gdtfDeletedMeshesAttribute() { return m_gdtfDeletedMeshes; }
    AttributeBool &isTitleBlockPartAttribute() { return m_isTitleBlockPart; }
    AttributeBool &stretchEnabledAttribute() { return m_stretchEnabled; }
    AttributeInt &stretchAxisAttribute() { return m_stretchAxis; }
    AttributeFloat &stretchLinePositionAttribute() { return m_stretchLinePosition; }
    AttributeFloat &minimumWidthAttribute() { return m_minimumWidth; }
    AttributeFloat &minimumHeightAttribute() { return m_minimumHeight; }
    AttributeFloat &stretchLinePositionVAttribute() { return m_stretchLinePositionV; }
    AttributeBool &isDataTagStyleAttribute() { return m_isDataTagStyle; }
    AttributeInt &dataTagStyleFormatAttribute() { return m_dataTagStyleFormat; }
    AttributeString &tagAppliesToAttribute() { return m_tagAppliesTo; }
    AttributeInt &tagPlacementAttribute() { return m_tagPlacement; }
    AttributeVector &tagDefaultOffsetAttribute() { return m_tagDefaultOffset; }
    AttributeBool &tagTextUprightAttribute() { return m_tagTextUpright; }
    AttributeInt &tagStyleRevisionAttribute() { return m_tagStyleRevision; }
    const AttributeLinkList &childObjectsAttribute() const { return m_childObjects; }
    const AttributeBool &isTitleBlockPartAttribute() const { return m_isTitleBlockPart; }
    const AttributeBool &isDataTagStyleAttribute() const { return m_isDataTagStyle; }
    QString name() const { return m_name.get(); }

    // markAsDataTagStyle: stamps the style format (1) on a data-tag style through the
    // recording setter; does nothing for null.
    static void markAsDataTagStyle(Asset *asset);

private:
    LeaderAttributes m_tagLeader;
    AttributeString m_name;
    AttributeLinkList m_childObjects;
    AttributeInt m_geometryRevision;
    AttributeString m_originRef;
    AttributeString m_equipmentType;
    AttributeString m_gdtfArchiveId;
    AttributeString m_gdtfMeshMap;
    AttributeString m_gdtfDeletedMeshes;
    AttributeBool m_isTitleBlockPart;
    AttributeBool m_stretchEnabled;
    AttributeInt m_stretchAxis; // 0 horizontal, 1 vertical, 2 both
    AttributeFloat m_stretchLinePosition;
    AttributeFloat m_minimumWidth;
    AttributeFloat m_minimumHeight;
    AttributeFloat m_stretchLinePositionV;
    AttributeBool m_isDataTagStyle;
    AttributeInt m_dataTagStyleFormat; // 1 marks a token style
    AttributeString m_tagAppliesTo;
    AttributeInt m_tagPlacement;
    AttributeVector m_tagDefaultOffset;
    AttributeBool m_tagTextUpright;
    AttributeInt m_tagStyleRevision;
};

} // namespace Vorn
