#pragma once

#include "scene/data/SceneObject.h"

namespace Vorn {

// Actor: a placed reference to an asset definition, drawn the way a block insert
// is: the definition's objects at the actor's placement. Holds no geometry itself.
class Actor : public SceneObject
{
    Q_OBJECT

public:
    Actor();
    ~Actor() override;

    QString typeName() const override;
    // Besides the scene-object clean-up, a removed definition leaves "AssetDef".
    void dropLinksTo(DocumentObject *removed) override;
    // No class-defined inspector rows.
    QList<EditableAttribute> editableAttributes() const override;
    // A 1e-9 square at the mapped origin: the actor counts as a point; its drawn
    // extent belongs to the view that draws the definition.
    QRectF boundingRect() const override;
    // The mapped origin.
    QList<QPointF> keyPoints() const override;

    AttributeLink &assetDefLink() { return m_assetDef; }
    const AttributeLink &assetDefLink() const { return m_assetDef; }
    AttributeString &attributeOverridesAttribute() { return m_attributeOverrides; }
    AttributeInt &blockColorAttribute() { return m_blockColor; }
    AttributeBool &blockColorInheritedAttribute() { return m_blockColorInherited; }

private:
    AttributeLink m_assetDef;
    AttributeString m_attributeOverrides; // JSON object text the actor keeps but never reads
    AttributeInt m_blockColor;            // ARGB taken by the definition's objects of block colour
    AttributeBool m_blockColorInherited;  // "by block": take the colour of the drawing actor
};

} // namespace Vorn
