#pragma once

#include "tools/ToolSet.h"
#include "ui/panels/PanelBase.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>

class QToolButton;
class QVBoxLayout;

namespace Vorn {

class Tool;

// ToolSelectionPanel: the panel that shows the tools of one tool set as
// buttons (a click triggers the tool's action, which asks the set to activate
// it) and, under them, the options bar of the set's active tool.
class ToolSelectionPanel : public PanelBase
{
    Q_OBJECT

public:
    explicit ToolSelectionPanel(const QString &title, QWidget *parent = nullptr);

    // Null shows nothing.
    void setToolSet(ToolSet *toolSet);
    ToolSet *toolSet() const { return m_toolSet; }
    QList<QToolButton *> toolButtons() const { return m_buttons; }

private:
    void rebuildButtons();
    void rebuildOptions(Tool *tool);

    QPointer<ToolSet> m_toolSet;
    QList<QMetaObject::Connection> m_connections;
    QList<QToolButton *> m_buttons;
    QWidget *m_content = nullptr;
    QWidget *m_buttonHost = nullptr;
    QWidget *m_options = nullptr;
    QVBoxLayout *m_layout = nullptr;
};

} // namespace Vorn
