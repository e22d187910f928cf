#pragma once

#include "tools/ChordSnapProvider.h"
#include "tools/rigging/EquipmentPlacementTool.h"

#include "scene/data/RigMemberCache.h"

namespace Vorn {

// HoistTool: "Hoist". One chain hoist per click ("Place Hoist") with its body at
// the "insertHeight" option. While the cursor moves it looks for the nearest
// top chord of a truss or pipe; a click near one places the hoist above that
// chord point and hangs it on the member, its chain dropping from the body to
// the chord. The preview marker follows the cursor; only the click snaps.
class HoistTool : public EquipmentPlacementTool, public ChordSnapProvider
{
    Q_OBJECT
    Q_INTERFACES(Vorn::ChordSnapProvider)

public:
    explicit HoistTool(QObject *parent = nullptr);
    ~HoistTool() override;

    QList<ToolNumericOption> numericOptions() const override;
    bool mousePressEvent(QMouseEvent *event, QPointF point, Document *document) override;
    bool mouseMoveEvent(QMouseEvent *event, QPointF point, Document *document) override;
    bool needsMouseTracking() const override;
    void placePoint(QPointF point, Document *document) override;
    std::optional<RigChordHit> &chordSnapState() override;

private:
    RigMemberCache m_cache;
    std::optional<RigChordHit> m_snap;
};

} // namespace Vorn
