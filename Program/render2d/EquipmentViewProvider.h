#pragma once

#include "render2d/AssetInstanceViewProvider.h"

namespace Vorn {

class EquipmentObject;

// EquipmentViewProvider: equipment drawn like any placed item, whose fallback
// is the plan footprint of its kind.
class EquipmentViewProvider : public AssetInstanceViewProvider
{
    Q_OBJECT

public:
    EquipmentViewProvider(DocumentObject *object, Scene2DRenderer *renderer, QObject *parent = nullptr);
    ~EquipmentViewProvider() override;

    QPainterPath fallbackSymbolPath(AssetInstance *object) override;
};

// equipmentFootprintPath: the plan footprint of equipment in its local frame:
// its custom outline when it has three or more points, else a drawing of its
// kind (truss with lacing, speaker, speaker array, hoist, lighting device), any
// other kind its footprint rectangle with both diagonals.
QPainterPath equipmentFootprintPath(const EquipmentObject *object);

} // namespace Vorn
