#include "ui/panels/DesignWorkbench.h"

#include "tools/PushPullTool.h"
#include "tools/ThreeDTools.h"
#include "tools/ToolSet.h"
#include "ui/panels/WorkbenchToolSets.h"

#include <memory>

namespace Vorn {

DesignWorkbench::DesignWorkbench(QObject *parent)
    : Workbench(parent)
{
    fillGeneralToolSet(addToolSet(QStringLiteral("General")));
    fillDrawingToolSet(addToolSet(QStringLiteral("Drawing")));
    fillDesignerControlsToolSet(addToolSet(QStringLiteral("Designer Controls")), true);
    fillPaperworkToolSet(addToolSet(QStringLiteral("Paperwork")), false);
    ToolSet *threeD = addToolSet(QStringLiteral("3D"));
    threeD->addTool(std::make_unique<PushPullTool>());
    threeD->addTool(std::make_unique<WorkingPlanesTool>());
    threeD->addTool(std::make_unique<ConnectionsTool>());
    threeD->addTool(std::make_unique<SetOriginTool>());
    fillEventBuildingToolSet(addToolSet(QStringLiteral("Event Building")));
    addToolSet(QStringLiteral("Scripts"));
}

} // namespace Vorn
