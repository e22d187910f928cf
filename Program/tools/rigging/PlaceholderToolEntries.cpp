#include "tools/rigging/PlaceholderToolEntries.h"

namespace Vorn {

AutoNumberPositionsTool::AutoNumberPositionsTool(QObject *parent)
    : PlaceholderTool(QStringLiteral("Auto Number Positions"), QStringLiteral(":/icons/tools/lighting/AutoNumberPositions.svg"), parent)
{
}

DmxPatchTool::DmxPatchTool(QObject *parent)
    : PlaceholderTool(QStringLiteral("DMX Patch"), QStringLiteral(":/icons/tools/lighting/DmxPatch.svg"), parent)
{
}

GdtfMappingTool::GdtfMappingTool(QObject *parent)
    : PlaceholderTool(QStringLiteral("GDTF Mapping"), QStringLiteral(":/icons/tools/lighting/GdtfMapping.svg"), parent)
{
}

LightingAccessoryTool::LightingAccessoryTool(QObject *parent)
    : PlaceholderTool(QStringLiteral("Lighting Accessory"), QStringLiteral(":/icons/tools/lighting/LightingAccessory.svg"), parent)
{
}

LightingLadderTool::LightingLadderTool(QObject *parent)
    : PlaceholderTool(QStringLiteral("Lighting Ladder"), QStringLiteral(":/icons/tools/lighting/LightingLadder.svg"), parent)
{
}

LightwrightExchangeTool::LightwrightExchangeTool(QObject *parent)
    : PlaceholderTool(QStringLiteral("Lightwright Exchange"), QStringLiteral(":/icons/tools/lighting/LightwrightExchange.svg"), parent)
{
}

ReplaceLightingDevicesTool::ReplaceLightingDevicesTool(QObject *parent)
    : PlaceholderTool(QStringLiteral("Replace Lighting Devices"), QStringLiteral(":/icons/tools/lighting/ReplaceLightingDevices.svg"), parent)
{
}

SchematicViewsTool::SchematicViewsTool(QObject *parent)
    : PlaceholderTool(QStringLiteral("Schematic Views"), QStringLiteral(":/icons/tools/lighting/SchematicViews.svg"), parent)
{
}

SpotlightNumberingTool::SpotlightNumberingTool(QObject *parent)
    : PlaceholderTool(QStringLiteral("Spotlight Numbering"), QStringLiteral(":/icons/tools/lighting/SpotlightNumbering.svg"), parent)
{
}

HoistOriginTool::HoistOriginTool(QObject *parent)
    : PlaceholderTool(QStringLiteral("Hoist Origin"), QStringLiteral(":/icons/tools/rigging/HoistOrigin.svg"), parent)
{
}

HouseRiggingPointTool::HouseRiggingPointTool(QObject *parent)
    : PlaceholderTool(QStringLiteral("House Rigging Point"), QStringLiteral(":/icons/tools/rigging/HouseRiggingPoint.svg"), parent)
{
}

InsertConnectionTool::InsertConnectionTool(QObject *parent)
    : PlaceholderTool(QStringLiteral("Insert Connection"), QStringLiteral(":/icons/tools/rigging/InsertConnection.svg"), parent)
{
}

InsertDropTool::InsertDropTool(QObject *parent)
    : PlaceholderTool(QStringLiteral("Insert Drop"), QStringLiteral(":/icons/tools/rigging/InsertDrop.svg"), parent)
{
}

TrussCornerTool::TrussCornerTool(QObject *parent)
    : PlaceholderTool(QStringLiteral("Truss Corner"), QStringLiteral(":/icons/tools/rigging/TrussCorner.svg"), parent)
{
}

SeatingAisleTool::SeatingAisleTool(QObject *parent)
    : PlaceholderTool(QStringLiteral("Seating Aisle"), QStringLiteral(":/icons/tools/staging/SeatingAisle.svg"), parent)
{
}

SeatingSectionTool::SeatingSectionTool(QObject *parent)
    : PlaceholderTool(QStringLiteral("Seating Section"), QStringLiteral(":/icons/tools/staging/SeatingSection.svg"), parent)
{
}

StageRampTool::StageRampTool(QObject *parent)
    : PlaceholderTool(QStringLiteral("Stage Ramp"), QStringLiteral(":/icons/tools/staging/StageRamp.svg"), parent)
{
}

StageStepsTool::StageStepsTool(QObject *parent)
    : PlaceholderTool(QStringLiteral("Stage Steps"), QStringLiteral(":/icons/tools/staging/StageSteps.svg"), parent)
{
}

CameraTool::CameraTool(QObject *parent)
    : PlaceholderTool(QStringLiteral("Camera"), QStringLiteral(":/icons/tools/video/Camera.svg"), parent)
{
}

ProjectorTool::ProjectorTool(QObject *parent)
    : PlaceholderTool(QStringLiteral("Projector"), QStringLiteral(":/icons/tools/video/Projector.svg"), parent)
{
}

VideoScreenTool::VideoScreenTool(QObject *parent)
    : PlaceholderTool(QStringLiteral("Video Screen"), QStringLiteral(":/icons/tools/video/VideoScreen.svg"), parent)
{
}

LedScreenTool::LedScreenTool(QObject *parent)
    : EquipmentPlacementTool(QStringLiteral("LED Screen"), parent)
{
    setText(QStringLiteral("LED Screen"));
    setIconPath(QStringLiteral(":/icons/tools/video/LedScreen.svg"));
    updateShortcutAndToolTip();
}

std::vector<std::unique_ptr<Tool>> makePlaceholderToolEntries()
{
    std::vector<std::unique_ptr<Tool>> tools;
    tools.push_back(std::make_unique<AutoNumberPositionsTool>());
    tools.push_back(std::make_unique<DmxPatchTool>());
    tools.push_back(std::make_unique<GdtfMappingTool>());
    tools.push_back(std::make_unique<LightingAccessoryTool>());
    tools.push_back(std::make_unique<LightingLadderTool>());
    tools.push_back(std::make_unique<LightwrightExchangeTool>());
    tools.push_back(std::make_unique<ReplaceLightingDevicesTool>());
    tools.push_back(std::make_unique<SchematicViewsTool>());
    tools.push_back(std::make_unique<SpotlightNumberingTool>());
    tools.push_back(std::make_unique<HoistOriginTool>());
    tools.push_back(std::make_unique<HouseRiggingPointTool>());
    tools.push_back(std::make_unique<InsertConnectionTool>());
    tools.push_back(std::make_unique<InsertDropTool>());
    tools.push_back(std::make_unique<TrussCornerTool>());
    tools.push_back(std::make_unique<SeatingAisleTool>());
    tools.push_back(std::make_unique<SeatingSectionTool>());
    tools.push_back(std::make_unique<StageRampTool>());
    tools.push_back(std::make_unique<StageStepsTool>());
    tools.push_back(std::make_unique<CameraTool>());
    tools.push_back(std::make_unique<LedScreenTool>());
    tools.push_back(std::make_unique<ProjectorTool>());
    tools.push_back(std::make_unique<VideoScreenTool>());
    return tools;
}

} // namespace Vorn
