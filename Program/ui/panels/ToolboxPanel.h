#pragma once

#include "tools/ToolSet.h"
#include "ui/panels/PanelBase.h"

#include <QList>
#include <QPointer>

class QToolButton;
class QVBoxLayout;

namespace Vorn {

class Tool;
class ToolSetWidget;

// ToolboxPanel: the "Toolbox" panel: a strip with one button per tool set it
// is given and, below, the tools of the chosen set and the options bar of its
// active tool. The chosen set is remembered across runs ("Toolbox/LastToolSet").
class ToolboxPanel : public PanelBase
{
    Q_OBJECT

public:
    explicit ToolboxPanel(QWidget *parent = nullptr);

    // Rebuilds the strip for these sets and chooses the remembered one.
    void addToolSet(const QList<ToolSet *> &toolSets);
    // Checks the set's button and shows the set; a set without a button is
    // ignored.
    void selectToolSet(ToolSet *toolSet);
    ToolSet *currentToolSet() const { return m_current; }
    QList<ToolSetWidget *> toolSetButtons() const { return m_setButtons; }
    QList<QToolButton *> toolButtons() const { return m_toolButtons; }

Q_SIGNALS:
    void toolSetSelected(Vorn::ToolSet *toolSet);

private:
    void rebuildOptions(Tool *tool);

    QList<ToolSetWidget *> m_setButtons;
    QList<QToolButton *> m_toolButtons;
    QPointer<ToolSet> m_current;
    QMetaObject::Connection m_activeConnection;
    QWidget *m_content = nullptr;
    QWidget *m_strip = nullptr;
    QWidget *m_tools = nullptr;
    QWidget *m_options = nullptr;
    QVBoxLayout *m_layout = nullptr;
};

} // namespace Vorn
