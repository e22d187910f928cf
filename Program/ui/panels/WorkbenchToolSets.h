#pragma once

namespace Vorn {

class ToolSet;

// The tool sets both workbenches build alike. Each tool is made without a
// parent and handed to the set, which keeps it unless it is a placeholder
// (placeholders are made in their place in the order, then discarded).
void fillGeneralToolSet(ToolSet *set);
void fillDrawingToolSet(ToolSet *set);
void fillDesignerControlsToolSet(ToolSet *set, bool withBoolean3D);
void fillPaperworkToolSet(ToolSet *set, bool withTitleBlock);
// The lighting, rigging, audio, video and staging tools of Design mode.
void fillEventBuildingToolSet(ToolSet *set);

} // namespace Vorn
