#pragma once

#include "scene/data/SceneObject2D.h"

namespace Vorn {

class Asset;

// AssetInstance: the plan object of a placed library item. It decides which of
// three plan representations the views draw: the item's 2D symbol (the members
// of its "SymbolAsset"), a projection of its 3D model (a mesh object in the group
// that the placement built around it), or a parametric footprint that a subclass
// computes. Base of EquipmentObject.
class AssetInstance : public SceneObject2D
{
    Q_OBJECT

public:
    // The values of "Representation2D" and of effectiveRepresentation().
    enum Representation : qint32 {
        RepresentationAutomatic = 0,
        RepresentationSymbol = 1,
        RepresentationProjectedModel = 2,
        RepresentationParametric = 3,
    };

    AssetInstance();
    ~AssetInstance() override;

    QString typeName() const override;
    // The symbol members' union (20 mm square about the origin without one), as a
    // scene-space box.
    QRectF boundingRect() const override;
    // The mapped origin.
    QList<QPointF> keyPoints() const override;

    // Whether the instance's outermost group holds a mesh object with vertices or a
    // model asset id, looked for at most eight levels below that group.
    virtual bool has3DRepresentation() const;
    // Whether the class computes a parametric plan footprint; false here.
    virtual bool hasParametric2D() const;

    // The representation drawn: 1 symbol, 2 projected model, 3 parametric. An
    // automatic choice prefers the model, then the symbol, then the footprint.
    int effectiveRepresentation() const;
    // A symbol, a model id, a 3D mesh in the group or a parametric footprint.
    bool hasRepresentation() const;
    // The "SymbolAsset" target when it is an asset; null otherwise.
    Asset *symbolAsset() const;

    AttributeInt &representation2DAttribute() { return m_representation2D; }
    AttributeLink &symbolAssetLink() { return m_symbolAsset; }
    AttributeString &model3DAssetIdAttribute() { return m_model3DAssetId; }
    const AttributeInt &representation2DAttribute() const { return m_representation2D; }
    const AttributeLink &symbolAssetLink() const { return m_symbolAsset; }
    const AttributeString &model3DAssetIdAttribute() const { return m_model3DAssetId; }

private:
    AttributeInt m_representation2D;
    AttributeLink m_symbolAsset;
    AttributeString m_model3DAssetId;
};

} // namespace Vorn
