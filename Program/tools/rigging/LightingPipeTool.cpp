#include "tools/rigging/LightingPipeTool.h"

#include "scene/data/EquipmentObject.h"

#include <cmath>

namespace Vorn {

LightingPipeTool::LightingPipeTool(QObject *parent)
    : LinearMemberPlacementTool(QStringLiteral("Lighting Position (Pipe)"), parent)
{
    setText(tr("Lighting Pipe"));
    setIconPath(QStringLiteral(":/icons/tools/lighting/LightingPipe.svg"));
    updateShortcutAndToolTip();
}

LightingPipeTool::~LightingPipeTool() = default;

double LightingPipeTool::diameter() const
{
    const double d = numericOption(QStringLiteral("diameter"));
    return d > 0.0 && std::isfinite(d) ? d : kDefaultDiameter;
}

QList<ToolNumericOption> LightingPipeTool::numericOptions() const
{
    QList<ToolNumericOption> options = LinearMemberPlacementTool::numericOptions();
    options.append(ToolNumericOption{QStringLiteral("diameter"), tr("Diameter"), kDefaultDiameter, true,
                                     tr("Outside diameter of the barrel — drives the generated 3D tube and the "
                                        "plan-glyph width (48 mm standard, 51 mm scaffold).")});
    return options;
}

double LightingPipeTool::halfWidth() const
{
    return diameter() / 2.0;
}

void LightingPipeTool::applyMemberGeometry(EquipmentObject *equipment)
{
    if (equipment)
        equipment->setNumberParameter(QStringLiteral("diameter"), diameter());
}

} // namespace Vorn
