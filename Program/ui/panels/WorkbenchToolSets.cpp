#include "ui/panels/WorkbenchToolSets.h"

#include "tools/ArcTool.h"
#include "tools/Boolean2DTool.h"
#include "tools/Boolean3DTool.h"
#include "tools/CircleTool.h"
#include "tools/DimensionTools.h"
#include "tools/FreehandTool.h"
#include "tools/LineTool.h"
#include "tools/MirrorTool.h"
#include "tools/MoveNudgeTool.h"
#include "tools/PaperworkTools.h"
#include "tools/PointTool.h"
#include "tools/PolylineTool.h"
#include "tools/RectangleTool.h"
#include "tools/RotateTool.h"
#include "tools/ScaleTool.h"
#include "tools/SelectTool.h"
#include "tools/SetOrigin2DTool.h"
#include "tools/SplineTool.h"
#include "tools/TapeMeasureTool.h"
#include "tools/TextTool.h"
#include "tools/ToolSet.h"
#include "tools/ToolboxOnlyTools.h"
#include "tools/VertexEditTool.h"
#include "tools/rigging/DataTagsTool.h"
#include "tools/rigging/HoistTool.h"
#include "tools/rigging/LightingDeviceTool.h"
#include "tools/rigging/LightingPipeTool.h"
#include "tools/rigging/PlaceholderToolEntries.h"
#include "tools/rigging/SoftGoodsTool.h"
#include "tools/rigging/SpeakerArrayTool.h"
#include "tools/rigging/SpeakerTool.h"
#include "tools/rigging/StageDeckTool.h"
#include "tools/rigging/StagePlugTool.h"
#include "tools/rigging/TrussTool.h"

#include <memory>

namespace Vorn {

namespace {

template <typename T>
void workbenchToolSetsAdd(ToolSet *set)
{
    std::unique_ptr<Tool> tool = std::make_unique<T>();
    set->addTool(std::move(tool));
    tool.reset(); // a refused placeholder goes at once
}

} // namespace

void fillGeneralToolSet(ToolSet *set)
{
    workbenchToolSetsAdd<SelectTool>(set);
    workbenchToolSetsAdd<MoveNudgeTool>(set);
    workbenchToolSetsAdd<RotateTool>(set);
    workbenchToolSetsAdd<ScaleTool>(set);
    workbenchToolSetsAdd<VertexEditTool>(set);
}

void fillDrawingToolSet(ToolSet *set)
{
    workbenchToolSetsAdd<LineTool>(set);
    workbenchToolSetsAdd<PolylineTool>(set);
    workbenchToolSetsAdd<CircleTool>(set);
    workbenchToolSetsAdd<RectangleTool>(set);
    workbenchToolSetsAdd<ArcTool>(set);
    workbenchToolSetsAdd<TextTool>(set);
    workbenchToolSetsAdd<SplineTool>(set);
    workbenchToolSetsAdd<FreehandTool>(set);
    workbenchToolSetsAdd<PointTool>(set);
    workbenchToolSetsAdd<DetailCalloutTool>(set);
    workbenchToolSetsAdd<SolidFillTool>(set);
    workbenchToolSetsAdd<ImageFillTool>(set);
    workbenchToolSetsAdd<LineWeightTool>(set);
    workbenchToolSetsAdd<LineStyleTool>(set);
    workbenchToolSetsAdd<ConvertShapeTool>(set);
}

void fillDesignerControlsToolSet(ToolSet *set, bool withBoolean3D)
{
    workbenchToolSetsAdd<MirrorTool>(set);
    workbenchToolSetsAdd<DuplicateTool>(set);
    workbenchToolSetsAdd<GroupTool>(set);
    workbenchToolSetsAdd<SetOrigin2DTool>(set);
    workbenchToolSetsAdd<Boolean2DTool>(set);
    if (withBoolean3D)
        workbenchToolSetsAdd<Boolean3DTool>(set);
    workbenchToolSetsAdd<SmartGuidesTool>(set);
    workbenchToolSetsAdd<SnappingTool>(set);
}

void fillPaperworkToolSet(ToolSet *set, bool withTitleBlock)
{
    workbenchToolSetsAdd<LinearDimensionTool>(set);
    workbenchToolSetsAdd<AlignedDimensionTool>(set);
    workbenchToolSetsAdd<RadiusDimensionTool>(set);
    workbenchToolSetsAdd<TapeMeasureTool>(set);
    if (withTitleBlock)
        workbenchToolSetsAdd<TitleBlockTool>(set);
    workbenchToolSetsAdd<AnnotationTool>(set);
    workbenchToolSetsAdd<DataTagsTool>(set);
    workbenchToolSetsAdd<ScaleBarTool>(set);
}

void fillEventBuildingToolSet(ToolSet *set)
{
    workbenchToolSetsAdd<LightingDeviceTool>(set);
    workbenchToolSetsAdd<LightingAccessoryTool>(set);
    workbenchToolSetsAdd<LightingPipeTool>(set);
    workbenchToolSetsAdd<LightingLadderTool>(set);
    workbenchToolSetsAdd<AutoNumberPositionsTool>(set);
    workbenchToolSetsAdd<SpotlightNumberingTool>(set);
    workbenchToolSetsAdd<DmxPatchTool>(set);
    workbenchToolSetsAdd<GdtfMappingTool>(set);
    workbenchToolSetsAdd<ReplaceLightingDevicesTool>(set);
    workbenchToolSetsAdd<LightwrightExchangeTool>(set);
    workbenchToolSetsAdd<SchematicViewsTool>(set);
    workbenchToolSetsAdd<TrussTool>(set);
    workbenchToolSetsAdd<TrussCornerTool>(set);
    workbenchToolSetsAdd<InsertConnectionTool>(set);
    workbenchToolSetsAdd<HoistTool>(set);
    workbenchToolSetsAdd<HoistOriginTool>(set);
    workbenchToolSetsAdd<HouseRiggingPointTool>(set);
    workbenchToolSetsAdd<InsertDropTool>(set);
    workbenchToolSetsAdd<SpeakerTool>(set);
    workbenchToolSetsAdd<SpeakerArrayTool>(set);
    workbenchToolSetsAdd<CableRunTool>(set);
    workbenchToolSetsAdd<LedScreenTool>(set);
    workbenchToolSetsAdd<VideoScreenTool>(set);
    workbenchToolSetsAdd<ProjectorTool>(set);
    workbenchToolSetsAdd<CameraTool>(set);
    workbenchToolSetsAdd<StageDeckTool>(set);
    workbenchToolSetsAdd<StageStepsTool>(set);
    workbenchToolSetsAdd<StageRampTool>(set);
    workbenchToolSetsAdd<SoftGoodsTool>(set);
    workbenchToolSetsAdd<StagePlugTool>(set);
    workbenchToolSetsAdd<SeatingSectionTool>(set);
    workbenchToolSetsAdd<SeatingAisleTool>(set);
}

} // namespace Vorn
