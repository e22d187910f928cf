#include "ui/panels/PaperworkWorkbench.h"

#include "ui/panels/WorkbenchToolSets.h"

namespace Vorn {

PaperworkWorkbench::PaperworkWorkbench(QObject *parent)
    : Workbench(parent)
{
    fillGeneralToolSet(addToolSet(QStringLiteral("General")));
    fillDrawingToolSet(addToolSet(QStringLiteral("Drawing")));
    fillDesignerControlsToolSet(addToolSet(QStringLiteral("Designer Controls")), false);
    fillPaperworkToolSet(addToolSet(QStringLiteral("Paperwork")), true);
}

} // namespace Vorn
