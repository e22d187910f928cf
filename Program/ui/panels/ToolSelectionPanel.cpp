#include "ui/panels/ToolSelectionPanel.h"

#include "tools/Tool.h"
#include "tools/ToolSet.h"
#include "ui/panels/ToolButtonList.h"
#include "ui/kit/ConnectionList.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace Vorn {

ToolSelectionPanel::ToolSelectionPanel(const QString &title, QWidget *parent)
    : PanelBase(title, parent)
{
    m_content = new QWidget(this);
    m_layout = new QVBoxLayout(m_content);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(2);
    m_buttonHost = new QWidget(m_content);
    m_layout->addWidget(m_buttonHost);
    m_layout->addStretch(1);
    setWidget(m_content);
}

void ToolSelectionPanel::setToolSet(ToolSet *toolSet)
{
    disconnectAll(m_connections);
    m_toolSet = toolSet;
    if (toolSet) {
        m_connections.append(connect(toolSet, &ToolSet::toolsChanged, this, &ToolSelectionPanel::rebuildButtons));
        m_connections.append(connect(toolSet, &ToolSet::activeToolChanged, this, &ToolSelectionPanel::rebuildOptions));
    }
    rebuildButtons();
    rebuildOptions(toolSet ? toolSet->activeTool() : nullptr);
}

void ToolSelectionPanel::rebuildButtons()
{
    m_buttons = makeToolButtons(m_toolSet ? m_toolSet->tools() : QList<Tool *>(), m_buttonHost);
}

void ToolSelectionPanel::rebuildOptions(Tool *tool)
{
    m_options = replaceToolOptionsBar(m_options, tool, m_layout, 1);
}

} // namespace Vorn
