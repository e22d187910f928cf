#include "tools/rigging/HoistTool.h"

#include "ops/RigHanging.h"
#include "scene/data/HoistObject.h"

#include <cmath>

namespace Vorn {

HoistTool::HoistTool(QObject *parent)
    : EquipmentPlacementTool(QStringLiteral("Hoist"), parent)
{
    setText(tr("Hoist"));
    setIconPath(QStringLiteral(":/icons/tools/rigging/Hoist.svg"));
    updateShortcutAndToolTip();
}

HoistTool::~HoistTool() = default;

QList<ToolNumericOption> HoistTool::numericOptions() const
{
    return {ToolNumericOption{QStringLiteral("insertHeight"), tr("Insert Height"), 10000.0, true,
                              tr("World elevation of the hoist body; the chain spans down to the truss it lifts "
                                 "(or the ground).")}};
}

bool HoistTool::mouseMoveEvent(QMouseEvent *event, QPointF point, Document *document)
{
    m_snap = m_cache.nearestChord(point, document, 1);
    const bool used = EquipmentPlacementTool::mouseMoveEvent(event, point, document);
    Q_EMIT previewChanged();
    return used || m_snap.has_value();
}

bool HoistTool::mousePressEvent(QMouseEvent *event, QPointF point, Document *document)
{
    const QPointF p = m_snap ? QPointF(m_snap->worldPoint.x, m_snap->worldPoint.y) : point;
    return EquipmentPlacementTool::mousePressEvent(event, p, document);
}

bool HoistTool::needsMouseTracking() const
{
    return true;
}

void HoistTool::placePoint(QPointF point, Document *document)
{
    if (document) {
        const RigDropTarget target = m_snap ? rigDropTargetOnChord(*m_snap) : RigDropTarget();
        double height = numericOption(QStringLiteral("insertHeight"));
        if (!std::isfinite(height))
            height = 10000.0; // a damaged remembered value: the option's default
        if (HoistObject *hoist = Ops::placeHoist(document, point, height, target, placementRotation()))
            Q_EMIT objectInserted(hoist);
    }
    finishObject();
}

std::optional<RigChordHit> &HoistTool::chordSnapState()
{
    return m_snap;
}

} // namespace Vorn
