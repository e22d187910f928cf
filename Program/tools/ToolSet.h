#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

namespace Vorn {

class Document;
class Tool;

// ToolSet: a named, ordered group of tools with at most one active tool. It
// owns its tools (deleting them in list order when it goes, without
// deactivating the active one first), refuses placeholder tools, turns a
// triggered tool action into an activation request, and performs the switch
// of the active tool: the old one is deactivated and unchecked before the new
// one is activated and checked.
class ToolSet : public QObject
{
    Q_OBJECT

public:
    ToolSet(const QString &name, QObject *parent = nullptr);
    ~ToolSet() override;

    // Takes the tool unless it is a placeholder, which stays with the caller.
    void addTool(std::unique_ptr<Tool> &&tool);
    // Hands a tool back to the caller (deactivated when it was active); empty
    // when the set does not hold it.
    std::unique_ptr<Tool> removeTool(Tool *tool);
    // A null tool only deactivates; the same tool again does nothing.
    void setActiveTool(Tool *tool, Document *document);

    const QString &name() const { return m_name; }
    QList<Tool *> tools() const;
    Tool *activeTool() const { return m_activeTool; }

Q_SIGNALS:
    void activeToolChanged(Vorn::Tool *tool);
    void toolActivationRequested(Vorn::Tool *tool);
    void toolsChanged();

private:
    QString m_name;
    std::vector<std::unique_ptr<Tool>> m_tools;
    Tool *m_activeTool = nullptr;
};

} // namespace Vorn
