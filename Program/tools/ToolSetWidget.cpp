#include "tools/ToolSetWidget.h"

#include "tools/ToolSet.h"

namespace Vorn {

ToolSetWidget::ToolSetWidget(ToolSet *toolSet, QWidget *parent)
    : ToolButton(parent)
    , m_toolSet(toolSet)
{
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    const QString name = toolSet ? toolSet->name() : QString();
    setText(name);
    setToolTip(name);
}

} // namespace Vorn
