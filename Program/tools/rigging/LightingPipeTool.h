#pragma once

#include "tools/rigging/LinearMemberPlacementTool.h"

namespace Vorn {

// LightingPipeTool: "Lighting Pipe". Draws lighting positions made of pipe
// between two points, with the linear member tool's snapping, joining and
// duplicate preview; each member gets the "diameter" option (483, a 48.3 mm
// barrel, when the option is not above 0) and a preview band as wide.
class LightingPipeTool : public LinearMemberPlacementTool
{
    Q_OBJECT

public:
    static constexpr double kDefaultDiameter = 483.0;

    explicit LightingPipeTool(QObject *parent = nullptr);
    ~LightingPipeTool() override;

    // The diameter in use.
    double diameter() const;

    QList<ToolNumericOption> numericOptions() const override;
    double halfWidth() const override;
    void applyMemberGeometry(EquipmentObject *equipment) override;
};

} // namespace Vorn
