#include "tools/ToolSet.h"

#include "tools/Tool.h"

#include <algorithm>

namespace Vorn {

ToolSet::ToolSet(const QString &name, QObject *parent)
    : QObject(parent)
    , m_name(name)
{
}

ToolSet::~ToolSet()
{
    for (std::unique_ptr<Tool> &tool : m_tools)
        tool.reset();
}

void ToolSet::addTool(std::unique_ptr<Tool> &&tool)
{
    if (!tool || tool->isPlaceholder())
        return;
    Tool *raw = tool.get();
    connect(raw, &QAction::triggered, this, [this, raw] { Q_EMIT toolActivationRequested(raw); });
    m_tools.push_back(std::move(tool));
    Q_EMIT toolsChanged();
}

std::unique_ptr<Tool> ToolSet::removeTool(Tool *tool)
{
    const auto it = std::find_if(m_tools.begin(), m_tools.end(),
                                 [tool](const std::unique_ptr<Tool> &held) { return held.get() == tool; });
    if (it == m_tools.end())
        return {};
    if (tool == m_activeTool) {
        tool->deactivate();
        tool->setChecked(false);
        m_activeTool = nullptr;
        Q_EMIT activeToolChanged(nullptr);
    }
    std::unique_ptr<Tool> taken = std::move(*it);
    m_tools.erase(it);
    disconnect(taken.get(), nullptr, this, nullptr);
    Q_EMIT toolsChanged();
    return taken;
}

void ToolSet::setActiveTool(Tool *tool, Document *document)
{
    if (tool == m_activeTool)
        return;
    if (m_activeTool) {
        m_activeTool->deactivate();
        m_activeTool->setChecked(false);
    }
    m_activeTool = tool;
    if (tool) {
        tool->activate(document);
        tool->setChecked(true);
    }
    Q_EMIT activeToolChanged(tool);
}

QList<Tool *> ToolSet::tools() const
{
    QList<Tool *> out;
    out.reserve(qsizetype(m_tools.size()));
    for (const std::unique_ptr<Tool> &tool : m_tools)
        out.append(tool.get());
    return out;
}

} // namespace Vorn
