#pragma once

#include "tools/rigging/EquipmentPlacementTool.h"
#include "tools/rigging/StageObjectCache.h"

namespace Vorn {

// StageDeckTool: "Stage Deck". One rectangular deck per click ("Place Stage
// Deck") of the tool's width, depth and height, turned by the placement
// rotation. While it follows the cursor the deck is pulled flush against the
// decks around it (within 12 pixels or the neighbour's capture distance),
// unless snapping is off or the working plane is not horizontal.
class StageDeckTool : public EquipmentPlacementTool
{
    Q_OBJECT

public:
    explicit StageDeckTool(QObject *parent = nullptr);
    ~StageDeckTool() override;

    // The deck's plan outline at the origin, not turned.
    QList<QPointF> toolOutline() const;
    // The tool-space point the deck snaps to from `point`.
    QPointF snapPoint(QPointF point, Document *document);
    StageObjectCache &cache() { return m_cache; }

    QList<ToolNumericOption> numericOptions() const override;
    bool mousePressEvent(QMouseEvent *event, QPointF point, Document *document) override;
    bool mouseMoveEvent(QMouseEvent *event, QPointF point, Document *document) override;
    QPainterPath previewPath() const override;
    void placePoint(QPointF point, Document *document) override;

private:
    StageObjectCache m_cache;
};

} // namespace Vorn
