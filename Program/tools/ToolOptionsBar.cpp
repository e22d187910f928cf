#include "tools/ToolOptionsBar.h"

#include "tools/InsertionModeOptionsWidget.h"
#include "tools/Tool.h"
#include "tools/ToolBoolOptionWidget.h"
#include "tools/ToolNumericOptionWidget.h"

#include <QVBoxLayout>

namespace Vorn {

QWidget *buildToolOptionsBar(Tool *tool, QWidget *parent)
{
    if (!tool)
        return nullptr;
    const bool modes = !tool->insertionModes().isEmpty();
    const bool numeric = !tool->numericOptions().isEmpty();
    const bool flags = !tool->boolOptions().isEmpty();
    const int sections = int(modes) + int(numeric) + int(flags);
    if (sections == 0)
        return nullptr;
    if (sections == 1) {
        if (modes)
            return new InsertionModeOptionsWidget(tool, parent);
        if (numeric)
            return new ToolNumericOptionWidget(tool, parent);
        return new ToolBoolOptionWidget(tool, parent);
    }
    auto *container = new QWidget(parent);
    auto *layout = new QVBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (modes)
        layout->addWidget(new InsertionModeOptionsWidget(tool, container));
    if (flags)
        layout->addWidget(new ToolBoolOptionWidget(tool, container));
    if (numeric)
        layout->addWidget(new ToolNumericOptionWidget(tool, container));
    return container;
}

} // namespace Vorn
