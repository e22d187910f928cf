#pragma once

#include <QWidget>

class QButtonGroup;

namespace Vorn {

class Tool;

// InsertionModeOptionsWidget: the "Mode" strip of the options bar: one
// checkable button per insertion mode of the tool (exclusive). Building it
// restores the remembered mode into the tool; a click sets and remembers it;
// it follows the tool's own mode changes and the theme.
class InsertionModeOptionsWidget : public QWidget
{
    Q_OBJECT

public:
    InsertionModeOptionsWidget(Tool *tool, QWidget *parent);

    QButtonGroup *buttons() const { return m_group; }

private:
    void applyTheme();

    Tool *m_tool;
    QButtonGroup *m_group;
};

} // namespace Vorn
