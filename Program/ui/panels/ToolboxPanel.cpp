#include "ui/panels/ToolboxPanel.h"

#include "tools/FlowLayout.h"
#include "tools/Tool.h"
#include "tools/ToolSet.h"
#include "tools/ToolSetWidget.h"
#include "ui/panels/ToolButtonList.h"

#include <QFrame>
#include <QSettings>
#include <QToolButton>
#include <QVBoxLayout>

namespace Vorn {

namespace {

const QString toolboxPanelLastSetKey = QStringLiteral("Toolbox/LastToolSet");

} // namespace

ToolboxPanel::ToolboxPanel(QWidget *parent)
    : PanelBase(tr("Toolbox"), parent)
{
    m_content = new QWidget(this);
    m_layout = new QVBoxLayout(m_content);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(2);
    m_strip = new QWidget(m_content);
    new FlowLayout(m_strip, 4, -1, -1);
    auto *line = new QFrame(m_content);
    line->setFrameShape(QFrame::HLine);
    m_tools = new QWidget(m_content);
    m_layout->addWidget(m_strip);
    m_layout->addWidget(line);
    m_layout->addWidget(m_tools);
    m_layout->addStretch(1);
    setWidget(m_content);
}

void ToolboxPanel::addToolSet(const QList<ToolSet *> &toolSets)
{
    qDeleteAll(m_setButtons);
    m_setButtons.clear();
    m_current = nullptr;
    for (ToolSet *set : toolSets) {
        if (!set)
            continue;
        auto *button = new ToolSetWidget(set, m_strip);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setMinimumWidth(0);
        button->setFixedSize(button->sizeHint().expandedTo(QSize(button->sizeHint().width() + 12, 24)));
        m_strip->layout()->addWidget(button);
        m_setButtons.append(button);
        connect(button, &QToolButton::clicked, this, [this, set] {
            QSettings().setValue(toolboxPanelLastSetKey, set->name());
            selectToolSet(set);
        });
    }
    const QString last = QSettings().value(toolboxPanelLastSetKey, QStringLiteral("Event Building")).toString();
    ToolSet *chosen = nullptr;
    for (ToolSetWidget *button : std::as_const(m_setButtons)) {
        if (button->toolSet()->name() == last)
            chosen = button->toolSet();
    }
    if (!chosen && !m_setButtons.isEmpty())
        chosen = m_setButtons.first()->toolSet();
    if (chosen) {
        selectToolSet(chosen);
    } else {
        m_toolButtons = makeToolButtons({}, m_tools);
        rebuildOptions(nullptr);
    }
}

void ToolboxPanel::selectToolSet(ToolSet *toolSet)
{
    bool found = false;
    for (ToolSetWidget *button : std::as_const(m_setButtons)) {
        const bool mine = button->toolSet() == toolSet;
        button->setChecked(mine);
        found = found || mine;
    }
    if (!found)
        return;
    disconnect(m_activeConnection);
    m_current = toolSet;
    m_toolButtons = makeToolButtons(toolSet->tools(), m_tools);
    m_activeConnection = connect(toolSet, &ToolSet::activeToolChanged, this, &ToolboxPanel::rebuildOptions);
    rebuildOptions(toolSet->activeTool());
    Q_EMIT toolSetSelected(toolSet);
}

void ToolboxPanel::rebuildOptions(Tool *tool)
{
    m_options = replaceToolOptionsBar(m_options, tool, m_layout, 3);
}

} // namespace Vorn
